// Rasterising the pictures a cold 720 x 1280 menu asks for, at the sizes it
// asks (read off the game when this was written), with the game's own
// rasteriser and with SDL_image's, one after the other on one thread. Also
// the largest one alone (a backdrop of 1132 x 1434) and the reading of every
// picture's SVG into shapes.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/platform/files.h"
#include "engine/render/sprite.h"
#include "engine/render/svg_picture.h"
#include "engine/render/svg_rasteriser.h"

namespace {

// One rasterising job: a sprite's id, the size in pixels to make it at, and the tint to apply.
struct Request {
  const char* id;
  int width, height;
  engine::RasterTint tint;
};

// A row stands for a request, not for a distinct picture: "ui/button_round_green" and
// "ui/icons/video_coin" are each listed at two sizes and are rasterised twice in a pass. The 39
// rows therefore cover 37 pictures, and the "pictures" counter reports 39.
const Request kMenu[] = {{"boxer/skin_0/body", 170, 162, {256, 215, 180}},
                         {"boxer/skin_0/body_clothes", 170, 162, {256, 256, 256}},
                         {"boxer/skin_0/head", 155, 148, {256, 215, 180}},
                         {"boxer/skin_0/head_clothes", 155, 148, {256, 256, 256}},
                         {"boxer/skin_0/leftArm", 85, 124, {256, 256, 256}},
                         {"boxer/skin_0/leftLeg", 64, 88, {256, 256, 256}},
                         {"boxer/skin_0/leftLeg2", 92, 102, {256, 256, 256}},
                         {"boxer/skin_0/leftLeg2_clothes", 92, 102, {256, 256, 256}},
                         {"boxer/skin_0/rightArm", 85, 124, {256, 256, 256}},
                         {"boxer/skin_0/rightLeg", 64, 88, {256, 256, 256}},
                         {"boxer/skin_0/rightLeg2", 92, 102, {256, 256, 256}},
                         {"boxer/skin_0/rightLeg2_clothes", 92, 102, {256, 256, 256}},
                         {"fx/shadow", 424, 106, {256, 256, 256}},
                         {"targets/wood/bg", 1132, 1434, {256, 256, 256}},
                         {"ui/button_play", 240, 240, {256, 256, 256}},
                         {"ui/button_purple_small", 200, 84, {256, 256, 256}},
                         {"ui/button_round_green", 130, 130, {256, 256, 256}},
                         {"ui/button_round_green", 76, 76, {256, 256, 256}},
                         {"ui/button_round_purple", 130, 130, {256, 256, 256}},
                         {"ui/button_secondary_small", 180, 80, {256, 256, 256}},
                         {"ui/counter_plate", 200, 68, {256, 256, 256}},
                         {"ui/emblem", 300, 244, {256, 256, 256}},
                         {"ui/icons/coin", 70, 70, {256, 256, 256}},
                         {"ui/icons/gift", 78, 78, {256, 256, 256}},
                         {"ui/icons/glove", 78, 78, {256, 256, 256}},
                         {"ui/icons/music_on", 80, 80, {256, 256, 256}},
                         {"ui/icons/play", 80, 80, {256, 256, 256}},
                         {"ui/icons/settings", 44, 44, {256, 256, 256}},
                         {"ui/icons/trophy", 44, 44, {256, 256, 256}},
                         {"ui/icons/vibrate_on", 80, 80, {256, 256, 256}},
                         {"ui/icons/video_coin", 46, 46, {256, 256, 256}},
                         {"ui/icons/video_coin", 70, 70, {256, 256, 256}},
                         {"ui/panel", 700, 838, {256, 256, 256}},
                         {"ui/panel_small", 620, 150, {256, 238, 205}},
                         {"ui/ribbon", 600, 140, {256, 256, 256}},
                         {"ui/tab", 150, 96, {256, 256, 256}},
                         {"ui/tab_mark", 84, 42, {256, 256, 256}},
                         {"ui/toggle_on", 180, 84, {256, 256, 256}},
                         {"world/parallax_clouds", 2648, 316, {256, 256, 256}}};

void UseAssets() {
  // A function-local static is initialised once, so the roots are set on the first call and later
  // calls do nothing. Each benchmark here calls this ahead of its first Sprite::Get, because any
  // of them may be the first or the only one to run. KO_SOURCE_DIR has to be defined by the build
  // as a string.
  static const bool once = [] {
    engine::files::SetAssetRoots({std::filesystem::path(KO_SOURCE_DIR) / "assets"});
    return true;
  }();
  (void)once;
}

// The rasteriser is picked by a template argument, so both variants share the same loop, requests
// and checks, and the choice between them is settled at compile time.
template <bool kOwn>
void BM_MenuPictures(benchmark::State& state) {
  UseAssets();
  std::size_t pixels = 0;
  for (const Request& r : kMenu) engine::Sprite::Get(r.id)->Picture();  // read once, as the game keeps them
  for (auto _ : state) {
    // Starting again from zero on each pass leaves the total of a single pass after the loop,
    // however many iterations the library chose to run.
    pixels = 0;
    for (const Request& r : kMenu) {
      const engine::Sprite& sprite = *engine::Sprite::Get(r.id);
      std::string error;
      const engine::Raster raster =
          kOwn ? engine::RasteriseSvg(sprite, r.width, r.height, r.tint, false, &error)
               : engine::RasteriseSvgThroughSdl(sprite, r.width, r.height, r.tint, false, &error);
      // An empty raster is how a failure shows. The benchmark is then reported as an error naming
      // the picture, rather than as a time that left work out.
      if (raster.Empty()) state.SkipWithError(("cannot rasterise " + std::string(r.id)).c_str());
      pixels += static_cast<std::size_t>(raster.Width()) * static_cast<std::size_t>(raster.Height());
      // Nothing reads the pixels, so the pointer is handed to the library to keep the compiler
      // from dropping the work.
      benchmark::DoNotOptimize(raster.Pixels().data());
    }
  }
  state.counters["pictures"] = static_cast<double>(std::size(kMenu));
  // Millions of pixels in one pass, not a rate. The backdrop alone, at 1132 x 1434, adds 1,623,288
  // pixels, or about 1.62.
  state.counters["Mpixels"] = static_cast<double>(pixels) / 1e6;
}
// The shared prefix lets one name filter run both rasterisers side by side. Real time makes the
// library go by the wall clock instead of processor time.
BENCHMARK_TEMPLATE(BM_MenuPictures, true)->Name("menu_720x1280/own")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_TEMPLATE(BM_MenuPictures, false)
    ->Name("menu_720x1280/sdl_image")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Takes the same compile-time switch as BM_MenuPictures, but with a default-made tint and one
// picture, so a gain on large areas is not blurred by the many small icons.
template <bool kOwn>
void BM_Backdrop(benchmark::State& state) {
  UseAssets();
  const engine::Sprite& sprite = *engine::Sprite::Get("targets/wood/bg");
  // The shapes are read before the loop, so that the first timed pass is not charged for it.
  sprite.Picture();
  for (auto _ : state) {
    std::string error;
    const engine::Raster raster = kOwn ? engine::RasteriseSvg(sprite, 1132, 1434, {}, false, &error)
                                       : engine::RasteriseSvgThroughSdl(sprite, 1132, 1434, {}, false, &error);
    benchmark::DoNotOptimize(raster.Pixels().data());
  }
}
BENCHMARK_TEMPLATE(BM_Backdrop, true)->Name("backdrop_1132x1434/own")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_TEMPLATE(BM_Backdrop, false)
    ->Name("backdrop_1132x1434/sdl_image")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Parses the source text directly instead of calling Sprite::Picture, whose result is kept after
// the first call and would leave nothing to time. Pictures listed at two sizes are parsed twice,
// so a pass is 39 parses.
void BM_ReadMenuPictures(benchmark::State& state) {
  UseAssets();
  for (auto _ : state) {
    for (const Request& r : kMenu) {
      const auto& source = engine::Sprite::Get(r.id)->Source();
      // A new picture for each parse, so no shapes or storage carry over from the one before.
      engine::SvgPicture picture;
      std::string error;
      // The view covers the sprite's bytes without copying them; reading them as char is allowed
      // for any object type. Passing the parser's result on keeps the call from being optimised
      // away.
      benchmark::DoNotOptimize(engine::ParseSvgPicture(
          std::string_view(reinterpret_cast<const char*>(source.data()), source.size()), picture, &error));
    }
  }
}
BENCHMARK(BM_ReadMenuPictures)->Name("menu_720x1280/read_svg")->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
