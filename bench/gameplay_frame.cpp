// One whole frame of the real "Main" scene as the game builds it, drawn by
// the software renderer (update and drawing), in steady play with a strike
// every 15 frames, after a warm-up. `cache` 1 keeps rasters in a disk store
// as the game does; `direct` 0 draws through SDL's own software renderer
// instead of ours, for comparison.
//
// BM_GameplayFrameSized: the same at a phone's size (`height` 1280: 720 x
// 1280, 2340: 1080 x 2340), with `panel` 0 in play, 1 with the pause panel
// up over its blur (the run stands still behind it), 2 with the whole-screen
// blur over play that goes on (what is behind changes every frame);
// `vector` 0 runs the blitter's plain loops instead of its vector ones.
//
// BM_GameplayFrameWhole: the same as panel 0 with every frame drawn whole,
// as before frames were drawn again only where they changed.
//
// BM_LimitProgram: what a frame cannot go below, the floor to compare with:
// one opaque full-screen copy and two full-screen blends of half-transparent
// pictures, by the blitter, at the same sizes.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>

#include "core/object_manager.h"
#include "core/player.h"
#include "engine/anim/animator_system.h"
#include "engine/physics/physics_system.h"
#include "engine/platform/files.h"
#include "engine/platform/settings_store.h"
#include "engine/random.h"
#include "engine/render/blit_loops.h"
#include "engine/render/blitter.h"
#include "engine/render/graphics.h"
#include "engine/render/raster.h"
#include "engine/render/raster_store.h"
#include "engine/render/render_system.h"
#include "engine/scene/world.h"
#include "engine/tween/tween_system.h"
#include "engine/ui/ui_system.h"
#include "scenes/main_scene.h"
#include "ui/common/gm_animation.h"
#include "ui/hud/gmui.h"

namespace {

namespace fs = std::filesystem;
constexpr float kStep = 1.0f / 60;

struct DrawnRun {
  fs::path dir = fs::temp_directory_path() / "ko_bench_gameplay_frame";
  SDL_Surface* surface = nullptr;
  SDL_Renderer* renderer = nullptr;
  std::unique_ptr<engine::Graphics> graphics;
  std::unique_ptr<engine::RasterStore> store;
  std::unique_ptr<engine::World> world;
  core::Player* boxer = nullptr;
  core::ObjectManager* column = nullptr;

  DrawnRun(bool direct, bool cache, int width = 720, int height = 1280) {
    fs::remove_all(dir);
    fs::create_directories(dir);
    engine::files::SetDataDir(dir);
    engine::SettingsStore::Reset();
    engine::random::Seed(7);
    surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    renderer = SDL_CreateSoftwareRenderer(surface);
    graphics = direct ? std::make_unique<engine::Graphics>(renderer, surface)
                      : std::make_unique<engine::Graphics>(renderer, width, height);
    if (cache) {
      store = std::make_unique<engine::RasterStore>(dir / "rasters", std::size_t{64} << 20);
      graphics->SetRasterStore(store.get());
    }
    engine::World::RegisterScene("Main", scenes::BuildMainScene);
    world = std::make_unique<engine::World>();
    engine::ui::AddInterfaceSystems(*world);
    world->AddSystem<engine::PhysicsSystem>();
    world->AddSystem<engine::AnimatorSystem>();
    world->AddSystem<engine::TweenSystem>();
    world->AddSystem<engine::RenderSystem>(*graphics);
    world->LoadSceneNow("Main");
    world->RunFrame(kStep);
    boxer = core::Player::Instance();
    column = core::ObjectManager::Instance();
    for (int i = 0; i < 120; ++i) Frame(i);
  }
  ~DrawnRun() {
    world.reset();
    graphics.reset();
    store.reset();
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
    engine::SettingsStore::Reset();
    fs::remove_all(dir);
  }
  // A strike from alternating sides every 15 frames; weapons are cleared
  // and the bar refilled so the run never ends. `still`: no strikes (the run
  // is paused).
  void Frame(int i, bool still = false) {
    if (!still && i % 15 == 0) {
      if ((i / 15) % 2) boxer->TapLeft(); else boxer->TapRight();
      column->Reborn();
      boxer->currentBar = 100;
    }
    world->RunFrame(kStep);
  }
};

void BM_GameplayFrameDrawn(benchmark::State& state) {
  DrawnRun run(state.range(0) != 0, state.range(1) != 0);
  int i = 0;
  for (auto _ : state) run.Frame(i++);
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_GameplayFrameDrawn)
    ->ArgNames({"direct", "cache"})
    ->Args({1, 1})
    ->Args({1, 0})
    ->Args({0, 0})
    ->Unit(benchmark::kMillisecond);

void BM_GameplayFrameSized(benchmark::State& state) {
  const int height = static_cast<int>(state.range(0));
  const int width = height == 1280 ? 720 : 1080;
  const int panel = static_cast<int>(state.range(1));
  engine::blit::UseLoops(state.range(2) ? engine::blit::Loops::Vector : engine::blit::Loops::Scalar);
  {
    DrawnRun run(true, true, width, height);
    if (panel == 1) hud::GMUI::Instance()->PauseGame();
    if (panel == 2) hud::GM_Animation::Instance()->Blur(true);
    // The panel's pop and the blur's fade-in settle first.
    for (int i = 0; i < 90; ++i) run.Frame(i, panel == 1);
    int i = 0;
    for (auto _ : state) run.Frame(i++, panel == 1);
    state.counters["blur_computed"] = static_cast<double>(run.graphics->BlurComputeCount());
  }
  engine::blit::UseLoops(engine::blit::BestLoops());
}
BENCHMARK(BM_GameplayFrameSized)
    ->ArgNames({"height", "panel", "vector"})
    ->ArgsProduct({{1280, 2340}, {0, 1, 2}, {1}})
    ->Args({1280, 0, 0})
    ->Args({2340, 0, 0})
    ->Unit(benchmark::kMillisecond);

void BM_GameplayFrameWhole(benchmark::State& state) {
  const int height = static_cast<int>(state.range(0));
  DrawnRun run(true, true, height == 1280 ? 720 : 1080, height);
  run.graphics->SetRedrawsChangesOnly(false);
  for (int i = 0; i < 90; ++i) run.Frame(i);
  int i = 0;
  for (auto _ : state) run.Frame(i++);
}
BENCHMARK(BM_GameplayFrameWhole)->ArgName("height")->Arg(1280)->Arg(2340)->Unit(benchmark::kMillisecond);

// A full-screen picture: opaque, or every pixel half transparent.
engine::Raster FullScreen(int width, int height, bool opaque) {
  std::vector<std::uint32_t> px(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  for (std::size_t i = 0; i < px.size(); ++i)
    px[i] = opaque ? 0xff000000u | static_cast<std::uint32_t>(i * 2654435761u >> 8)
                   : 0x80000000u | (static_cast<std::uint32_t>(i * 40503u) & 0x007f7f7fu);
  return engine::Raster(width, height, std::move(px));
}

void BM_LimitProgram(benchmark::State& state) {
  const int height = static_cast<int>(state.range(0));
  const int width = height == 1280 ? 720 : 1080;
  engine::blit::UseLoops(state.range(1) ? engine::blit::Loops::Vector : engine::blit::Loops::Scalar);
  std::vector<std::uint32_t> screen(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  engine::PixelTarget target{screen.data(), width, height, width, {0, 0, width, height}};
  const engine::Raster back = FullScreen(width, height, true);
  const engine::Raster over = FullScreen(width, height, false);
  const engine::PixelRect all{0, 0, width, height};
  for (auto _ : state) {
    engine::blit::Copy(target, back, all, 0, 0, false, engine::BlitTint{});
    engine::blit::Copy(target, over, all, 0, 0, false, engine::BlitTint{});
    engine::blit::Copy(target, over, all, 0, 0, true, engine::BlitTint{});
    benchmark::DoNotOptimize(screen.data());
    benchmark::ClobberMemory();
  }
  engine::blit::UseLoops(engine::blit::BestLoops());
}
BENCHMARK(BM_LimitProgram)
    ->ArgNames({"height", "vector"})
    ->ArgsProduct({{1280, 2340}, {1, 0}})
    ->Unit(benchmark::kMillisecond);

}  // namespace
