// The game status and the scene switches.
#include <gtest/gtest.h>

#include "core/gm_scene.h"
#include "core/gmcore.h"
#include "engine/scene/world.h"

namespace {

using core::GMCORE;
using Status = GMCORE::GameStatus;

class SceneFlowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Two small scenes, each with its switcher; the game state is kept
    // across loads the way the game's scenes keep it.
    auto build = [](engine::World& w) {
      // The builder runs at every load, but the game state outlives the scene. Without this test a
      // second GMCORE would be added on each load; the switcher below is made anew each time.
      if (!GMCORE::Instance()) {
        auto& core = w.CreateObject("GameCore");
        core.AddComponent<GMCORE>();
        w.KeepAcrossLoads(core);
      }
      w.CreateObject("GM_Scene").AddComponent<core::GM_Scene>();
    };
    engine::World::RegisterScene("Menu", build);
    engine::World::RegisterScene("Main", build);
    ASSERT_TRUE(world.LoadSceneNow("Main"));
    world.RunFrame(0.1f);
  }
  engine::World world;
};

// Pausing works from any status tried here, GameOver included. Leaving the pause goes to
// GameInProgress and not to the status before it: a game paused in BeforeGameStart resumes as
// running.
TEST_F(SceneFlowTest, PauseIsAToggleThatResumesIntoPlay) {
  GMCORE& core = *GMCORE::Instance();
  EXPECT_EQ(core.currentStatus, Status::BeforeGameStart);
  core.PauseGame();
  EXPECT_EQ(core.currentStatus, Status::Paused);
  core.PauseGame();
  EXPECT_EQ(core.currentStatus, Status::GameInProgress);
  core.SetStatus(Status::GameOver);
  core.PauseGame();
  EXPECT_EQ(core.currentStatus, Status::Paused);
}

TEST_F(SceneFlowTest, StartSetsTheTypeAtOnceAndLoadsMainAfterSixTenths) {
  // SetUp leaves Main active, so the test moves to Menu first; otherwise the switch to Main could
  // not be seen.
  ASSERT_TRUE(world.LoadSceneNow("Menu"));
  world.RunFrame(0.1f);
  core::GM_Scene::Instance()->startScene();
  EXPECT_EQ(GMCORE::Instance()->currentType, GMCORE::GameType::Main);
  // Five frames of 0.1 make 0.5 seconds, short of the 0.6 delay. The sixth reaches it.
  for (int i = 0; i < 5; ++i) world.RunFrame(0.1f);
  EXPECT_EQ(world.ActiveSceneName(), "Menu");
  world.RunFrame(0.1f);
  EXPECT_EQ(world.ActiveSceneName(), "Main");
}

TEST_F(SceneFlowTest, RestartReloadsTheSameSceneAndMenuStartsBeforeTheGame) {
  // The Ref turns false once its object is gone, which a plain pointer could not show.
  engine::Ref<core::GM_Scene> oldSwitcher(core::GM_Scene::Instance());
  GMCORE::Instance()->cntGoldFree = 3;
  core::GM_Scene::Instance()->restartScene();
  world.RunFrame(0.1f);
  EXPECT_EQ(world.ActiveSceneName(), "Main");
  EXPECT_FALSE(oldSwitcher);                           // a fresh scene
  EXPECT_NE(core::GM_Scene::Instance(), nullptr);
  EXPECT_EQ(GMCORE::Instance()->cntGoldFree, 3);       // the game state lives on

  // GameOver is set first so that the return to BeforeGameStart can be seen. Type and status
  // change inside menuScene itself, while the scene follows in the next frame.
  GMCORE::Instance()->SetStatus(Status::GameOver);
  core::GM_Scene::Instance()->menuScene();
  EXPECT_EQ(GMCORE::Instance()->currentType, GMCORE::GameType::Menu);
  EXPECT_EQ(GMCORE::Instance()->currentStatus, Status::BeforeGameStart);
  world.RunFrame(0.1f);
  EXPECT_EQ(world.ActiveSceneName(), "Menu");
}

}  // namespace
