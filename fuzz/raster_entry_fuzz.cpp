// Fuzz target: the raster cache's entry reader on arbitrary bytes, as a
// start meets a file left in the cache folder. The key is taken from the
// bytes' own header (kept small, so a decode stays cheap), so the checks
// past the header are reached too; the payload is decoded on its own as
// well, since a random checksum rarely matches. Whatever is accepted must
// be exactly the key's pixels, premultiplied, and encode back to itself.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>
#include <vector>

#include "engine/render/raster.h"
#include "engine/render/raster_store.h"

namespace {

using engine::Raster;
using engine::RasterStore;

std::uint32_t Get32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
std::uint64_t Get64(const std::uint8_t* p) { return Get32(p) | (static_cast<std::uint64_t>(Get32(p + 4)) << 32); }

constexpr int kMaxFuzzSide = 64;

void CheckAccepted(const std::vector<std::uint32_t>& pixels, int width, int height) {
  if (pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) std::abort();
  for (const std::uint32_t p : pixels) {
    const std::uint32_t a = p >> 24;
    if (((p >> 16) & 0xff) > a || ((p >> 8) & 0xff) > a || (p & 0xff) > a) std::abort();
  }
  // Lossless: what was read encodes to bytes that decode to the same pixels.
  const Raster raster(width, height, std::vector<std::uint32_t>(pixels));
  std::vector<std::uint8_t> again;
  RasterStore::Encode(raster, again);
  std::vector<std::uint32_t> back;
  if (!RasterStore::Decode(again.data(), again.size(), width, height, back) || back != pixels) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  const std::span<const std::uint8_t> input(bytes, size);
  // The header: marker 8, version 4, content hash 8, content length 8,
  // width, height, silhouette, tint 4 each.
  constexpr std::size_t kKeyBytes = 8 + 4 + 8 + 8 + 4 * 4;
  int width = 1 + static_cast<int>(size % 7), height = 1 + static_cast<int>(size % 5);
  std::uint64_t hash = 0, length = 0;
  bool silhouette = false;
  std::uint32_t tint = 0xffffff;
  if (size >= kKeyBytes) {
    hash = Get64(bytes + 12);
    length = Get64(bytes + 20);
    width = 1 + static_cast<int>(Get32(bytes + 28) % kMaxFuzzSide);
    height = 1 + static_cast<int>(Get32(bytes + 32) % kMaxFuzzSide);
    silhouette = Get32(bytes + 36) != 0;
    tint = Get32(bytes + 40);
  }
  std::vector<std::uint8_t> header;
  RasterStore::EntryHeader(hash, length, width, height, silhouette, tint, header);
  std::vector<std::uint32_t> pixels;
  if (RasterStore::ReadEntry(input, header, width, height, pixels))
    CheckAccepted(pixels, width, height);
  else if (!pixels.empty() && pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height))
    std::abort();
  // The payload alone, at a size from its first bytes.
  if (size >= 2) {
    const int w = 1 + bytes[0] % kMaxFuzzSide, h = 1 + bytes[1] % kMaxFuzzSide;
    if (RasterStore::Decode(bytes + 2, size - 2, w, h, pixels)) CheckAccepted(pixels, w, h);
  }
  return 0;
}
