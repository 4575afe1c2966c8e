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
// Raised whenever the file layout, the rasteriser's output or what
// Raster::Analyse finds changes, so older files count as stale.
constexpr std::uint32_t kVersion = 3;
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

std::uint64_t RasterStore::Checksum(const std::uint8_t* data, std::size_t size) {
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

// The header of a key's file, without the payload's length and checksum.
void RasterStore::Header(const RasterKey& key, std::vector<std::uint8_t>& out) {
  // A part of a picture is told apart by its place in the whole.
  std::uint64_t content = key.sprite->ContentHash();
  if (key.Windowed()) content = Mix(content ^ PartOf(key));
  EntryHeader(content, key.sprite->Source().size(), key.RasterWidth(), key.RasterHeight(), key.silhouette, key.tint,
              out);
}

std::uint64_t RasterStore::PartOf(const RasterKey& key) {
  if (!key.Windowed()) return 0;
  const auto u = [](int v) { return static_cast<std::uint64_t>(static_cast<std::uint32_t>(v)); };
  return Mix(Mix(u(key.width) << 32 | u(key.height)) ^ (u(key.window.x) << 32 | u(key.window.y)));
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
  h = Mix(h ^ (static_cast<std::uint64_t>(key.tint) << 1 | (key.silhouette ? 1u : 0u)));
  return key.Windowed() ? Mix(h ^ PartOf(key)) : h;
}

fs::path RasterStore::FileOf(const RasterKey& key) const {
  // "<picture>-<width>x<height>.kor": every size of one picture, variant
  // and tint shares its start, so a nearby size is found by name.
  const std::uint64_t h = PictureOf(key);
  std::string name(16, '0');
  static const char* const kHex = "0123456789abcdef";
  for (int i = 0; i < 16; ++i) name[static_cast<std::size_t>(i)] = kHex[(h >> (60 - 4 * i)) & 0xf];
  name += "-" + std::to_string(key.RasterWidth()) + "x" + std::to_string(key.RasterHeight()) + ".kor";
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
  std::erase(sizes, std::pair<int, int>{key.RasterWidth(), key.RasterHeight()});
  if (present) sizes.push_back({key.RasterWidth(), key.RasterHeight()});
}

namespace {

// Chunks of up to 128 pixels: a byte 0x80 | (n - 1) then one pixel for a
// run of n equal pixels, or a byte n - 1 then n pixels as they are.
void EncodePixels(const std::uint32_t* px, std::size_t n, std::vector<std::uint8_t>& out) {
  std::size_t i = 0;
  while (i < n) {
    std::size_t run = 1;
    while (i + run < n && run < 128 && px[i + run] == px[i]) ++run;
    if (run >= 2) {
      out.push_back(static_cast<std::uint8_t>(0x80 | (run - 1)));
      Put32(out, px[i]);
      i += run;
      continue;
    }
    std::size_t lit = 1;
    while (i + lit < n && lit < 128 && !(i + lit + 1 < n && px[i + lit] == px[i + lit + 1])) ++lit;
    out.push_back(static_cast<std::uint8_t>(lit - 1));
    for (std::size_t k = 0; k < lit; ++k) Put32(out, px[i + k]);
    i += lit;
  }
}

// Premultiplied pixels never have a channel above their alpha.
inline bool Premultiplied(std::uint32_t p) {
  const std::uint32_t a = p >> 24;
  return ((p >> 16) & 0xff) <= a && ((p >> 8) & 0xff) <= a && (p & 0xff) <= a;
}

// Exactly `n` pixels from `size` bytes into `out`, each checked as it lands
// (one pass over the memory, not two).
bool DecodePixels(const std::uint8_t* data, std::size_t size, std::uint32_t* out, std::size_t n) {
  std::size_t o = 0, i = 0;
  while (i < size) {
    const std::uint8_t tag = data[i++];
    const std::size_t count = static_cast<std::size_t>(tag & 0x7f) + 1;
    if (o + count > n) return false;
    if (tag & 0x80) {
      if (i + 4 > size) return false;
      const std::uint32_t p = Get32(data + i);
      i += 4;
      if (!Premultiplied(p)) return false;
      std::fill(out + o, out + o + count, p);
    } else {
      if (i + 4 * count > size) return false;
      bool good = true;
      for (std::size_t k = 0; k < count; ++k) {
        const std::uint32_t p = Get32(data + i + 4 * k);
        good &= Premultiplied(p);
        out[o + k] = p;
      }
      if (!good) return false;
      i += 4 * count;
    }
    o += count;
  }
  return o == n;
}

// A raster's pixels are stored in bands of whole rows, each coded and
// checksummed on its own, so a large one is read on several threads.
constexpr std::size_t kBandPixels = 1 << 18;
constexpr int kMaxBands = 16;
// The table after the header: opacity, content rectangle, band count, each
// band's length and checksum, each row's span.
std::size_t TableBytes(int bands, int height) {
  return 4 + 16 + 4 + 16 * static_cast<std::size_t>(bands) + 8 * static_cast<std::size_t>(height);
}
int BandsOf(int width, int height) {
  const std::size_t n = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  return static_cast<int>(std::clamp<std::size_t>((n + kBandPixels - 1) / kBandPixels, 1,
                                                  static_cast<std::size_t>(std::min(kMaxBands, height))));
}
// Band `b` of `bands` holds rows [RowOf(b), RowOf(b + 1)).
int RowOf(int b, int bands, int height) {
  return static_cast<int>(static_cast<long long>(b) * height / bands);
}
// Threads one entry is read on: more than one only when there are threads.
int ReadThreads(int bands) {
#if !defined(__EMSCRIPTEN__) || defined(__EMSCRIPTEN_PTHREADS__)
  return std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, std::min(bands, 4));
#else
  (void)bands;
  return 1;
#endif
}

}  // namespace

void RasterStore::Encode(const Raster& raster, std::vector<std::uint8_t>& out) {
  EncodePixels(raster.Pixels().data(), raster.Pixels().size(), out);
}

bool RasterStore::Decode(const std::uint8_t* data, std::size_t size, int width, int height,
                         std::vector<std::uint32_t>& out) {
  const std::size_t n = static_cast<std::size_t>(std::max(width, 0)) * static_cast<std::size_t>(std::max(height, 0));
  out.resize(n);
  return DecodePixels(data, size, out.data(), n);
}

std::size_t RasterStore::MaxEntryBytes(int width, int height) {
  // The table at its largest, and a literal pixel costs at most its four
  // bytes and a tag of its own.
  const std::size_t n = static_cast<std::size_t>(std::max(width, 0)) * static_cast<std::size_t>(std::max(height, 0));
  return kHeaderBytes + TableBytes(kMaxBands, std::max(height, 0)) + 5 * n;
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
  Raster raster;
  if (!ReadEntry(bytes, header, width, height, raster, 1)) return false;
  pixels = raster.Pixels();
  return true;
}

bool RasterStore::ReadEntry(std::span<const std::uint8_t> bytes, std::span<const std::uint8_t> header, int width,
                            int height, Raster& out, int threads, std::vector<std::uint32_t>* memory) {
  out = Raster();
  if (width < 1 || height < 1 || width > Raster::kMaxSide || height > Raster::kMaxSide ||
      header.size() + 16 != kHeaderBytes || bytes.size() < kHeaderBytes + TableBytes(1, height) ||
      bytes.size() > MaxEntryBytes(width, height) || !std::equal(header.begin(), header.end(), bytes.begin()))
    return false;
  const std::uint64_t length = Get64(bytes.data() + header.size());
  const std::uint64_t sum = Get64(bytes.data() + header.size() + 8);
  const std::uint8_t* table = bytes.data() + kHeaderBytes;
  if (length != bytes.size() - kHeaderBytes) return false;
  const std::uint32_t flags = Get32(table);
  const PixelRect content{static_cast<int>(Get32(table + 4)), static_cast<int>(Get32(table + 8)),
                          static_cast<int>(Get32(table + 12)), static_cast<int>(Get32(table + 16))};
  const std::uint32_t bands = Get32(table + 20);
  if (flags > 1 || bands < 1 || bands > static_cast<std::uint32_t>(std::min(kMaxBands, height))) return false;
  const std::size_t tableBytes = TableBytes(static_cast<int>(bands), height);
  if (tableBytes > length || sum != Checksum(table, tableBytes)) return false;
  // The bands follow the table, one after another, filling the file.
  struct Band {
    std::size_t at = 0, bytes = 0;
    std::uint64_t sum = 0;
  };
  std::vector<Band> band(bands);
  std::size_t at = kHeaderBytes + tableBytes;
  for (std::uint32_t b = 0; b < bands; ++b) {
    const std::uint64_t n = Get64(table + 24 + 16 * b);
    if (n > bytes.size() - at) return false;
    band[b] = {at, static_cast<std::size_t>(n), Get64(table + 24 + 16 * b + 8)};
    at += static_cast<std::size_t>(n);
  }
  if (at != bytes.size()) return false;
  std::vector<RasterRow> spans(static_cast<std::size_t>(height));
  const std::uint8_t* row = table + 24 + 16 * static_cast<std::size_t>(bands);
  for (RasterRow& r : spans) {
    r.begin = static_cast<std::uint16_t>(row[0] | row[1] << 8);
    r.end = static_cast<std::uint16_t>(row[2] | row[3] << 8);
    r.solidBegin = static_cast<std::uint16_t>(row[4] | row[5] << 8);
    r.solidEnd = static_cast<std::uint16_t>(row[6] | row[7] << 8);
    row += 8;
  }
  if (!Raster::SpansFit(width, height, spans, content)) return false;
  const std::size_t n = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  std::vector<std::uint32_t> pixels;
  // Memory mapped already (a raster just dropped) needs neither new pages
  // from the system nor clearing, which take far longer than the decoding:
  // every pixel is written below.
  if (memory && Fits(memory->capacity(), n)) {
    pixels = std::move(*memory);
    memory->clear();
  }
  pixels.resize(n);
  const std::size_t w = static_cast<std::size_t>(width);
  // Each band checked and decoded on its own, by whichever thread takes it.
  std::atomic<std::uint32_t> next{0};
  std::atomic<bool> good{true};
  auto work = [&] {
    for (std::uint32_t b; good.load(std::memory_order_relaxed) && (b = next.fetch_add(1)) < bands;) {
      const std::size_t y0 = static_cast<std::size_t>(RowOf(static_cast<int>(b), static_cast<int>(bands), height));
      const std::size_t y1 = static_cast<std::size_t>(RowOf(static_cast<int>(b) + 1, static_cast<int>(bands), height));
      const Band& it = band[b];
      if (Checksum(bytes.data() + it.at, it.bytes) != it.sum ||
          !DecodePixels(bytes.data() + it.at, it.bytes, pixels.data() + y0 * w, (y1 - y0) * w))
        good = false;
    }
  };
#if !defined(__EMSCRIPTEN__) || defined(__EMSCRIPTEN_PTHREADS__)
  std::vector<std::thread> helpers;
  const int helping = std::clamp(threads, 1, static_cast<int>(bands)) - 1;
  helpers.reserve(static_cast<std::size_t>(helping));
  for (int t = 0; t < helping; ++t) helpers.emplace_back(work);
  work();
  for (std::thread& t : helpers) t.join();
#else
  (void)threads;
  work();
#endif
  if (!good) return false;
  out = Raster(width, height, std::move(pixels), std::move(spans), content, flags == 1);
  return !out.Empty();
}

bool RasterStore::Load(const RasterKey& key, Raster& out, std::string* problem, std::vector<std::uint32_t>* memory) {
  if (!usable_ || !key.sprite) return false;
  if (LoadExactly(key, out, problem, memory)) return true;
  if (key.Windowed()) return false;
  // A size within the tolerance, as a start on a slightly other layout
  // asks: drawn at its own size, as the memory cache draws a near one.
  RasterKey near = key;
  if (!NearbySize(key, near.width, near.height)) return false;
  return LoadExactly(near, out, problem, memory);
}

bool RasterStore::LoadExactly(const RasterKey& key, Raster& out, std::string* problem,
                              std::vector<std::uint32_t>* memory) {
  const fs::path path = FileOf(key);
  // Bounded, never through a link, never blocking on a FIFO; a fault is a
  // value, not an exception.
  const int width = key.RasterWidth(), height = key.RasterHeight();
  const files::FileBytes read = files::ReadFile(path, MaxEntryBytes(width, height), files::Links::Refuse);
  if (read.fault == files::ReadFault::NotFound) {
    Indexed(key, false);
    return false;
  }
  std::string reason;
  if (read) {
    std::vector<std::uint8_t> expected;
    expected.reserve(kHeaderBytes);
    Header(key, expected);
    if (!ReadEntry(read.bytes, expected, width, height, out, ReadThreads(BandsOf(width, height)), memory))
      reason = "is damaged or stale";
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

RasterStore::Job RasterStore::MakeJob(const RasterKey& key, const Raster& raster) const {
  Job job;
  job.key = key;
  job.path = FileOf(key);
  Header(key, job.bytes);
  const int width = raster.Width(), height = raster.Height();
  const int bands = BandsOf(width, height);
  const std::size_t lengthAt = job.bytes.size();
  Put64(job.bytes, 0);
  Put64(job.bytes, 0);
  // The table: what the copies need besides the pixels, found once here
  // rather than on every start.
  const std::size_t tableAt = job.bytes.size();
  const PixelRect content = raster.Content();
  Put32(job.bytes, raster.Opaque() ? 1u : 0u);
  for (const int v : {content.x0, content.y0, content.x1, content.y1}) Put32(job.bytes, static_cast<std::uint32_t>(v));
  Put32(job.bytes, static_cast<std::uint32_t>(bands));
  const std::size_t bandTableAt = job.bytes.size();
  job.bytes.resize(job.bytes.size() + 16 * static_cast<std::size_t>(bands));
  for (const RasterRow& r : raster.Spans())
    for (const std::uint16_t v : {r.begin, r.end, r.solidBegin, r.solidEnd}) {
      job.bytes.push_back(static_cast<std::uint8_t>(v));
      job.bytes.push_back(static_cast<std::uint8_t>(v >> 8));
    }
  auto set64 = [&](std::size_t at, std::uint64_t v) {
    for (int i = 0; i < 8; ++i) job.bytes[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
  };
  const std::size_t w = static_cast<std::size_t>(width);
  for (int b = 0; b < bands; ++b) {
    const std::size_t y0 = static_cast<std::size_t>(RowOf(b, bands, height));
    const std::size_t y1 = static_cast<std::size_t>(RowOf(b + 1, bands, height));
    const std::size_t at = job.bytes.size();
    EncodePixels(raster.Pixels().data() + y0 * w, (y1 - y0) * w, job.bytes);
    set64(bandTableAt + 16 * static_cast<std::size_t>(b), job.bytes.size() - at);
    set64(bandTableAt + 16 * static_cast<std::size_t>(b) + 8, Checksum(job.bytes.data() + at, job.bytes.size() - at));
  }
  const std::size_t tableBytes = TableBytes(bands, height);
  set64(lengthAt, job.bytes.size() - kHeaderBytes);
  set64(lengthAt + 8, Checksum(job.bytes.data() + tableAt, tableBytes));
  return job;
}

EncodedRaster RasterStore::Encode(const RasterKey& key, const Raster& raster) const {
  if (!usable_ || !key.sprite || raster.Empty()) return {};
  return MakeJob(key, raster);
}

void RasterStore::Save(const RasterKey& key, const Raster& raster) { Save(Encode(key, raster)); }

void RasterStore::Save(EncodedRaster job) {
  if (!usable_ || job.Empty()) return;
  Indexed(job.key, true);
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
  // Written at once, one save at a time (entries may come from several
  // threads making pictures side by side).
  std::lock_guard lock(mutex_);
  Write(job);
  if (written_ > budget_ / 8) Trim();
}

bool RasterStore::Holds(const RasterKey& key) {
  int w = 0, h = 0;
  if (!key.Windowed() && NearbySize(key, w, h)) return true;
  std::lock_guard lock(indexMutex_);
  if (!indexed_) IndexFolder();
  const auto it = sizes_.find(PictureOf(key));
  return it != sizes_.end() && std::find(it->second.begin(), it->second.end(),
                                         std::pair<int, int>{key.RasterWidth(), key.RasterHeight()}) != it->second.end();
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
