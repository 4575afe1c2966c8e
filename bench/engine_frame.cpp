// One frame of a scene with 500 objects and 1000 components that do nothing:
// the fixed cost of the frame loop itself.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/scene/world.h"

namespace {

class Quiet : public engine::Component {};
class Ticking : public engine::Component {
 protected:
  void Tick() override { ++n; }
  int n = 0;
};

void BM_EmptyFrame500Objects1000Components(benchmark::State& state) {
  engine::World world;
  for (int i = 0; i < 500; ++i) {
    auto* parent = i % 5 ? &world.Roots().back()->Object().GetTransform() : nullptr;
    auto& o = world.CreateObject("o" + std::to_string(i), parent);
    o.AddComponent<Quiet>();
    o.AddComponent<Ticking>();
  }
  world.RunFrame(1.0f / 60);
  for (auto _ : state) world.RunFrame(1.0f / 60);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_EmptyFrame500Objects1000Components);

}  // namespace
