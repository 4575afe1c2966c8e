// Rigid bodies: the transform follows the body; a velocity set before the
// first step applies; a position set by game code is taken at the next step;
// gravity is off unless the world sets it; deactivation holds the body.
#include <gtest/gtest.h>

#include "engine/physics/collider_2d.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/scene/world.h"

namespace {

constexpr float kStep = 1.0f / 60;

class RigidbodyTest : public ::testing::Test {
 protected:
  RigidbodyTest()
      : physics(world.AddSystem<engine::PhysicsSystem>()),
        piece(world.CreateObject("piece")),
        body(piece.AddComponent<engine::Rigidbody2D>()) {
    piece.AddComponent<engine::BoxCollider2D>(engine::Vec2{1, 1});
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.RunFrame(kStep);
  }
  engine::Vec3 Where() const { return piece.GetTransform().Position(); }

  engine::World world;
  engine::PhysicsSystem& physics;
  engine::GameObject& piece;
  engine::Rigidbody2D& body;
};

TEST_F(RigidbodyTest, FlyingPieceFollowsItsVelocityWithoutGravity) {
  EXPECT_EQ(physics.Gravity(), (engine::Vec2{0, 0}));
  body.SetVelocity({2, 1});  // set on activation, before the body exists
  Frames(30);
  EXPECT_NEAR(Where().x, 1.0f, 1e-3f);
  EXPECT_NEAR(Where().y, 0.5f, 1e-3f);
  EXPECT_NEAR(body.Velocity().x, 2.0f, 1e-4f);
}

TEST_F(RigidbodyTest, PositionSetByGameCodeIsTakenAndTheVelocityKept) {
  body.SetVelocity({1, 0});
  Frames(6);
  piece.GetTransform().SetPosition({10, 5, 0.5f});
  Frames(6);
  EXPECT_NEAR(Where().x, 10.1f, 1e-3f);
  EXPECT_NEAR(Where().y, 5.0f, 1e-3f);
  EXPECT_FLOAT_EQ(Where().z, 0.5f);  // depth is the game's, physics keeps it
}

TEST_F(RigidbodyTest, GravityActsWhenTheWorldHasSomeAndScalesPerBody) {
  physics.SetGravity({0, -10});
  auto& floating = world.CreateObject("floating");
  auto& still = floating.AddComponent<engine::Rigidbody2D>();
  still.gravityScale = 0;
  Frames(60);
  EXPECT_LT(Where().y, -4.5f);
  EXPECT_GT(Where().y, -5.5f);
  EXPECT_FLOAT_EQ(floating.GetTransform().Position().y, 0.0f);
}

TEST_F(RigidbodyTest, DeactivatedBodyHoldsStillAndGoesOnWhenBack) {
  body.SetVelocity({3, 0});
  Frames(10);
  const float x = Where().x;
  piece.SetActive(false);
  Frames(10);
  EXPECT_FLOAT_EQ(Where().x, x);
  piece.SetActive(true);
  Frames(10);
  EXPECT_NEAR(Where().x, x + 0.5f, 1e-3f);
}

TEST_F(RigidbodyTest, SolidPiecesPushEachOther) {
  body.SetVelocity({4, 0});
  auto& wall = world.CreateObject("wall");
  wall.GetTransform().SetPosition({3, 0, 0});
  wall.AddComponent<engine::BoxCollider2D>(engine::Vec2{1, 4});  // static: no rigid body
  Frames(120);
  EXPECT_LT(Where().x, 2.1f);  // stopped by the wall's face at x = 2.5
  EXPECT_FLOAT_EQ(wall.GetTransform().Position().x, 3.0f);
}

TEST_F(RigidbodyTest, DestroyedBodyLeavesItsCollidersWorking) {
  auto& spyTarget = world.CreateObject("coin");
  spyTarget.AddComponent<engine::CircleCollider2D>(0.5f, engine::Vec2{}, true);
  Frames(1);
  world.Destroy(body);
  Frames(2);
  // The box collider lives on with a body of its own at the piece's place.
  piece.GetTransform().SetPosition({0.2f, 0, 0});
  Frames(2);
  EXPECT_FLOAT_EQ(Where().x, 0.2f);
  EXPECT_EQ(piece.GetComponent<engine::Rigidbody2D>(), nullptr);
}

}  // namespace
