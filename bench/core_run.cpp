// One strike and one gameplay frame of the real "Main" scene (update only,
// no drawing), in steady play after a warm-up.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>

#include "core/object_manager.h"
#include "core/player.h"
#include "engine/anim/animator_system.h"
#include "engine/input/input.h"
#include "engine/physics/physics_system.h"
#include "engine/platform/files.h"
#include "engine/platform/settings_store.h"
#include "engine/random.h"
#include "engine/scene/world.h"
#include "engine/ui/ui_system.h"
#include "scenes/main_scene.h"

namespace {

namespace fs = std::filesystem;
constexpr float kStep = 1.0f / 60;

// Owns the whole set-up of a run. `boxer` and `column` are borrowed: both are looked up after the
// scene's first frame, and are used only while `world` stands.
struct Run {
  fs::path dir = fs::temp_directory_path() / "ko_bench_core";
  std::unique_ptr<engine::World> world;
  core::Player* boxer = nullptr;
  core::ObjectManager* column = nullptr;

  Run() {
    // The folder has a fixed name, so files left by a run that was cut short are removed before
    // the engine is pointed at it.
    fs::remove_all(dir);
    fs::create_directories(dir);
    engine::files::SetDataDir(dir);
    engine::SettingsStore::Reset();
    engine::random::Seed(7);
    engine::World::RegisterScene("Main", scenes::BuildMainScene);
    world = std::make_unique<engine::World>();
    engine::ui::AddInterfaceSystems(*world);
    world->AddSystem<engine::PhysicsSystem>();
    world->AddSystem<engine::AnimatorSystem>();
    world->LoadSceneNow("Main");
    world->RunFrame(kStep);
    boxer = core::Player::Instance();
    column = core::ObjectManager::Instance();
    // Sixty strikes of three frames each make 180 frames, or three seconds of game time at 60
    // frames a second.
    for (int i = 0; i < 60; ++i) Strike(i), Frames(3);
  }
  ~Run() {
    // The world goes first, while the settings and the data folder it ran with are still there.
    world.reset();
    engine::SettingsStore::Reset();
    fs::remove_all(dir);
  }
  // A strike from alternating sides; the weapons are cleared so the run
  // never ends.
  void Strike(int i) {
    if (i % 2) boxer->TapLeft(); else boxer->TapRight();
  }
  void Keep() {
    column->Reborn();
    boxer->currentBar = 100;
  }
  // Keep runs once ahead of the batch, not before each frame.
  void Frames(int n) {
    Keep();
    for (int f = 0; f < n; ++f) world->RunFrame(kStep);
  }
};

void BM_Strike(benchmark::State& state) {
  Run run;
  int i = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    run.Strike(i++);
    // Only the strike lies between the two clock readings. With manual time the library reports
    // just what is passed to SetIterationTime, so the three frames below stay out of the result.
    const auto end = std::chrono::steady_clock::now();
    state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    run.Frames(3);  // the strike's effects play out, untimed
  }
}
BENCHMARK(BM_Strike)->UseManualTime();

void BM_GameplayFrame(benchmark::State& state) {
  Run run;
  int i = 0;
  for (auto _ : state) {
    // Frames 0, 15, 30 and so on open with a strike. Since 15 is odd, the parity of `i` flips each
    // time: frame 0 taps right, 15 left, 30 right. The tap comes before the clock starts, so the
    // timed frame holds what follows from a strike but not the call itself.
    if (i % 15 == 0) {
      run.Strike(i);
      run.Keep();
    }
    ++i;
    const auto start = std::chrono::steady_clock::now();
    run.world->RunFrame(kStep);
    const auto end = std::chrono::steady_clock::now();
    state.SetIterationTime(std::chrono::duration<double>(end - start).count());
  }
}
BENCHMARK(BM_GameplayFrame)->UseManualTime();

}  // namespace
