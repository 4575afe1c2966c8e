// Fuzz target: the SVG reader on arbitrary bytes, as a start meets a picture
// a modder changed in assets/art. It either refuses the text with a reason or
// gives a picture whose shapes stay inside its own arrays; an accepted
// picture is then rasterised small, whole and as a window, which must give
// premultiplied pixels that agree (within rounding: a window's coordinates
// are its own).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/picture_rasteriser.h"
#include "engine/render/svg_picture.h"

namespace {

void CheckShapes(const engine::SvgPicture& pic) {
  if (!(pic.boxW > 0) || !(pic.boxH > 0)) std::abort();
  std::size_t verbs = 0, points = 0;
  for (const engine::SvgShape& s : pic.shapes) {
    if (s.firstVerb != verbs || s.firstPoint != points) std::abort();
    for (std::uint32_t i = 0; i < s.verbCount; ++i) {
      const engine::SvgVerb v = pic.verbs.at(s.firstVerb + i);
      points += v == engine::SvgVerb::kCubic ? 3 : v == engine::SvgVerb::kClose ? 0 : 1;
    }
    verbs += s.verbCount;
    for (const engine::SvgPaint* p : {&s.fill, &s.stroke})
      if (p->kind >= engine::SvgPaint::Kind::kLinear && p->stops.empty()) std::abort();
  }
  if (verbs > pic.verbs.size() || points > pic.points.size()) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > 64 * 1024) return 0;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  engine::SvgPicture pic;
  std::string error;
  if (!engine::ParseSvgPicture(text, pic, &error)) {
    if (error.empty() || !pic.shapes.empty()) std::abort();
    return 0;
  }
  CheckShapes(pic);
  constexpr int kW = 24, kH = 20;
  std::vector<std::uint32_t> whole(kW * kH, 0), part(10 * 7, 0);
  if (!engine::RasterisePicture(pic, kW, kH, {0, 0, kW, kH}, {}, false, whole.data(), kW)) std::abort();
  if (!engine::RasterisePicture(pic, kW, kH, {5, 9, 10, 7}, {}, false, part.data(), 10)) std::abort();
  for (const std::uint32_t p : whole) {
    const std::uint32_t a = p >> 24;
    if (((p >> 16) & 0xff) > a || ((p >> 8) & 0xff) > a || (p & 0xff) > a) std::abort();
  }
  for (int y = 0; y < 7; ++y)
    for (int x = 0; x < 10; ++x)
      for (int shift = 0; shift < 32; shift += 8) {
        const int a = static_cast<int>((part[static_cast<std::size_t>(y * 10 + x)] >> shift) & 0xff);
        const int b = static_cast<int>((whole[static_cast<std::size_t>((y + 9) * kW + x + 5)] >> shift) & 0xff);
        if (a - b > 2 || b - a > 2) std::abort();
      }
  return 0;
}
