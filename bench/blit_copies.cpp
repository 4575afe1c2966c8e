// One turned or scaled copy by the blitter, the way a boxer's limb is drawn
// at 1080 x 2340: a 180 x 420 picture with a soft outline and transparent
// corners, turned by `degrees` at `percent` of its size, with the plain
// loops (`vector` 0), the 128-bit ones (1) or the 256-bit ones where the
// processor has them (2). Pixels drawn a second are reported so sizes
// compare.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/render/blit_loops.h"
#include "engine/render/blitter.h"
#include "engine/render/raster.h"

namespace {

// A rounded limb: opaque inside an ellipse, fading over its last two pixels,
// transparent beyond.
engine::Raster Limb(int w, int h) {
  std::vector<std::uint32_t> px(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
  const float cx = w / 2.0f, cy = h / 2.0f;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const float dx = (x + 0.5f - cx) / cx, dy = (y + 0.5f - cy) / cy;
      const float inside = (1.0f - std::sqrt(dx * dx + dy * dy)) * cx / 2;
      const auto a = static_cast<std::uint32_t>(std::lround(std::fmin(std::fmax(inside, 0.0f), 1.0f) * 255));
      const std::uint32_t shade = (static_cast<std::uint32_t>(x + y) & 0x3f) * a / 255;
      px[static_cast<std::size_t>(y * w + x)] = (a << 24) | (shade << 16) | ((a * 3 / 4) << 8) | (a / 2);
    }
  return engine::Raster(w, h, std::move(px));
}

void BM_TurnedCopy(benchmark::State& state) {
  const float degrees = static_cast<float>(state.range(0));
  const float scale = static_cast<float>(state.range(1)) / 100;
  engine::blit::UseLoops(state.range(2) ? engine::blit::Loops::Vector : engine::blit::Loops::Scalar);
  engine::blit::UseWideLoops(state.range(2) == 2);
  const int rw = 180, rh = 420, sw = 1080, sh = 2340;
  const engine::Raster limb = Limb(rw, rh);
  std::vector<std::uint32_t> screen(static_cast<std::size_t>(sw) * sh, 0xff204060u);
  engine::PixelTarget target{screen.data(), sw, sh, sw, {0, 0, sw, sh}};
  const float r = degrees * 3.14159265f / 180, cs = std::cos(r), sn = std::sin(r);
  engine::BlitPlacement p;
  p.srcX1 = static_cast<float>(rw);
  p.srcY1 = static_cast<float>(rh);
  p.originX = 500.3f;
  p.originY = 900.6f;
  p.edgeXx = rw * scale * cs;
  p.edgeXy = -rw * scale * sn;
  p.edgeYx = rh * scale * sn;
  p.edgeYy = rh * scale * cs;
  for (auto _ : state) {
    engine::blit::CopyPlaced(target, limb, p, engine::BlitTint{});
    benchmark::DoNotOptimize(screen.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(rw * scale) * static_cast<std::int64_t>(rh * scale));
  engine::blit::UseLoops(engine::blit::BestLoops());
  engine::blit::UseWideLoops(true);
}
BENCHMARK(BM_TurnedCopy)
    ->ArgNames({"degrees", "percent", "vector"})
    ->ArgsProduct({{0, 17, 45}, {100, 70}, {2, 1, 0}})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
