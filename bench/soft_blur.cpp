// The software renderer's blur worked out over a whole 720 x 1280 screen, as
// each step of a panel's fade does it (the strength changes every frame, so
// nothing is kept from the last one): `alpha` 255 is fully blurred, below it
// the blur fades in over the sharp picture; `helpers` threads share the work
// with the drawing one (-1: as many as the processor's cores give). Also one
// box pass on its own over the reduced 180 x 320 picture, along rows (`down`
// 0) or columns (1).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

#include "engine/render/blitter.h"
#include "engine/render/soft_blur.h"

namespace {

std::vector<std::uint32_t> Noise(int w, int h) {
  std::vector<std::uint32_t> px(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
  std::mt19937 random(5);
  for (auto& p : px) p = 0xff000000u | (random() & 0xffffffu);
  return px;
}

void BM_SoftBlurWorkedOut(benchmark::State& state) {
  const int w = 720, h = 1280;
  const auto alpha = static_cast<std::uint32_t>(state.range(0));
  const int helpers = static_cast<int>(state.range(1));
  const std::vector<std::uint32_t> picture = Noise(w, h);
  std::vector<std::uint32_t> screen = picture;
  engine::PixelTarget target{screen.data(), w, h, w, {0, 0, w, h}};
  engine::SoftBlur blur = helpers < 0 ? engine::SoftBlur() : engine::SoftBlur(helpers);
  float radius = 5.0f;
  for (auto _ : state) {
    state.PauseTiming();
    screen = picture;
    radius = radius > 6.0f ? 5.0f : radius + 0.1f;
    state.ResumeTiming();
    blur.Apply(target, {0, 0, w, h}, {radius, alpha, 0xc0c0d0u});
    benchmark::DoNotOptimize(screen.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_SoftBlurWorkedOut)
    ->ArgNames({"alpha", "helpers"})
    ->ArgsProduct({{255, 128}, {0, -1}})
    ->Unit(benchmark::kMicrosecond);

void BM_BlurBoxPass(benchmark::State& state) {
  const int w = 180, h = 320;
  const bool down = state.range(0) != 0;
  const std::vector<std::uint32_t> in = Noise(w, h);
  std::vector<std::uint32_t> out(in.size());
  for (auto _ : state) {
    if (down)
      engine::BlurBoxPass(in.data(), out.data(), h, 0, h, w, w, 1, 5.6f);
    else
      engine::BlurBoxPass(in.data(), out.data(), w, 0, w, h, 1, w, 5.6f);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * w * h);
}
BENCHMARK(BM_BlurBoxPass)->ArgName("down")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
