// Steady play makes no heap allocation in the physics step: the boxer
// switching sides onto weapons every frame, coins collected and brought back
// from the pool, pieces flying off and parked.
#include "support/alloc_counter.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/physics/collider_2d.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/scene/world.h"

namespace {

// Runs 240 frames of play as a warm-up, then expects no heap allocation over 240 more. The objects
// are made up front, and play only moves them and switches them on and off, as a pool would.
// Counter sits on the boxer: its callback tallies each begun contact and switches touched coins
// off. Comparing the tally across the counted run shows that contacts kept happening, so a zero
// count can't come from an idle scene.
class Counter : public engine::Component {
 public:
  int contacts = 0;

 protected:
  void TriggerBegin(engine::Collider2D& other) override {
    ++contacts;
    if (other.Object().CompareTag("Coin")) other.Object().SetActive(false);
  }
};

TEST(PhysicsAllocationTest, SteadyStrikesContactsAndPooledObjectsAllocateNothing) {
  engine::World world;
  world.AddSystem<engine::PhysicsSystem>();
  auto& boxer = world.CreateObject("boxer");
  boxer.SetTag("Player");
  boxer.AddComponent<engine::BoxCollider2D>(engine::Vec2{1, 2}, engine::Vec2{0.2f, 0}, true);
  auto& counter = boxer.AddComponent<Counter>();
  for (float x : {-1.5f, 1.5f}) {
    auto& weapon = world.CreateObject("weapon");
    weapon.SetTag("Weapon");
    weapon.GetTransform().SetPosition({x, 0, 0});
    weapon.AddComponent<engine::BoxCollider2D>(engine::Vec2{1, 0.5f});
  }
  std::vector<engine::GameObject*> coins, pieces;
  for (int i = 0; i < 20; ++i) {
    auto& coin = world.CreateObject("coin");
    coin.SetTag("Coin");
    // Even coins go left and odd ones right, ten a side, within the boxer's box at each stop.
    coin.GetTransform().SetPosition({i % 2 ? 1.5f : -1.5f, 0.5f, 0});
    coin.AddComponent<engine::CircleCollider2D>(0.3f, engine::Vec2{}, true);
    coins.push_back(&coin);
    auto& piece = world.CreateObject("piece");
    piece.AddComponent<engine::BoxCollider2D>(engine::Vec2{2, 1});
    piece.AddComponent<engine::Rigidbody2D>();
    piece.SetActive(false);
    pieces.push_back(&piece);
  }
  // Kept outside the lambda so the second run carries on the pattern. 240 frames are six whole
  // 40-frame piece cycles, so both runs cover the same phases.
  int frame = 0;
  auto play = [&](int frames) {
    for (int f = 0; f < frames; ++f, ++frame) {
      boxer.GetTransform().SetPosition({frame % 2 ? 1.5f : -1.5f, 0, 0});  // a tap on the other side
      boxer.GetTransform().SetLocalScale({frame % 2 ? -1.0f : 1.0f, 1, 1});
      // Frames 0 to 19 launch the pieces one by one; frames 20 to 39 park them in the same order.
      engine::GameObject& piece = *pieces[static_cast<std::size_t>(frame) % pieces.size()];
      if (piece.ActiveSelf()) {
        piece.SetActive(false);  // parked
      } else {
        piece.GetTransform().SetPosition({0, 5, 0});
        piece.SetActive(true);
        piece.GetComponent<engine::Rigidbody2D>()->SetVelocity({frame % 2 ? 3.0f : -3.0f, 2});
      }
      if (frame % 10 == 0)
        for (auto* c : coins) c->SetActive(true);  // back from the pool
      world.RunFrame(1.0f / 60);
    }
  };
  play(240);
  const int before = counter.contacts;
  // Opened after the warm-up, so storage grown during the first run is not counted.
  testing_support::AllocationScope scope;
  play(240);
  EXPECT_EQ(scope.Count(), 0u);
  EXPECT_GE(counter.contacts - before, 240);  // a weapon at every strike, coins besides
}

}  // namespace
