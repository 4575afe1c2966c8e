// The burst particle system: one burst of `count`, motion under gravity,
// lifetime, size and colour over life, mirroring, and reuse without growth.
#include <gtest/gtest.h>

#include "engine/render/particle_renderer.h"
#include "support/alloc_counter.h"
#include "engine/scene/time.h"
#include "engine/scene/world.h"

namespace {

TEST(ParticleBurst, EmitsCountParticlesThatFallFadeAndDieAfterTheirLifetime) {
  engine::World world;
  auto& object = world.CreateObject("burst");
  object.GetTransform().SetLocalPosition({3, 4, 0});
  auto& burst = object.AddComponent<engine::ParticleRenderer>();
  burst.playOnActivate = false;
  burst.count = 7;
  burst.speedMin = burst.speedMax = 2;
  burst.directionDegrees = 0;
  burst.spreadDegrees = 0;
  burst.gravity = 10;
  burst.lifetime = 0.5f;
  burst.lifetimeJitter = 0;
  burst.startSize = 1;
  burst.endSize = 0;
  burst.startColor = {1, 1, 1, 1};
  burst.endColor = {1, 0, 0, 0};
  EXPECT_FALSE(burst.IsPlaying());

  burst.Play();
  EXPECT_EQ(burst.AliveCount(), 7);
  for (const auto& p : burst.Particles()) EXPECT_EQ(p.position, (engine::Vec3{3, 4, 0}));
  for (int i = 0; i < 25; ++i) world.RunFrame(0.01f);  // 0.25 s: half the life
  const auto& p = burst.Particles().front();
  EXPECT_NEAR(p.position.x, 3 + 2 * 0.25f, 1e-3);  // straight right at speed 2
  EXPECT_LT(p.position.y, 4);                      // and falling
  EXPECT_NEAR(burst.SizeOf(p), 0.5f, 0.03f);
  EXPECT_NEAR(burst.ColorOf(p).a, 0.5f, 0.03f);
  EXPECT_NEAR(burst.ColorOf(p).g, 0.5f, 0.03f);
  for (int i = 0; i < 26; ++i) world.RunFrame(0.01f);
  EXPECT_FALSE(burst.IsPlaying());
}

TEST(ParticleBurst, AMirroredObjectMirrorsTheDirectionAndPlaysOnActivation) {
  engine::World world;
  auto& object = world.CreateObject("burst");
  object.GetTransform().SetLocalScale({-1, 1, 1});
  object.SetActive(false);
  auto& burst = object.AddComponent<engine::ParticleRenderer>();
  burst.count = 3;
  burst.directionDegrees = 0;
  burst.spreadDegrees = 0;
  object.SetActive(true);  // playOnActivate: at the next every-frame step
  EXPECT_TRUE(burst.IsPlaying());
  EXPECT_EQ(burst.AliveCount(), 0);
  world.RunFrame(0.01f);
  ASSERT_EQ(burst.AliveCount(), 3);
  for (const auto& p : burst.Particles()) EXPECT_LT(p.velocity.x, 0);
}

TEST(ParticleBurst, ReplayingRestartsWithoutGrowingAndCopiesStartEmpty) {
  engine::World world;
  auto& object = world.CreateObject("burst");
  auto& burst = object.AddComponent<engine::ParticleRenderer>();
  burst.count = 5;  // set after AddComponent, still used by the activation burst
  world.RunFrame(0.01f);
  ASSERT_EQ(burst.AliveCount(), 5);
  const auto* storage = burst.Particles().data();
  world.RunFrame(0.1f);
  burst.Play();
  EXPECT_EQ(burst.AliveCount(), 5);
  EXPECT_EQ(burst.Particles().data(), storage);
  for (const auto& p : burst.Particles()) EXPECT_FLOAT_EQ(p.age, 0);

  auto& copy = world.Clone(object);
  auto* cloned = copy.GetComponent<engine::ParticleRenderer>();
  ASSERT_NE(cloned, nullptr);
  EXPECT_EQ(cloned->count, 5);
  EXPECT_EQ(cloned->GetMaterial(), burst.GetMaterial());
  // A pooled copy's first burst in play allocates nothing: its room was
  // made when it was copied.
  EXPECT_EQ(cloned->AliveCount(), 0);
  testing_support::AllocationScope firstBurst;
  cloned->Play();
  EXPECT_EQ(firstBurst.Count(), 0u);
  EXPECT_EQ(cloned->AliveCount(), 5);
}

}  // namespace
