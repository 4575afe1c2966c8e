#include "engine/render/raster_store.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/log.h"
#include "engine/render/sprite.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

constexpr char kMagic[8] = {'K', 'O', 'R', 'A', 'S', 'T', 'E', 'R'};
// Raised whenever the file layout or the rasteriser's output changes, so
// older files count as stale.
constexpr std::uint32_t kVersion = 1;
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

// The header of a key's file, without the payload's length and checksum.
void Header(const RasterKey& key, std::vector<std::uint8_t>& out) {
  out.insert(out.end(), kMagic, kMagic + 8);
  Put32(out, kVersion);
  Put64(out, key.sprite->ContentHash());
  Put64(out, key.sprite->Source().size());
  Put32(out, static_cast<std::uint32_t>(key.width));
  Put32(out, static_cast<std::uint32_t>(key.height));
  Put32(out, key.silhouette ? 1u : 0u);
  Put32(out, key.tint);
}

}  // namespace

RasterStore::RasterStore(fs::path folder, std::size_t budgetBytes, bool background)
    : folder_(std::move(folder)), budget_(budgetBytes) {
  std::error_code ec;
  fs::create_directories(folder_, ec);
  usable_ = fs::is_directory(folder_, ec);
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

fs::path RasterStore::FileOf(const RasterKey& key) const {
  std::uint64_t h = Mix(key.sprite->ContentHash() ^ Mix(key.sprite->Source().size()));
  h = Mix(h ^ (static_cast<std::uint64_t>(key.width) << 32 | static_cast<std::uint32_t>(key.height)));
  h = Mix(h ^ (static_cast<std::uint64_t>(key.tint) << 1 | (key.silhouette ? 1u : 0u)));
  char name[24];
  static const char* const kHex = "0123456789abcdef";
  for (int i = 0; i < 16; ++i) name[i] = kHex[(h >> (60 - 4 * i)) & 0xf];
  std::memcpy(name + 16, ".kor", 5);
  return folder_ / name;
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

bool RasterStore::Load(const RasterKey& key, Raster& out, std::string* problem) {
  if (!usable_ || !key.sprite) return false;
  const fs::path path = FileOf(key);
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  in.close();
  std::vector<std::uint8_t> expected;
  expected.reserve(kHeaderBytes);
  Header(key, expected);
  bool good = bytes.size() >= kHeaderBytes && std::equal(expected.begin(), expected.end(), bytes.begin());
  std::vector<std::uint32_t> pixels;
  if (good) {
    const std::uint64_t length = Get64(bytes.data() + expected.size());
    const std::uint64_t sum = Get64(bytes.data() + expected.size() + 8);
    const std::uint8_t* payload = bytes.data() + kHeaderBytes;
    good = length == bytes.size() - kHeaderBytes && sum == Checksum(payload, length) &&
           Decode(payload, length, key.width, key.height, pixels);
  }
  if (!good) {
    std::error_code ec;
    fs::remove(path, ec);
    const std::string text = "raster cache: " + path.filename().string() + " is damaged or stale; it is made again";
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

void RasterStore::Save(const RasterKey& key, const Raster& raster) {
  if (!usable_ || !key.sprite || raster.Empty()) return;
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

void RasterStore::Flush() {
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [&] { return jobs_.empty() && !busy_; });
}

void RasterStore::Work() {
  std::unique_lock lock(mutex_);
  while (true) {
    wake_.wait(lock, [&] { return stopping_ || !jobs_.empty(); });
    if (jobs_.empty()) break;
    Job job = std::move(jobs_.front());
    jobs_.pop_front();
    busy_ = true;
    lock.unlock();
    Write(job);
    if (written_ > budget_ / 8) Trim();
    lock.lock();
    busy_ = false;
    if (jobs_.empty()) idle_.notify_all();
  }
  busy_ = false;
  idle_.notify_all();
}

void RasterStore::Write(const Job& job) {
  // Written beside and renamed over, so a reader never meets half a file;
  // a file cut short by a crash fails its check and is made again.
  fs::path temp = job.path;
  temp += ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(job.bytes.data()), static_cast<std::streamsize>(job.bytes.size()));
    if (!out) {
      std::error_code ec;
      fs::remove(temp, ec);
      return;
    }
  }
  std::error_code ec;
  fs::rename(temp, job.path, ec);
  if (ec) fs::remove(temp, ec);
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
    if (!it->is_regular_file(ec) || it->path().extension() != ".kor") continue;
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
}

}  // namespace engine
