// Escape and Back are offered to the interface's handlers front-most first,
// until one uses the press; hidden handlers are skipped; with none that uses
// it nothing happens.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/input.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/ui/back_handler.h"
#include "engine/ui/ui_system.h"

namespace {

using engine::GameObject;

class BackKeyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::input::Reset();
    engine::ui::AddInterfaceSystems(world);
  }
  void TearDown() override { engine::input::Reset(); }

  // A handler on a new object under `parent` that records its name and uses
  // the press when `uses` says so.
  GameObject& Handler(const char* name, GameObject* parent, const bool& uses) {
    GameObject& o = world.CreateObject(name, parent ? &parent->GetTransform() : nullptr);
    o.AddComponent<engine::ui::BackHandler>([this, name, &uses] {
      asked.emplace_back(name);
      return uses;
    });
    return o;
  }
  void Press(engine::input::Key key) {
    engine::input::InjectKey(key);
    world.RunFrame(1.0f / 60);
  }

  engine::World world;
  std::vector<std::string> asked;
};

TEST_F(BackKeyTest, TheFrontMostHandlerIsAskedFirstAndTheFirstThatUsesThePressEndsIt) {
  const bool no = false, yes = true;
  bool panelUses = true;
  GameObject& hud = Handler("hud", nullptr, yes);         // an early root: behind everything
  GameObject& panel = Handler("panel", &hud, panelUses);  // a child: in front of its parent
  Handler("dialogRoot", nullptr, no);                     // a later root: in front of the first
  GameObject& hidden = Handler("hidden", nullptr, yes);   // the front-most, but hidden
  hidden.SetActive(false);
  world.RunFrame(1.0f / 60);

  const struct {
    engine::input::Key key;
    bool panelUses;
    std::vector<std::string> asked;
  } cases[] = {
      {engine::input::Key::Escape, true, {"dialogRoot", "panel"}},
      {engine::input::Key::Back, true, {"dialogRoot", "panel"}},
      {engine::input::Key::Escape, false, {"dialogRoot", "panel", "hud"}},  // passed on to the one behind
  };
  for (const auto& c : cases) {
    asked.clear();
    panelUses = c.panelUses;
    Press(c.key);
    EXPECT_EQ(asked, c.asked);
  }
  // A hidden parent hides its handlers too.
  asked.clear();
  panelUses = false;
  hud.SetActive(false);
  Press(engine::input::Key::Escape);
  EXPECT_EQ(asked, std::vector<std::string>{"dialogRoot"});
  (void)panel;
}

TEST_F(BackKeyTest, BothKeysInOneFrameAreOnePressAndOtherKeysAndFramesAskNothing) {
  const bool yes = true;
  Handler("panel", nullptr, yes);
  world.RunFrame(1.0f / 60);
  engine::input::InjectKey(engine::input::Key::Escape);
  engine::input::InjectKey(engine::input::Key::Back);
  world.RunFrame(1.0f / 60);
  EXPECT_EQ(asked.size(), 1u);
  world.RunFrame(1.0f / 60);
  Press(engine::input::Key::A);
  EXPECT_EQ(asked.size(), 1u);
}

TEST_F(BackKeyTest, WithNoHandlerThatUsesItAPressChangesNothing) {
  const bool no = false;
  Handler("panel", nullptr, no);
  world.RunFrame(1.0f / 60);
  EXPECT_FALSE(engine::ui::BackHandler::Offer(world));
  engine::World empty;
  EXPECT_FALSE(engine::ui::BackHandler::Offer(empty));
}

}  // namespace
