// World and local values of the transform hierarchy and sibling order.
#include <gtest/gtest.h>

#include "engine/scene/world.h"

namespace {

using engine::Vec3;

// Checks how local and world values are converted through a parent, how children are ordered, and
// how activity follows a change of parent. Positions pass through rotation and scale in floating
// point, so they are compared by component within a small tolerance, while order and activity are
// compared exactly. The expected numbers can be worked out by hand: scale first, then rotate, then
// add the parent's position.
void ExpectNear(Vec3 a, Vec3 b) {
  EXPECT_NEAR(a.x, b.x, 1e-4f);
  EXPECT_NEAR(a.y, b.y, 1e-4f);
  EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST(TransformTest, WorldPositionFollowsParentPositionRotationAndScale) {
  engine::World world;
  auto& parent = world.CreateObject("p");
  parent.GetTransform().SetLocalPosition({10, 5, 0});
  parent.GetTransform().SetLocalRotation(90);
  parent.GetTransform().SetLocalScale({2, 2, 1});
  auto& child = world.CreateObject("c", &parent.GetTransform());
  child.GetTransform().SetLocalPosition({1, 0, 3});
  // (1, 0) is scaled to (2, 0), turned by 90 degrees to (0, 2) and moved by (10, 5), giving (10,
  // 7).
  ExpectNear(child.GetTransform().Position(), {10, 7, 3});

  child.GetTransform().SetPosition({0, 0, 0});
  ExpectNear(child.GetTransform().Position(), {0, 0, 0});
  // The way back: (-10, -5) from the parent, turned by -90 degrees to (-5, 10), then halved to
  // (-2.5, 5).
  ExpectNear(child.GetTransform().LocalPosition(), {-2.5f, 5, 0});
}

TEST(TransformTest, ReparentingKeepsWorldValuesOrLocalValues) {
  engine::World world;
  auto& holder = world.CreateObject("holder");
  holder.GetTransform().SetLocalPosition({3, 4, 0});
  holder.GetTransform().SetLocalScale({-1, 1, 1});
  auto& thing = world.CreateObject("thing");
  thing.GetTransform().SetLocalPosition({1, 1, 0});

  thing.GetTransform().SetParent(&holder.GetTransform(), /*keepWorld=*/true);
  ExpectNear(thing.GetTransform().Position(), {1, 1, 0});
  // The holder mirrors x, so the thing's own x scale must turn negative for the world scale to
  // stay 1.
  EXPECT_NEAR(thing.GetTransform().LossyScale().x, 1, 1e-4f);

  thing.GetTransform().SetParent(nullptr, /*keepWorld=*/true);
  ExpectNear(thing.GetTransform().Position(), {1, 1, 0});

  thing.GetTransform().SetParent(&holder.GetTransform(), /*keepWorld=*/false);
  // The local position (1, 1) is kept and now read through the holder: 3 - 1 = 2 and 4 + 1 = 5.
  ExpectNear(thing.GetTransform().Position(), {2, 5, 0});
  EXPECT_NEAR(thing.GetTransform().LossyScale().x, -1, 1e-4f);
}

TEST(TransformTest, SiblingIndexOrdersChildren) {
  engine::World world;
  auto& parent = world.CreateObject("p");
  auto& a = world.CreateObject("a", &parent.GetTransform());
  auto& b = world.CreateObject("b", &parent.GetTransform());
  auto& c = world.CreateObject("c", &parent.GetTransform());
  EXPECT_EQ(&parent.GetTransform().Child(1).Object(), &b);
  c.GetTransform().SetSiblingIndex(0);
  EXPECT_EQ(&parent.GetTransform().Child(0).Object(), &c);
  // Moving c to the front shifts the others back, giving c, a, b.
  EXPECT_EQ(a.GetTransform().SiblingIndex(), 1u);
  c.GetTransform().SetAsLastSibling();
  EXPECT_EQ(&parent.GetTransform().Child(2).Object(), &c);
}

TEST(TransformTest, ParkingUnderAnInactiveHolderDeactivates) {
  struct Flag : engine::Component {
    int on = 0, off = 0;
    void Activated() override { ++on; }
    void Deactivated() override { ++off; }
  };
  engine::World world;
  auto& pool = world.CreateObject("pool");
  pool.SetActive(false);
  auto& coin = world.CreateObject("coin");
  auto& flag = coin.AddComponent<Flag>();
  coin.GetTransform().SetParent(&pool.GetTransform());
  EXPECT_FALSE(coin.ActiveInHierarchy());
  EXPECT_EQ(flag.off, 1);
  coin.GetTransform().SetParent(nullptr);
  // The first activation came when the component was added to the active coin, the second when the
  // coin left the pool.
  EXPECT_EQ(flag.on, 2);
}

}  // namespace
