// One whole frame of the real "Main" scene as the game builds it, drawn by
// the software renderer at 720 x 1280 (update and drawing), in steady play
// with a strike every 15 frames, after a warm-up. `cache` 1 keeps rasters
// in a disk store as the game does; `direct` 0 draws through SDL's own
// software renderer instead of ours, for comparison.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>

#include "core/object_manager.h"
#include "core/player.h"
#include "engine/anim/animator_system.h"
#include "engine/files.h"
#include "engine/physics/physics_system.h"
#include "engine/random.h"
#include "engine/render/graphics.h"
#include "engine/render/raster_store.h"
#include "engine/render/render_system.h"
#include "engine/settings_store.h"
#include "engine/tween/tween_system.h"
#include "engine/ui/ui_system.h"
#include "engine/world.h"
#include "scenes/main_scene.h"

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

  DrawnRun(bool direct, bool cache) {
    fs::remove_all(dir);
    fs::create_directories(dir);
    engine::files::SetDataDir(dir);
    engine::SettingsStore::Reset();
    engine::random::Seed(7);
    surface = SDL_CreateRGBSurfaceWithFormat(0, 720, 1280, 32, SDL_PIXELFORMAT_ARGB8888);
    renderer = SDL_CreateSoftwareRenderer(surface);
    graphics = direct ? std::make_unique<engine::Graphics>(renderer, surface)
                      : std::make_unique<engine::Graphics>(renderer, 720, 1280);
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
  // and the bar refilled so the run never ends.
  void Frame(int i) {
    if (i % 15 == 0) {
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

}  // namespace
