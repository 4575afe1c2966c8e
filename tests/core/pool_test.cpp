// The object pool of short-lived effects.
#include "core_fixture.h"
#include "core/pool_identify.h"

namespace {

// The static gives the template one address for the whole program. The registry looks pools up by
// that address (pools.at(&Spark())), so a template built anew on each call would not find the pool
// of the one before.
const engine::Template& Spark() {
  static const engine::Template t("Spark", [](engine::GameObject&) {});
  return t;
}

// gtest builds a new fixture for each test, so no world, pool or copy number carries over from one
// test to the next.
class PoolTest : public ::testing::Test {
 protected:
  engine::World world;
};

TEST_F(PoolTest, FirstSpawnMakesThePoolItsHolderAndCopyZero) {
  engine::GameObject& a = core::SmartPool::Spawn(Spark(), {1, 2, 0}, 0);
  EXPECT_EQ(a.Name(), "Spark_00");
  EXPECT_NE(world.Find("Spark_pool"), nullptr);
  EXPECT_NE(world.Find("SmartPool"), nullptr);
  EXPECT_EQ(a.GetTransform().Parent(), &world.Find("Spark_pool")->GetTransform());
  EXPECT_EQ(a.GetTransform().Position(), (engine::Vec3{1, 2, 0}));
  ASSERT_NE(a.GetComponent<core::PoolIdentify>(), nullptr);
}

TEST_F(PoolTest, CopiesAreNumberedWithAtLeastTwoDigits) {
  std::vector<engine::GameObject*> out;
  // No copy is given back inside the loop, so each call has to make a new one and the numbers run
  // from 0 to 10.
  for (int i = 0; i < 11; ++i) out.push_back(&core::SmartPool::Spawn(Spark(), {}, 0));
  EXPECT_EQ(out[9]->Name(), "Spark_09");
  EXPECT_EQ(out[10]->Name(), "Spark_10");
}

TEST_F(PoolTest, DespawnedCopiesAreReusedLastInFirstOut) {
  auto& a = core::SmartPool::Spawn(Spark(), {}, 0);
  auto& b = core::SmartPool::Spawn(Spark(), {}, 0);
  core::SmartPool::Despawn(&a);
  core::SmartPool::Despawn(&b);
  EXPECT_FALSE(a.ActiveSelf());
  // b was parked last, so it comes out first. The new position has to be applied to a reused copy
  // as well, which the last check reads back from b.
  EXPECT_EQ(&core::SmartPool::Spawn(Spark(), {3, 0, 0}, 0), &b);
  EXPECT_EQ(&core::SmartPool::Spawn(Spark(), {}, 0), &a);
  EXPECT_TRUE(a.ActiveSelf());
  EXPECT_EQ(b.GetTransform().Position().x, 3);
}

TEST_F(PoolTest, ForeignObjectIsOnlyDeactivatedAndNullIsIgnored) {
  auto& stray = world.CreateObject("stray");
  // The stray never came from Spawn, so it has no holder to go back to and its parent stays null.
  core::SmartPool::Despawn(&stray);
  EXPECT_FALSE(stray.ActiveSelf());
  EXPECT_EQ(stray.GetTransform().Parent(), nullptr);
  core::SmartPool::Despawn(nullptr);
}

TEST_F(PoolTest, ParkedCopyDestroyedWhileParkedIsSkipped) {
  auto& a = core::SmartPool::Spawn(Spark(), {}, 0);
  core::SmartPool::Despawn(&a);
  world.Destroy(a);
  world.RunFrame(0.1f);
  auto& b = core::SmartPool::Spawn(Spark(), {}, 0);
  // The number goes on from 00 to 01: a new copy was made, and the destroyed one neither came back
  // nor gave its number free.
  EXPECT_EQ(b.Name(), "Spark_01");
}

TEST_F(PoolTest, PreloadParksCopiesAndReturnOperations) {
  core::SmartPool::Preload(Spark(), 5);
  auto& pool = *core::SmartPool::Instance().pools.at(&Spark());
  EXPECT_EQ(pool.inactive.size(), 5u);
  auto& holder = *world.Find("Spark_pool");
  for (auto* child : holder.GetTransform().Children()) EXPECT_FALSE(child->Object().ActiveSelf());

  // Two of the five parked copies go out, leaving three; ReturnPool has to bring both back to make
  // five again.
  core::SmartPool::Spawn(Spark(), {}, 0);
  core::SmartPool::Spawn(Spark(), {}, 0);
  core::SmartPool::ReturnPool(Spark());
  EXPECT_EQ(pool.inactive.size(), 5u);
  EXPECT_TRUE(pool.CheckPoolExist());

  // The reference pool must not be used from here on, as its entry leaves the registry.
  core::SmartPool::DestroyPool(Spark());
  world.RunFrame(0.1f);
  EXPECT_EQ(world.Find("Spark_pool"), nullptr);
  EXPECT_FALSE(core::SmartPool::Instance().pools.contains(&Spark()));
}

TEST_F(PoolTest, ObjectPoolReturnsItsCopyAfterItsTime) {
  static const engine::Template timed("Timed", [](engine::GameObject& root) {
    root.AddComponent<core::ObjectPool>().time = 0.3f;
  });
  auto& a = core::SmartPool::Spawn(timed, {}, 0);
  a.GetComponent<core::ObjectPool>()->DestroySelf();
  // Two frames make 0.2 of the 0.3 seconds. The sum of three float steps may fall just short of
  // 0.3, so two more frames run before the copy is expected to be parked.
  for (int i = 0; i < 2; ++i) world.RunFrame(0.1f);
  EXPECT_TRUE(a.ActiveSelf());
  world.RunFrame(0.1f);
  world.RunFrame(0.1f);
  EXPECT_FALSE(a.ActiveSelf());
  EXPECT_EQ(core::SmartPool::Instance().pools.at(&timed)->inactive.size(), 1u);
}

TEST_F(PoolTest, ASceneLoadStartsWithEmptyPools) {
  engine::World::RegisterScene("PoolScene", [](engine::World&) {});
  core::SmartPool::Spawn(Spark(), {}, 0);
  ASSERT_TRUE(world.LoadSceneNow("PoolScene"));
  EXPECT_EQ(world.Find("SmartPool"), nullptr);
  // The number starts at 00 again, because the pool that counted the first copy went with its
  // scene.
  EXPECT_EQ(core::SmartPool::Spawn(Spark(), {}, 0).Name(), "Spark_00");
}

// The registry is a single instance: the same one while it lives, a fresh
// one with empty pools once its object is going with the scene.
TEST_F(PoolTest, TheRegistryIsOneUntilItsObjectGoesThenAFreshOne) {
  core::SmartPool& first = core::SmartPool::Instance();
  EXPECT_EQ(&core::SmartPool::Instance(), &first);
  core::SmartPool::Spawn(Spark(), {}, 0);
  world.Destroy(first.Object());
  core::SmartPool& fresh = core::SmartPool::Instance();  // the old one is being destroyed
  EXPECT_NE(&fresh, &first);
  EXPECT_TRUE(fresh.pools.empty());
  // This frame lets the old registry finish going. Its end must not unset the instance that has
  // already replaced it.
  world.RunFrame(0.1f);
  EXPECT_EQ(&core::SmartPool::Instance(), &fresh);
}

}  // namespace
