// The life-cycle order of components, activation, destruction and clones.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/world.h"

namespace {

using engine::GameObject;
using engine::World;

// Checks the order of component hooks by letting spies append to one shared journal, which the
// tests compare with an expected list or count entries in. Objects are built directly, through a
// registered scene or from a template, and frames are then run one by one so that each hook can be
// tied to a frame. The journal is a function-local static that outlives every test, so the fixture
// clears it first, and tests clear it again midway to look at a single frame.
std::vector<std::string>& Journal() {
  static std::vector<std::string> journal;
  return journal;
}

// Records each call as "<label>.<hook>".
class Spy : public engine::Component {
 public:
  explicit Spy(std::string label) : label_(std::move(label)) {}
  Spy(const Spy&) = default;
  // Adds a copy-constructed spy to the target, so the clone carries over the label and tick count
  // and writes under the same label as its source.
  Component* CloneTo(GameObject& target) const override { return &target.AddComponent<Spy>(*this); }
  std::string label_;
  int ticks = 0;

 protected:
  void Wake() override { Note("wake"); }
  void Activated() override { Note("on"); }
  void Deactivated() override { Note("off"); }
  void FirstFrame() override { Note("first"); }
  void Tick() override {
    ++ticks;
    Note("tick");
  }
  void LateTick() override { Note("late"); }
  void Destroyed() override { Note("gone"); }

 private:
  void Note(const char* hook) { Journal().push_back(label_ + "." + hook); }
};

class LifecycleTest : public ::testing::Test {
 protected:
  void SetUp() override { Journal().clear(); }
  World world;
};

TEST_F(LifecycleTest, SceneObjectsWakeAfterTheBuildAndBeforeAnyFirstFrame) {
  // The builder is only stored here under its name; it runs inside LoadSceneNow below, and hooks
  // are held back until it returns.
  World::RegisterScene("LifecycleA", [](World& w) {
    auto& a = w.CreateObject("a");
    auto& spyA = a.AddComponent<Spy>("a");
    // Fields set after AddComponent are seen by Wake: nothing woke yet.
    spyA.label_ = "A";
    w.CreateObject("b").AddComponent<Spy>("B");
    // Checked inside the builder, after both spies were added, to show that adding a component
    // during a scene build calls no hook yet.
    EXPECT_TRUE(Journal().empty());
  });
  ASSERT_TRUE(world.LoadSceneNow("LifecycleA"));
  // Each component gets its wake and its activation together before the next one wakes, in the
  // order of creation.
  EXPECT_EQ(Journal(), (std::vector<std::string>{"A.wake", "A.on", "B.wake", "B.on"}));
  Journal().clear();
  world.RunFrame(0.1f);
  // Every first frame before any tick; every tick before any late tick.
  EXPECT_EQ(Journal(), (std::vector<std::string>{"A.first", "B.first", "A.tick", "B.tick", "A.late", "B.late"}));
  Journal().clear();
  world.RunFrame(0.1f);
  EXPECT_EQ(Journal(), (std::vector<std::string>{"A.tick", "B.tick", "A.late", "B.late"}));
}

TEST_F(LifecycleTest, ComponentOfInactiveObjectWakesOnFirstActivation) {
  auto& parent = world.CreateObject("parent");
  // The parent is switched off before the child exists, so the child is inactive through its
  // parent alone and its spy has never been active.
  parent.SetActive(false);
  auto& child = world.CreateObject("child", &parent.GetTransform());
  auto& spy = child.AddComponent<Spy>("c");
  world.RunFrame(0.1f);
  EXPECT_TRUE(Journal().empty());
  EXPECT_FALSE(child.ActiveInHierarchy());

  parent.SetActive(true);
  // Activating the parent wakes the child at once, without waiting for a frame.
  EXPECT_EQ(Journal(), (std::vector<std::string>{"c.wake", "c.on"}));
  world.RunFrame(0.1f);
  EXPECT_EQ(spy.ticks, 1);

  parent.SetActive(false);
  world.RunFrame(0.1f);
  EXPECT_EQ(spy.ticks, 1);  // inactive objects get no calls
  parent.SetActive(true);
  // Waking happens once in a component's life, while activation follows every switch: two
  // activations and one deactivation here.
  EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "c.wake"), 1);
  EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "c.on"), 2);
  EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "c.off"), 1);
}

TEST_F(LifecycleTest, ObjectCreatedDuringAFrameStartsInTheNextOne) {
  class Maker : public engine::Component {
   protected:
    void Tick() override {
      // Without this guard every frame would create another object, and the second frame's journal
      // would mix in the hooks of a new spy.
      if (made) return;
      made = true;
      GetWorld().CreateObject("late").AddComponent<Spy>("n");
    }
    bool made = false;
  };
  world.CreateObject("maker").AddComponent<Maker>();
  world.RunFrame(0.1f);
  // Outside a scene build the new component wakes as soon as it is added, even in the middle of a
  // frame; only its first frame and ticks wait for the next frame.
  EXPECT_EQ(Journal(), (std::vector<std::string>{"n.wake", "n.on"}));
  Journal().clear();
  world.RunFrame(0.1f);
  EXPECT_EQ(Journal(), (std::vector<std::string>{"n.first", "n.tick", "n.late"}));
}

TEST_F(LifecycleTest, DestructionTakesEffectAtTheEndOfTheFrameWithChildren) {
  auto& root = world.CreateObject("root");
  root.AddComponent<Spy>("r");
  auto& kid = world.CreateObject("kid", &root.GetTransform());
  kid.AddComponent<Spy>("k");
  // The weak reference turns false once the object is gone, so it can be tested where a plain
  // pointer would dangle.
  engine::Ref<GameObject> kidRef(&kid);
  world.RunFrame(0.1f);
  // Drops the wake and first-frame entries, leaving only what the last frame writes.
  Journal().clear();

  // Only the root is named; the child goes with it because it hangs below it.
  world.Destroy(root);
  EXPECT_TRUE(kidRef);  // still there until the frame ends
  EXPECT_TRUE(root.IsBeingDestroyed());
  world.RunFrame(0.1f);
  EXPECT_FALSE(kidRef);
  EXPECT_EQ(world.ObjectCount(), 0u);
  // The doomed objects still ran this frame, then went children first.
  const std::vector<std::string> tail(Journal().end() - 4, Journal().end());
  // Each object is deactivated and then destroyed before the next one is handled, so the child is
  // fully gone before its parent starts to go.
  EXPECT_EQ(tail, (std::vector<std::string>{"k.off", "k.gone", "r.off", "r.gone"}));
}

TEST_F(LifecycleTest, DestroyingAComponentLeavesItsObject) {
  auto& o = world.CreateObject("o");
  auto& spy = o.AddComponent<Spy>("s");
  engine::Ref<Spy> ref(&spy);
  world.Destroy(spy);
  // Removal waits for the end of a frame, so one has to run before the reference and the lookup
  // can be checked.
  world.RunFrame(0.1f);
  EXPECT_FALSE(ref);
  EXPECT_EQ(o.GetComponent<Spy>(), nullptr);
  EXPECT_EQ(world.ObjectCount(), 1u);
}

TEST_F(LifecycleTest, TemplateCopiesWakeWhenCompleteAndCloneCopiesComponents) {
  engine::Template recipe("Crate", [](GameObject& root) {
    root.SetTag("Box");
    auto& spy = root.AddComponent<Spy>("x");
    spy.label_ = "crate";  // set after AddComponent: seen in Wake
    root.GetWorld().CreateObject("lid", &root.GetTransform());
  });
  std::vector<GameObject*> copies;
  for (int i = 0; i < 3; ++i) copies.push_back(&world.Instantiate(recipe, engine::Vec3{float(i), 0, 0}, 0));
  // Entries under "crate" rather than "x" show that the copies woke only after the recipe had
  // finished, including the label change.
  EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "crate.wake"), 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(copies[i]->Name(), "Crate");
    EXPECT_EQ(copies[i]->GetTransform().Position().x, float(i));
    EXPECT_EQ(copies[i]->GetTransform().ChildCount(), 1u);
  }
  // All three copies carry the tag, and the search returns the one made first.
  EXPECT_EQ(world.FindWithTag("Box"), copies[0]);

  GameObject& clone = world.Clone(*copies[2]);
  ASSERT_NE(clone.GetComponent<Spy>(), nullptr);
  // The clone must own a spy of its own, not share the one of its source.
  EXPECT_NE(clone.GetComponent<Spy>(), copies[2]->GetComponent<Spy>());
  // Children are cloned along with the object, so the lid is there without the recipe being run
  // again.
  EXPECT_EQ(clone.GetTransform().Child(0).Object().Name(), "lid");
  EXPECT_EQ(clone.Tag(), "Box");
}

TEST_F(LifecycleTest, FindWithTagSkipsInactiveObjects) {
  auto& a = world.CreateObject("a");
  a.SetTag("Player");
  // The inactive object was created first, so a search that ignored activity would return it
  // instead of b.
  a.SetActive(false);
  auto& b = world.CreateObject("b");
  b.SetTag("Player");
  EXPECT_EQ(world.FindWithTag("Player"), &b);
  EXPECT_EQ(world.FindWithTag("Nobody"), nullptr);
}

}  // namespace
