// A frame that carries N scripted taps, in the real "Main" scene without a
// renderer: the scene load, the frame and the scene's teardown, which must
// grow linearly with N (the complexity line of the output says so), not with
// its square, since every strike adds a burst and a flash to the tree.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <vector>

#include "engine/anim/animator_system.h"
#include "engine/input/input.h"
#include "engine/input/input_script.h"
#include "engine/physics/physics_system.h"
#include "engine/platform/files.h"
#include "engine/platform/settings_store.h"
#include "engine/random.h"
#include "engine/scene/world.h"
#include "engine/ui/ui_system.h"
#include "scenes/main_scene.h"

namespace {

namespace fs = std::filesystem;

void BM_FrameOfTaps(benchmark::State& state) {
  const fs::path dir = fs::temp_directory_path() / "ko_bench_tap_frame";
  fs::remove_all(dir);
  fs::create_directories(dir);
  engine::files::SetDataDir(dir);
  engine::World::RegisterScene("Main", scenes::BuildMainScene);
  std::vector<engine::input::ScriptEntry> taps(static_cast<std::size_t>(state.range(0)));
  for (std::size_t i = 0; i < taps.size(); ++i) {
    taps[i].frame = 1;
    taps[i].position = {i % 2 ? 600.0f : 100.0f, 900};
    taps[i].line = static_cast<int>(i + 1);
  }
  for (auto _ : state) {
    engine::SettingsStore::Reset();
    engine::input::Reset();
    engine::random::Seed(3);
    engine::input::SetScript(taps);
    engine::World world;
    engine::ui::AddInterfaceSystems(world);
    world.AddSystem<engine::PhysicsSystem>();
    world.AddSystem<engine::AnimatorSystem>();
    world.LoadSceneNow("Main");
    world.RunFrame(1.0f / 60);
    world.RunFrame(1.0f / 60);
  }
  state.SetComplexityN(state.range(0));
  engine::input::Reset();
  engine::SettingsStore::Reset();
  fs::remove_all(dir);
}
BENCHMARK(BM_FrameOfTaps)->RangeMultiplier(4)->Range(250, 16000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace
