#include "engine/render/raster_store.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/platform/files.h"
#include "engine/platform/log.h"
#include "engine/platform/quit_signal.h"
#include "engine/render/sprite.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

constexpr char kMagic[8] = {'K', 'O', 'R', 'A', 'S', 'T', 'E', 'R'};
// Raised whenever the file layout or the rasteriser's output changes, so
// older files count as stale.
constexpr std::uint32_t kVersion = 2;
// A stored raster within this fraction of the asked size (or one pixel) is
// used instead of rasterising one at exactly the asked size.
constexpr float kSizeTolerance = 0.02f;
// Whether a stored side `have` is within the tolerance of `want`.
bool NearSide(int have, int want) {
  return std::abs(have - want) <= std::max(1, static_cast<int>(std::lround(static_cast<float>(want) * kSizeTolerance)));
}
constexpr std::size_t kHeaderBytes = 8 + 4 + 8 + 8 + 4 * 4 + 8 + 8;

std::uint64_t Mix(std::uint64_t h) {
  h ^= h >> 33;
  h *= 0xff51afd7ed558ccdull;
  h ^= h >> 33;
  h *= 0xc4ceb9fe1a85ec53ull;
  h ^= h >> 33;
  return h;
}

std::uint64_t Checksum(const std::uint8_t* data, std::size_t size) {
  std::uint64_t h = 0x9E3779B97F4A7C15ull ^ size;
  std::size_t i = 0;
  for (; i + 8 <= size; i += 8) {
    std::uint64_t w;
    std::memcpy(&w, data + i, 8);
    h = (h ^ Mix(w)) * 0x100000001b3ull;
  }
  std::uint64_t tail = 0;
  std::memcpy(&tail, data + i, size - i);
  return Mix(h ^ Mix(tail ^ size));
}

void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
void Put64(std::vector<std::uint8_t>& out, std::uint64_t v) {
  for (int i = 0; i < 8; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
std::uint32_t Get32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
std::uint64_t Get64(const std::uint8_t* p) { return Get32(p) | (static_cast<std::uint64_t>(Get32(p + 4)) << 32); }

}  // namespace

// The header of a key's file, without the payload's length and checksum.
void RasterStore::Header(const RasterKey& key, std::vector<std::uint8_t>& out) {
  EntryHeader(key.sprite->ContentHash(), key.sprite->Source().size(), key.width, key.height, key.silhouette, key.tint,
              out);
}

RasterStore::RasterStore(fs::path folder, std::size_t budgetBytes, bool background)
    : folder_(std::move(folder)), budget_(budgetBytes) {
  std::error_code ec;
  // The folder is the game's own: a file, FIFO or link in its place (a link
  // would send every picture outside the data folder) is removed first.
  const fs::file_status st = fs::symlink_status(folder_, ec);
  if (fs::exists(st) && !fs::is_directory(st)) {
    fs::remove(folder_, ec);
    log::Warning("raster cache: " + folder_.filename().string() + " was not a folder; " +
                 (ec ? "it cannot be removed (" + ec.message() + ")" : std::string("it is made again")));
  }
  fs::create_directories(folder_, ec);
  usable_ = fs::is_directory(fs::symlink_status(folder_, ec));
  if (!usable_) {
    log::Warning("raster cache: cannot use the folder " + folder_.string() + " (" + ec.message() +
                 "); every start rasterises its pictures");
    return;
  }
#if !defined(__EMSCRIPTEN__) || defined(__EMSCRIPTEN_PTHREADS__)
  if (background) worker_ = std::thread([this] { Work(); });
#else
  (void)background;
#endif
}

RasterStore::~RasterStore() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
#if !defined(__EMSCRIPTEN__) || defined(__EMSCRIPTEN_PTHREADS__)
  if (worker_.joinable()) worker_.join();
#endif
  // Writes still queued (no worker) go now.
  while (!jobs_.empty()) {
    Write(jobs_.front());
    jobs_.pop_front();
  }
  if (written_ > 0) Trim();
}

std::uint64_t RasterStore::PictureOf(const RasterKey& key) {
  std::uint64_t h = Mix(key.sprite->ContentHash() ^ Mix(key.sprite->Source().size()));
  return Mix(h ^ (static_cast<std::uint64_t>(key.tint) << 1 | (key.silhouette ? 1u : 0u)));
}

fs::path RasterStore::FileOf(const RasterKey& key) const {
  // "<picture>-<width>x<height>.kor": every size of one picture, variant
  // and tint shares its start, so a nearby size is found by name.
  const std::uint64_t h = PictureOf(key);
  std::string name(16, '0');
  static const char* const kHex = "0123456789abcdef";
  for (int i = 0; i < 16; ++i) name[static_cast<std::size_t>(i)] = kHex[(h >> (60 - 4 * i)) & 0xf];
  name += "-" + std::to_string(key.width) + "x" + std::to_string(key.height) + ".kor";
  return folder_ / name;
}

bool RasterStore::NameOfEntry(const std::string& name, std::uint64_t& picture, int& width, int& height) {
  // 16 hex digits, '-', width, 'x', height, ".kor"; nothing else.
  if (name.size() < 16 + 1 + 3 + 4 || name.compare(name.size() - 4, 4, ".kor") != 0 || name[16] != '-') return false;
  picture = 0;
  for (std::size_t i = 0; i < 16; ++i) {
    const char c = name[i];
    const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
    if (digit < 0) return false;
    picture = picture << 4 | static_cast<std::uint64_t>(digit);
  }
  const std::string size = name.substr(17, name.size() - 17 - 4);
  const std::size_t x = size.find('x');
  if (x == std::string::npos || x == 0 || x + 1 == size.size() || x > 5 || size.size() - x - 1 > 5) return false;
  auto number = [](const std::string& digits, int& out) {
    out = 0;
    for (const char c : digits) {
      if (c < '0' || c > '9') return false;
      out = out * 10 + (c - '0');
    }
    return out >= 1 && out <= Raster::kMaxSide;
  };
  return number(size.substr(0, x), width) && number(size.substr(x + 1), height);
}

void RasterStore::IndexFolder() {
  // Once, on the first look-up: a folder listing, no file opened. Files of
  // an older naming are stale and go.
  indexed_ = true;
  std::error_code ec;
  for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    std::uint64_t picture = 0;
    int w = 0, h = 0;
    if (NameOfEntry(name, picture, w, h)) {
      sizes_[picture].push_back({w, h});
    } else if (it->path().extension() == ".kor" && fs::is_regular_file(it->symlink_status(ec))) {
      std::error_code removed;
      fs::remove(it->path(), removed);
    }
  }
}

bool RasterStore::NearbySize(const RasterKey& key, int& width, int& height) {
  std::lock_guard lock(indexMutex_);
  if (!indexed_) IndexFolder();
  const auto it = sizes_.find(PictureOf(key));
  if (it == sizes_.end()) return false;
  bool found = false;
  long best = 0;
  for (const auto& [w, h] : it->second) {
    if ((w == key.width && h == key.height) || !NearSide(w, key.width) || !NearSide(h, key.height)) continue;
    const long error = std::abs(w - key.width) + std::abs(h - key.height);
    if (!found || error < best) {
      found = true;
      best = error;
      width = w;
      height = h;
    }
  }
  return found;
}

void RasterStore::Indexed(const RasterKey& key, bool present) {
  std::lock_guard lock(indexMutex_);
  if (!indexed_) return;  // the listing, when it is made, sees the folder as it is
  std::vector<std::pair<int, int>>& sizes = sizes_[PictureOf(key)];
  std::erase(sizes, std::pair<int, int>{key.width, key.height});
  if (present) sizes.push_back({key.width, key.height});
}

void RasterStore::Encode(const Raster& raster, std::vector<std::uint8_t>& out) {
  // Chunks of up to 128 pixels: a byte 0x80 | (n - 1) then one pixel for a
  // run of n equal pixels, or a byte n - 1 then n pixels as they are.
  const std::vector<std::uint32_t>& px = raster.Pixels();
  const std::size_t n = px.size();
  std::size_t i = 0;
  auto put = [&](std::uint32_t p) { Put32(out, p); };
  while (i < n) {
    std::size_t run = 1;
    while (i + run < n && run < 128 && px[i + run] == px[i]) ++run;
    if (run >= 2) {
      out.push_back(static_cast<std::uint8_t>(0x80 | (run - 1)));
      put(px[i]);
      i += run;
      continue;
    }
    std::size_t lit = 1;
    while (i + lit < n && lit < 128 && !(i + lit + 1 < n && px[i + lit] == px[i + lit + 1])) ++lit;
    out.push_back(static_cast<std::uint8_t>(lit - 1));
    for (std::size_t k = 0; k < lit; ++k) put(px[i + k]);
    i += lit;
  }
}

bool RasterStore::Decode(const std::uint8_t* data, std::size_t size, int width, int height,
                         std::vector<std::uint32_t>& out) {
  const std::size_t n = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  out.resize(n);
  std::size_t o = 0, i = 0;
  while (i < size) {
    const std::uint8_t tag = data[i++];
    const std::size_t count = static_cast<std::size_t>(tag & 0x7f) + 1;
    if (o + count > n) return false;
    if (tag & 0x80) {
      if (i + 4 > size) return false;
      const std::uint32_t p = Get32(data + i);
      i += 4;
      std::fill(out.begin() + static_cast<std::ptrdiff_t>(o), out.begin() + static_cast<std::ptrdiff_t>(o + count), p);
    } else {
      if (i + 4 * count > size) return false;
      for (std::size_t k = 0; k < count; ++k) out[o + k] = Get32(data + i + 4 * k);
      i += 4 * count;
    }
    o += count;
  }
  if (o != n) return false;
  // Premultiplied pixels never have a channel above their alpha.
  for (const std::uint32_t p : out) {
    const std::uint32_t a = p >> 24;
    if (((p >> 16) & 0xff) > a || ((p >> 8) & 0xff) > a || (p & 0xff) > a) return false;
  }
  return true;
}

std::size_t RasterStore::MaxEntryBytes(int width, int height) {
  // A literal pixel costs at most its four bytes and a tag of its own.
  const std::size_t n = static_cast<std::size_t>(std::max(width, 0)) * static_cast<std::size_t>(std::max(height, 0));
  return kHeaderBytes + 5 * n;
}

void RasterStore::EntryHeader(std::uint64_t contentHash, std::uint64_t contentLength, int width, int height,
                              bool silhouette, std::uint32_t tint, std::vector<std::uint8_t>& out) {
  out.insert(out.end(), kMagic, kMagic + 8);
  Put32(out, kVersion);
  Put64(out, contentHash);
  Put64(out, contentLength);
  Put32(out, static_cast<std::uint32_t>(width));
  Put32(out, static_cast<std::uint32_t>(height));
  Put32(out, silhouette ? 1u : 0u);
  Put32(out, tint);
}

bool RasterStore::ReadEntry(std::span<const std::uint8_t> bytes, std::span<const std::uint8_t> header, int width,
                            int height, std::vector<std::uint32_t>& pixels) {
  pixels.clear();
  if (header.size() + 16 != kHeaderBytes || bytes.size() < kHeaderBytes || bytes.size() > MaxEntryBytes(width, height) ||
      !std::equal(header.begin(), header.end(), bytes.begin()))
    return false;
  const std::uint64_t length = Get64(bytes.data() + header.size());
  const std::uint64_t sum = Get64(bytes.data() + header.size() + 8);
  const std::uint8_t* payload = bytes.data() + kHeaderBytes;
  return length == bytes.size() - kHeaderBytes && sum == Checksum(payload, length) &&
         Decode(payload, length, width, height, pixels);
}

bool RasterStore::Load(const RasterKey& key, Raster& out, std::string* problem) {
  if (!usable_ || !key.sprite) return false;
  if (LoadExactly(key, out, problem)) return true;
  // A size within the tolerance, as a start on a slightly other layout
  // asks: drawn at its own size, as the memory cache draws a near one.
  RasterKey near = key;
  if (!NearbySize(key, near.width, near.height)) return false;
  return LoadExactly(near, out, problem);
}

bool RasterStore::LoadExactly(const RasterKey& key, Raster& out, std::string* problem) {
  const fs::path path = FileOf(key);
  // Bounded, never through a link, never blocking on a FIFO; a fault is a
  // value, not an exception.
  const files::FileBytes read = files::ReadFile(path, MaxEntryBytes(key.width, key.height), files::Links::Refuse);
  if (read.fault == files::ReadFault::NotFound) {
    Indexed(key, false);
    return false;
  }
  std::string reason;
  std::vector<std::uint32_t> pixels;
  if (read) {
    std::vector<std::uint8_t> expected;
    expected.reserve(kHeaderBytes);
    Header(key, expected);
    if (!ReadEntry(read.bytes, expected, key.width, key.height, pixels)) reason = "is damaged or stale";
  } else {
    // The message is "<path>: <reason>"; the name is said below.
    const std::string prefix = path.string() + ": ";
    reason = read.message.compare(0, prefix.size(), prefix) == 0 ? read.message.substr(prefix.size()) : read.message;
  }
  if (!reason.empty()) {
    const std::string text = "raster cache: " + path.filename().string() + " " + reason + "; " + Remove(path) +
                             " it is made again";
    Indexed(key, false);
    if (problem)
      *problem = text;
    else
      log::Warning(text);
    return false;
  }
  out = Raster(key.width, key.height, std::move(pixels));
  // Newly used: the budget trims the files used longest ago first.
  std::error_code ec;
  fs::last_write_time(path, fs::file_time_type::clock::now(), ec);
  return !out.Empty();
}

std::string RasterStore::Remove(const fs::path& path) {
  // Whatever stands at one of the cache's own names holds nothing the
  // player made: a folder goes with what is in it (a link inside is
  // removed, never followed), a link goes without its target.
  std::error_code ec;
  const fs::file_status st = fs::symlink_status(path, ec);
  if (fs::is_directory(st))
    fs::remove_all(path, ec);
  else
    fs::remove(path, ec);
  if (ec) return "it cannot be removed (" + ec.message() + "), so";
  return "it is removed and";
}

RasterStore::Job RasterStore::MakeJob(const RasterKey& key, const Raster& raster) {
  Job job;
  job.path = FileOf(key);
  Header(key, job.bytes);
  const std::size_t lengthAt = job.bytes.size();
  Put64(job.bytes, 0);
  Put64(job.bytes, 0);
  Encode(raster, job.bytes);
  const std::uint64_t length = job.bytes.size() - kHeaderBytes;
  const std::uint64_t sum = Checksum(job.bytes.data() + kHeaderBytes, length);
  for (int i = 0; i < 8; ++i) {
    job.bytes[lengthAt + i] = static_cast<std::uint8_t>(length >> (8 * i));
    job.bytes[lengthAt + 8 + i] = static_cast<std::uint8_t>(sum >> (8 * i));
  }
  return job;
}

void RasterStore::Save(const RasterKey& key, const Raster& raster) {
  if (!usable_ || !key.sprite || raster.Empty()) return;
  Job job = MakeJob(key, raster);
  Indexed(key, true);
#if !defined(__EMSCRIPTEN__) || defined(__EMSCRIPTEN_PTHREADS__)
  if (worker_.joinable()) {
    {
      std::lock_guard lock(mutex_);
      jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
    return;
  }
#endif
  Write(job);
  if (written_ > budget_ / 8) Trim();
}

bool RasterStore::Holds(const RasterKey& key) {
  int w = 0, h = 0;
  if (NearbySize(key, w, h)) return true;  // lists the folder first if need be
  std::lock_guard lock(indexMutex_);
  const auto it = sizes_.find(PictureOf(key));
  return it != sizes_.end() &&
         std::find(it->second.begin(), it->second.end(), std::pair<int, int>{key.width, key.height}) != it->second.end();
}

void RasterStore::Prepare(const RasterKey& key, Maker make) {
  if (!usable_ || !key.sprite || !make) return;
#if !defined(__EMSCRIPTEN__) || defined(__EMSCRIPTEN_PTHREADS__)
  if (worker_.joinable()) {
    {
      std::lock_guard lock(mutex_);
      // Smaller pictures first: the hidden parts of the interface, which may
      // show within a scene's first seconds (a tutorial's hint), are not held
      // up behind the large pictures that only a later retry may pick.
      const auto area = [](const RasterKey& k) { return static_cast<std::int64_t>(k.width) * k.height; };
      const auto later = std::find_if(preparations_.begin(), preparations_.end(),
                                      [&](const Preparation& p) { return area(p.key) > area(key); });
      preparations_.insert(later, {key, std::move(make)});
    }
    wake_.notify_one();
  }
#endif
  // Without a worker nothing is made ahead: it would hold up a frame.
}

bool RasterStore::AwaitPreparation(const RasterKey& key) {
#if !defined(__EMSCRIPTEN__) || defined(__EMSCRIPTEN_PTHREADS__)
  if (!key.sprite || !worker_.joinable()) return false;
  const std::uint64_t picture = PictureOf(key);
  auto same = [&](const RasterKey& k) {
    return k.sprite && PictureOf(k) == picture && NearSide(k.width, key.width) && NearSide(k.height, key.height);
  };
  std::unique_lock lock(mutex_);
  auto queued = [&] {
    return std::find_if(preparations_.begin(), preparations_.end(), [&](const Preparation& p) { return same(p.key); });
  };
  auto it = queued();
  const bool pending = it != preparations_.end() || (preparing_ && same(preparingKey_));
  if (!pending) return false;
  if (it != preparations_.end() && it != preparations_.begin()) {
    Preparation p = std::move(*it);
    preparations_.erase(it);
    preparations_.push_front(std::move(p));
  }
  preparedOne_.wait(lock, [&] { return queued() == preparations_.end() && !(preparing_ && same(preparingKey_)); });
  return true;
#else
  (void)key;
  return false;
#endif
}

void RasterStore::RunPreparation(const Preparation& p) {
  if (Holds(p.key)) return;
  const Raster raster = p.make(p.key);
  if (raster.Empty()) return;
  ++prepared_;
  Write(MakeJob(p.key, raster));
  Indexed(p.key, true);
}

void RasterStore::Flush() {
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [&] { return jobs_.empty() && preparations_.empty() && !busy_; });
}

void RasterStore::Work() {
  std::unique_lock lock(mutex_);
  while (true) {
    wake_.wait(lock, [&] { return stopping_ || !jobs_.empty() || !preparations_.empty(); });
    // Quitting on a signal: what may be drawn later is not waited for.
    if (stopping_ && quit_signal::Pending()) {
      preparations_.clear();
      preparedOne_.notify_all();
    }
    if (jobs_.empty() && preparations_.empty()) break;
    busy_ = true;
    // Writes of what was drawn go first; then what may be drawn later.
    if (!jobs_.empty()) {
      Job job = std::move(jobs_.front());
      jobs_.pop_front();
      lock.unlock();
      Write(job);
    } else {
      Preparation p = std::move(preparations_.front());
      preparations_.pop_front();
      preparing_ = true;
      preparingKey_ = p.key;
      lock.unlock();
      RunPreparation(p);
      lock.lock();
      preparing_ = false;
      lock.unlock();
      preparedOne_.notify_all();
    }
    if (written_ > budget_ / 8) Trim();
    lock.lock();
    busy_ = false;
    if (jobs_.empty() && preparations_.empty()) idle_.notify_all();
  }
  busy_ = false;
  idle_.notify_all();
}

void RasterStore::Write(const Job& job) {
  // Written beside and renamed over by the atomic writer (a new file, never
  // opened through a link or a FIFO), so a reader never meets half a file;
  // a file cut short by a crash fails its check and is made again. Not
  // flushed to disk: a lost entry is only rasterised again.
  fs::path temp = job.path;
  temp += ".tmp";
  std::error_code ec;
  if (fs::is_directory(fs::symlink_status(temp, ec))) {
    const std::string text = "raster cache: " + temp.filename().string() + " is a folder; " + Remove(temp);
    log::Warning(text + " the picture is stored");
  }
  std::string error;
  if (!files::WriteAtomic(job.path, job.bytes, &error, files::Durability::Cache)) {
    log::Warning("raster cache: " + error + "; the picture is rasterised again next time");
    return;
  }
  written_ += job.bytes.size();
}

void RasterStore::Trim() {
  written_ = 0;
  struct File {
    fs::path path;
    fs::file_time_type time;
    std::uintmax_t size;
  };
  std::vector<File> files;
  std::uintmax_t total = 0;
  std::error_code ec;
  for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
    if (!fs::is_regular_file(it->symlink_status(ec)) || it->path().extension() != ".kor") continue;
    const std::uintmax_t size = it->file_size(ec);
    files.push_back({it->path(), it->last_write_time(ec), size});
    total += size;
  }
  if (total <= budget_) return;
  std::sort(files.begin(), files.end(), [](const File& a, const File& b) { return a.time < b.time; });
  // Down to three quarters, so trimming is rare.
  for (const File& f : files) {
    if (total <= budget_ / 4 * 3) break;
    fs::remove(f.path, ec);
    total -= f.size;
  }
  // Listed again when next asked (a missing file is only a miss).
  std::lock_guard lock(indexMutex_);
  indexed_ = false;
  sizes_.clear();
}

}  // namespace engine
