// GPU-free update of 200 boxer animators sharing one controller: an idle loop
// that turns six rig parts and moves two, two strike clips keyed on eight
// parts with exit-time returns to idle, a reset behaviour on the strikes, and
// a driver that strikes every few frames as a tapping player would.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/anim/animator_system.h"
#include "engine/scene/world.h"

namespace {

constexpr int kBoxers = 200;
const char* const kParts[] = {"Body", "Head", "ArmL", "ArmR", "FistL", "FistR", "LegL", "LegR"};

class ClearAttack : public engine::StateBehaviour {
 public:
  void OnStateEnter(engine::Animator& a) override { a.SetInteger("attack", 0); }
};

// Strikes with alternating fists, every `period` frames, offset per boxer.
class Tapper : public engine::Component {
 public:
  Tapper(engine::Animator* animator, int phase) : animator_(animator), frame_(phase) {}

 protected:
  void Tick() override {
    if (++frame_ % 12 == 0) animator_->SetInteger("attack", 1 + (frame_ / 12) % 2);
  }

 private:
  engine::Animator* animator_;
  int frame_;
};

std::shared_ptr<const engine::AnimatorController> BoxerController() {
  auto idle = std::make_shared<engine::AnimationClip>("idle", true);
  for (int i = 0; i < 6; ++i)
    idle->KeyRotation(kParts[i], {{0, 0}, {0.5f, 6.0f + i}, {1.0f, 0}});
  idle->KeyPosition("Body", {{0, {0, 0, 0}}, {0.5f, {0, 0.05f, 0}}, {1.0f, {0, 0, 0}}});
  idle->KeyPosition("Head", {{0, {0, 1, 0}}, {0.5f, {0, 1.06f, 0}}, {1.0f, {0, 1, 0}}});
  std::shared_ptr<engine::AnimationClip> punches[2];
  for (int p = 0; p < 2; ++p) {
    auto clip = std::make_shared<engine::AnimationClip>(p == 0 ? "punch1" : "punch2");
    for (const char* part : kParts)
      clip->KeyRotation(part, {{0, 0}, {0.08f, 20.0f * (p + 1)}, {0.25f, 0}});
    clip->KeyPosition(p == 0 ? "FistL" : "FistR", {{0, {0, 0, 0}}, {0.08f, {1.2f, 0, 0}}, {0.25f, {0, 0, 0}}});
    punches[p] = clip;
  }
  engine::AnimatorControllerBuilder b("Boxer");
  b.Int("attack").Int("dead").Trigger("reborn");
  b.State("Idle", idle);
  b.State("Punch1", punches[0]).Behaviour(std::make_shared<ClearAttack>());
  b.State("Punch2", punches[1]).Behaviour(std::make_shared<ClearAttack>());
  b.State("Dead");
  b.Transition("Idle", "Punch1").WhenInt("attack", engine::Compare::Equals, 1);
  b.Transition("Idle", "Punch2").WhenInt("attack", engine::Compare::Equals, 2);
  b.Transition("Punch1", "Idle").AtExitTime();
  b.Transition("Punch2", "Idle").AtExitTime();
  b.AnyTransition("Dead").WhenInt("dead", engine::Compare::NotEquals, 0);
  b.Transition("Dead", "Idle").WhenTrigger("reborn");
  return b.Build();
}

struct Scene {
  engine::World world;
  engine::AnimatorSystem* animators;
  Scene() : animators(&world.AddSystem<engine::AnimatorSystem>()) {
    const auto controller = BoxerController();
    for (int i = 0; i < kBoxers; ++i) {
      auto& boxer = world.CreateObject("boxer" + std::to_string(i));
      for (const char* part : kParts) world.CreateObject(part, &boxer.GetTransform());
      auto& animator = boxer.AddComponent<engine::Animator>(controller);
      boxer.AddComponent<Tapper>(&animator, i);
    }
    for (int i = 0; i < 120; ++i) world.RunFrame(1.0f / 60);  // warm-up: every state visited
  }
};

// The whole frame: driver ticks, then the animators (the Animate phase).
void BM_Frame200Animators(benchmark::State& state) {
  Scene scene;
  for (auto _ : state) scene.world.RunFrame(1.0f / 60);
  state.SetItemsProcessed(state.iterations() * kBoxers);
}
BENCHMARK(BM_Frame200Animators)->Unit(benchmark::kMicrosecond);

// The Animate phase alone.
void BM_AnimatePhase200Animators(benchmark::State& state) {
  Scene scene;
  for (auto _ : state) scene.animators->Animate(scene.world, 1.0f / 60);
  state.SetItemsProcessed(state.iterations() * kBoxers);
}
BENCHMARK(BM_AnimatePhase200Animators)->Unit(benchmark::kMicrosecond);

}  // namespace
