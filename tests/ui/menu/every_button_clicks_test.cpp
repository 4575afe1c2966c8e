// Every button a player can press, in every scene of the game, has the click
// sound and pulse (ButtonClick), panels that start hidden included.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/animator_system.h"
#include "engine/physics/physics_system.h"
#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "scenes/scenes.h"
#include "ui/menu/button_click.h"
#include "ui/menu/menu_fixture.h"

namespace {

class EveryButtonTest : public menu_test::SceneFixture {};

TEST_F(EveryButtonTest, EveryButtonOfEverySceneClicks) {
  for (const char* scene : {"Menu", "Main", "Menu_Characters"}) {
    ASSERT_TRUE(world->LoadSceneNow(scene)) << scene;
    Frames(2);  // buttons made on the first frame (the shop's) are there too
    std::vector<engine::ui::Button*> buttons;
    world->VisitTree([&](engine::GameObject& o) {
      if (auto* b = o.GetComponent<engine::ui::Button>()) buttons.push_back(b);
    }, /*onlyActive=*/false);
    EXPECT_FALSE(buttons.empty()) << scene;
    for (engine::ui::Button* b : buttons) {
      // The tutorial's hinted half is the playfield taken as a strike, which
      // sounds as a hit, not as a button.
      if (b->Object().Name() == "TutorialTap") continue;
      EXPECT_NE(b->Object().GetComponent<menu::ButtonClick>(), nullptr) << scene << ": " << b->Object().Name();
    }
  }
}

}  // namespace
