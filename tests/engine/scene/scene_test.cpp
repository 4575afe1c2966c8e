// Scene loads, persistent objects and single-instance registration.
#include <gtest/gtest.h>

#include "engine/platform/log.h"
#include "engine/scene/single_instance.h"
#include "engine/scene/world.h"

namespace {

using engine::DuplicatePolicy;
using engine::World;

// Tests what a world keeps and drops when scenes change, and how components register as the one
// instance of their type. The component registers itself on waking and remembers the answer; each
// policy makes a separate class, so each has a registration of its own. Loads go through scenes
// registered by name, and since destruction and LoadScene take effect at the end of a frame, the
// tests run a frame before they look at the outcome.
template <DuplicatePolicy P>
class Manager : public engine::Component, public engine::SingleInstance<Manager<P>> {
 public:
  bool registered = false;

 protected:
  // The base class depends on the template parameter, so its member is only found through this->.
  void Wake() override { registered = this->RegisterInstance(P); }
};

using KeepFirst = Manager<DuplicatePolicy::KeepFirst>;
using DestroySelf = Manager<DuplicatePolicy::DestroySelf>;
using Replace = Manager<DuplicatePolicy::Replace>;

// Both scenes hold an object named "shared", so one kept from the first scene meets a duplicate
// when the second is loaded.
void RegisterTestScenes() {
  World::RegisterScene("SceneOne", [](World& w) {
    w.CreateObject("one").AddComponent<KeepFirst>();
    w.CreateObject("shared").AddComponent<DestroySelf>();
  });
  World::RegisterScene("SceneTwo", [](World& w) {
    w.CreateObject("two").AddComponent<KeepFirst>();
    w.CreateObject("shared").AddComponent<DestroySelf>();
  });
}

TEST(SceneTest, LoadReplacesTheSceneAtTheEndOfTheFrameAndKeepsPersistentObjects) {
  RegisterTestScenes();
  World world;
  ASSERT_TRUE(world.LoadSceneNow("SceneOne"));
  auto* persistent = world.Find("shared");
  ASSERT_NE(persistent, nullptr);
  // Must come before the load; otherwise this object would go with the first scene, as "one" does.
  world.KeepAcrossLoads(*persistent);
  KeepFirst* first = KeepFirst::Instance();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->Object().Name(), "one");

  world.LoadScene("SceneTwo");
  EXPECT_EQ(world.ActiveSceneName(), "SceneOne");  // not before the frame ends
  EXPECT_NE(world.Find("one"), nullptr);
  world.RunFrame(0.1f);
  EXPECT_EQ(world.ActiveSceneName(), "SceneTwo");
  EXPECT_EQ(world.Find("one"), nullptr);
  // The old manager went with its scene, so the new one registered.
  ASSERT_NE(KeepFirst::Instance(), nullptr);
  EXPECT_EQ(KeepFirst::Instance()->Object().Name(), "two");
  // The persistent copy survived; the new scene's duplicate destroyed itself.
  world.RunFrame(0.1f);
  // The duplicate woke during the load at the end of the previous frame and marked itself for
  // destruction, so it took one more frame to disappear.
  EXPECT_EQ(DestroySelf::Instance(), persistent->GetComponent<DestroySelf>());
  int shared = 0;
  // Counts by name over the whole tree, adding one for each match, because Find would return a
  // single object and hide a leftover duplicate.
  world.VisitTree([&](engine::GameObject& o) { shared += o.Name() == "shared"; });
  EXPECT_EQ(shared, 1);
}

TEST(SceneTest, UnknownSceneIsAClearErrorAndChangesNothing) {
  RegisterTestScenes();
  World world;
  ASSERT_TRUE(world.LoadSceneNow("SceneOne"));
  // Set up before the request, so that the error is caught whether it is logged by the call or by
  // the frame that carries it out.
  engine::log::Capture capture;
  world.LoadScene("Nowhere");
  world.RunFrame(0.1f);
  EXPECT_EQ(world.ActiveSceneName(), "SceneOne");
  EXPECT_TRUE(capture.Contains(engine::log::Level::Error, "\"Nowhere\""));
  // The immediate load reports an unknown name through its return value.
  EXPECT_FALSE(world.LoadSceneNow("Nowhere"));
}

TEST(SingleInstanceTest, PoliciesForASecondCopy) {
  World world;
  auto& a = world.CreateObject("a").AddComponent<KeepFirst>();
  auto& b = world.CreateObject("b").AddComponent<KeepFirst>();
  EXPECT_TRUE(a.registered);
  // The second copy is refused but left alone: its object lives on, unregistered.
  EXPECT_FALSE(b.registered);
  EXPECT_EQ(KeepFirst::Instance(), &a);
  EXPECT_FALSE(b.Object().IsBeingDestroyed());

  auto& c = world.CreateObject("c").AddComponent<DestroySelf>();
  auto& d = world.CreateObject("d").AddComponent<DestroySelf>();
  EXPECT_EQ(DestroySelf::Instance(), &c);
  // Under this policy the second copy is refused and its whole object is marked for destruction,
  // not just the component.
  EXPECT_TRUE(d.Object().IsBeingDestroyed());

  world.CreateObject("e").AddComponent<Replace>();
  auto& f = world.CreateObject("f").AddComponent<Replace>();
  // Here the newest copy takes over the registration from the older one.
  EXPECT_EQ(Replace::Instance(), &f);
}

TEST(SingleInstanceTest, RegistrationOfADestroyedObjectReadsAsNone) {
  World world;
  auto& a = world.CreateObject("a").AddComponent<KeepFirst>();
  EXPECT_EQ(KeepFirst::Instance(), &a);
  world.Destroy(a.Object());
  world.RunFrame(0.1f);
  EXPECT_EQ(KeepFirst::Instance(), nullptr);
}

// The interface registration the lower layers use for the overlay follows
// the same rule: it answers null once its owner is destroyed, and only the
// registered target can clear it.
TEST(SingleInstanceTest, AnInterfaceRegistrationEndsWithItsOwner) {
  // A plain struct with no engine base, so the slot can't learn of its end from the target itself
  // and goes by the owner component given to Set.
  struct Sink {
    int id = 0;
  };
  World world;
  engine::InterfaceSlot<Sink> registration;
  Sink first{1}, second{2};
  EXPECT_EQ(registration.Get(), nullptr);
  auto& owner = world.CreateObject("owner").AddComponent<KeepFirst>();
  registration.Set(first, owner);
  EXPECT_EQ(registration.Get(), &first);
  registration.Clear(second);  // not the registered one: nothing changes
  EXPECT_EQ(registration.Get(), &first);
  world.Destroy(owner.Object());
  world.RunFrame(0.1f);
  // The sink still exists, yet the slot answers null, because the owner's life decides.
  EXPECT_EQ(registration.Get(), nullptr);

  auto& other = world.CreateObject("other").AddComponent<KeepFirst>();
  registration.Set(second, other);
  // The owner is still alive here, so only the matching Clear can have emptied the slot.
  registration.Clear(second);
  EXPECT_EQ(registration.Get(), nullptr);
}

}  // namespace
