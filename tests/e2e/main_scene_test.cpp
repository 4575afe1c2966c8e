// The gameplay scene "Main" as the game registers and builds it: every part
// the builder wires to another is found in the running scene and is the one
// it must be (the attack bar widget shows the boxer's bar, the HUD is the
// boxer's and the coins' display, the camera follows the boxer, the column's
// spares are made and parked).
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "ads/ads_managers.h"
#include "ads/gift_sink.h"
#include "core/bar_script.h"
#include "core/camera_control.h"
#include "core/camera_follow.h"
#include "core/coin.h"
#include "core/gmcore.h"
#include "core/object_manager.h"
#include "core/player.h"
#include "core/run_report.h"
#include "data/player_messages.h"
#include "engine/anim/animator.h"
#include "engine/anim/animator_system.h"
#include "engine/platform/files.h"
#include "engine/scene/game_object.h"
#include "engine/input/input.h"
#include "engine/physics/physics_system.h"
#include "engine/random.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/render/sprite_renderer.h"
#include "engine/platform/settings_store.h"
#include "engine/tween/tween_system.h"
#include "engine/ui/image.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/label.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_system.h"
#include "engine/scene/world.h"
#include "scenes/scenes.h"
#include "ui/common/game_master_ui.h"
#include "ui/hud/gmui.h"
#include "support/readable_captions.h"
#include "support/temp_data_dir.h"
#include "ui/hud/gm_tutorial.h"

namespace {

namespace fs = std::filesystem;

class MainScene : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = data_.emplace("ko_main_scene_").Path();
    engine::input::Reset();
    engine::random::Seed(11);
    scenes::RegisterGameScenes();  // what the game binary registers
    engine::ui::AddInterfaceSystems(world_);
    world_.AddSystem<engine::PhysicsSystem>();
    world_.AddSystem<engine::AnimatorSystem>();
    world_.AddSystem<engine::TweenSystem>();
    ASSERT_TRUE(world_.LoadSceneNow("Main"));
    world_.RunFrame(kStep);
  }
  void TearDown() override {
    engine::input::Reset();
    data_.reset();
  }

  template <class T>
  T* On(const char* objectName) {
    engine::GameObject* object = world_.Find(objectName);
    return object ? object->GetComponent<T>() : nullptr;
  }

  void Tap(bool left) {
    const float w = static_cast<float>(engine::screen::Width()), h = static_cast<float>(engine::screen::Height());
    engine::input::InjectTap({left ? w * 0.2f : w * 0.8f, h * 0.7f});
    world_.RunFrame(kStep);
  }

  static constexpr float kStep = 1.0f / 60;
  std::optional<testing_support::TempDataDir> data_;  // the data folder, for the test's length
  fs::path dir_;
  engine::World world_;
};

TEST_F(MainScene, TheHudIsTheDisplayOfTheBoxerTheCoinsAndTheReport) {
  engine::GameObject* boxerObject = world_.FindWithTag("Player");
  ASSERT_NE(boxerObject, nullptr);
  auto* boxer = boxerObject->GetComponent<core::Player>();
  auto* hud = On<hud::GMUI>("Canvas");
  auto* column = On<core::ObjectManager>("ObjectManager");
  auto* report = On<core::RunReport>("RunReport");
  ASSERT_NE(boxer, nullptr);
  ASSERT_NE(hud, nullptr);
  ASSERT_NE(column, nullptr);
  ASSERT_NE(report, nullptr);
  const core::RunDisplay* display = hud;
  EXPECT_EQ(boxer->display, display);
  EXPECT_EQ(column->display, display);
  EXPECT_EQ(report->display, display);
  ASSERT_FALSE(column->listPoolCoin.empty());
  for (engine::GameObject* spare : column->listPoolCoin) EXPECT_EQ(spare->GetComponent<core::Coin>()->display, display);

  // Strikes score on the HUD through the boxer's display.
  for (int i = 0; i < 3; ++i) Tap(i % 2 == 0);
  EXPECT_EQ(boxer->countAttack, 3);
  EXPECT_EQ(hud->score, 3);
}

// Every part the HUD drives is the object of its name, inside the panel it
// belongs to (or on the top row), and the panels wait hidden.
TEST_F(MainScene, EveryPartOfTheHudIsWiredToItsObjectInsideItsPanel) {
  auto* hud = On<hud::GMUI>("Canvas");
  ASSERT_NE(hud, nullptr);
  const auto of = [](const auto* part) -> engine::GameObject* { return part ? &part->Object() : nullptr; };
  const struct Part {
    const char* field;
    engine::GameObject* object;
    const char* name;
    engine::GameObject* panel;  // the panel it lies in; null for the top row
  } parts[] = {
      {"scoreText", of(hud->scoreText), "Score", nullptr},
      {"textLevel", of(hud->textLevel), "Level", nullptr},
      {"btnPause", of(hud->btnPause), "Pause", nullptr},
      {"panPause", hud->panPause, "PanPause", hud->panPause},
      {"btnClosePause", of(hud->btnClosePause), "Resume", hud->panPause},
      {"btnMenu", of(hud->btnMenu), "Menu", hud->panPause},
      {"panCounter", hud->panCounter, "PanCounter", hud->panCounter},
      {"panContinues", hud->panContinues, "PanContinues", hud->panContinues},
      {"textContinues", of(hud->textContinues), "Countdown", hud->panContinues},
      {"btnContinues", of(hud->btnContinues), "Continue", hud->panContinues},
      {"btnGiveUp", of(hud->btnGiveUp), "GiveUp", hud->panContinues},
      {"gameoverObj", hud->gameoverObj, "GameOver", hud->gameoverObj},
      {"imageRank", of(hud->imageRank), "Rank", hud->gameoverObj},
      {"textScoreOver", of(hud->textScoreOver), "ScoreValue", hud->gameoverObj},
      {"textHighOver", of(hud->textHighOver), "BestValue", hud->gameoverObj},
      {"newBest", hud->newBest, "NewBest", hud->gameoverObj},
      {"textEarn", of(hud->textEarn), "Earned", hud->gameoverObj},
      {"btnGetFree", of(hud->btnGetFree), "GetFree", hud->gameoverObj},
      {"btnRetry", of(hud->btnRetry), "Retry", hud->gameoverObj},
      {"btnMenuGO", of(hud->btnMenuGO), "MenuGO", hud->gameoverObj},
  };
  const engine::Transform* canvas = &hud->Object().GetTransform();
  for (const Part& part : parts) {
    SCOPED_TRACE(part.field);
    ASSERT_NE(part.object, nullptr);
    EXPECT_EQ(part.object->Name(), part.name);
    const engine::Transform* holder = nullptr;  // the canvas's child it lies in
    for (const engine::Transform* t = &part.object->GetTransform(); t; t = t->Parent())
      if (t->Parent() == canvas) holder = t;
    ASSERT_NE(holder, nullptr) << "not on the HUD's canvas";
    if (part.panel) {
      EXPECT_EQ(&holder->Object(), part.panel);
    } else {
      for (engine::GameObject* panel : {hud->panPause, hud->panCounter, hud->panContinues, hud->gameoverObj})
        EXPECT_NE(&holder->Object(), panel) << "on the top row, not in a panel";
    }
  }
  for (engine::GameObject* panel : {hud->panPause, hud->panCounter, hud->panContinues, hud->gameoverObj}) {
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->ActiveSelf()) << panel->Name() << " waits hidden";
  }
  for (std::size_t i = 0; i < hud->spriteRank.size(); ++i) EXPECT_NE(hud->spriteRank[i], nullptr) << "rank " << i;
}

TEST_F(MainScene, TheAttackBarWidgetShowsTheBoxersBarAsItDrains) {
  auto* boxer = world_.FindWithTag("Player")->GetComponent<core::Player>();
  auto* widget = On<core::BarScript>("AttackBar");
  ASSERT_NE(widget, nullptr);
  EXPECT_EQ(boxer->barAttack.bar, widget);
  EXPECT_FLOAT_EQ(widget->MaxValue(), boxer->maxBar);

  Tap(true);
  for (int frame = 0; frame < 45; ++frame) world_.RunFrame(kStep);
  ASSERT_EQ(boxer->currentStatus, core::Player::Status::PLAY);
  ASSERT_LT(boxer->currentBar, boxer->maxBar);  // it drained
  EXPECT_FLOAT_EQ(widget->currentValue, boxer->currentBar);
  EXPECT_FLOAT_EQ(widget->fillAmount, boxer->currentBar / boxer->maxBar);
}

TEST_F(MainScene, TheCameraFollowsTheBoxerAndTheColumnIsBuiltWithItsSpares) {
  auto* boxer = world_.FindWithTag("Player")->GetComponent<core::Player>();
  auto* camera = On<core::CameraFollow>("Main Camera");
  ASSERT_NE(camera, nullptr);
  EXPECT_EQ(camera->target, &boxer->GetTransform());

  auto* column = On<core::ObjectManager>("ObjectManager");
  ASSERT_NE(column->TheObject, nullptr);
  EXPECT_EQ(boxer->animInfo, &column->TheObject->posHit);
  const auto slots = static_cast<std::size_t>(column->TheObject->numberObject);
  EXPECT_EQ(column->listObj.size(), slots);
  EXPECT_EQ(column->listPoolWeapon.size() + column->listWeapon.size(), slots);
  EXPECT_EQ(column->listPoolCoin.size() + column->ListCoin.size(), 20u);
  ASSERT_NE(column->transPool, nullptr);
  for (engine::GameObject* spare : column->listPoolWeapon) {
    EXPECT_EQ(spare->GetTransform().Parent(), column->transPool);
    EXPECT_FALSE(spare->ActiveSelf());
  }
  ASSERT_NE(column->cmr, nullptr);
  ASSERT_NE(column->shadow, nullptr);
  EXPECT_EQ(column->cmr->target, &column->shadow->GetTransform());

  // The camera stays over the boxer on either side of the column.
  Tap(false);
  for (int frame = 0; frame < 3; ++frame) world_.RunFrame(kStep);
  EXPECT_FLOAT_EQ(camera->GetTransform().Position().x, boxer->GetTransform().Position().x);
  EXPECT_GT(boxer->GetTransform().Position().x, 0);
}

TEST_F(MainScene, TheBarOnScreenFollowsTheDrainingBarInFillAndColour) {
  auto* boxer = world_.FindWithTag("Player")->GetComponent<core::Player>();
  auto* widget = On<core::BarScript>("AttackBar");
  ASSERT_NE(widget, nullptr);
  ASSERT_NE(widget->content, nullptr);
  Tap(true);
  // What the player sees: the shown fill eases to the value within a few
  // frames and the colour turns from full to low once the bar is at 30 % or less.
  bool sawFull = false, sawLow = false;
  for (int frame = 0; frame < 60 * 20 && boxer->currentStatus == core::Player::Status::PLAY; ++frame) {
    world_.RunFrame(kStep);
    if (frame < 30) continue;  // the first easing
    const float value = boxer->currentBar / boxer->maxBar;
    EXPECT_NEAR(widget->content->fillAmount, value, 0.05f) << "frame " << frame;
    const engine::Color shown = widget->content->color;
    const engine::Color expected = value > 0.3f + 0.01f ? widget->fullColor : widget->lowColor;
    if (value > 0.29f && value < 0.31f) continue;  // the switch itself
    EXPECT_EQ(shown, expected) << "frame " << frame << " at " << value;
    sawFull |= shown == widget->fullColor;
    sawLow |= shown == widget->lowColor;
  }
  EXPECT_TRUE(sawFull);
  EXPECT_TRUE(sawLow);
  EXPECT_LT(widget->content->fillAmount, 0.05f);  // the run ended on an empty bar, and it shows
}

TEST_F(MainScene, TheBackgroundsHeightIsAdjustedToTheShadowWhereTheColumnPlacedIt) {
  // The adjustment measures the shadow where the column put it. With a view
  // at least as tall as the reference's on every screen, the ground is in
  // view and the background stays where it was built.
  for (const auto& [w, h] : {std::pair{720, 1280}, std::pair{1080, 2340}, std::pair{1536, 2048}, std::pair{480, 800}}) {
    engine::screen::SetSize(w, h);
    ASSERT_TRUE(world_.LoadSceneNow("Main"));
    world_.RunFrame(kStep);
    auto* column = On<core::ObjectManager>("ObjectManager");
    auto* control = On<core::CameraControl>("Background");
    ASSERT_NE(control, nullptr);
    ASSERT_EQ(control, column->cmr);
    const float shadowY = column->shadow->GetTransform().Position().y;
    EXPECT_FLOAT_EQ(shadowY, column->basePos - column->TheObject->posShadow);
    const engine::Vec3 start = control->startPoint;
    const float d = std::fabs(shadowY - start.y);
    const float size = engine::Camera::Main()->OrthographicSize();
    float expected = start.y;
    if (d + control->offSet >= std::fabs(start.y - size))
      expected = start.y + (size - (d + control->offSet)) * (start.y > shadowY ? 1.0f : -1.0f);
    EXPECT_FLOAT_EQ(control->GetTransform().Position().y, expected) << w << "x" << h;
    EXPECT_FLOAT_EQ(expected, start.y) << w << "x" << h;
  }
  engine::screen::SetSize(720, 1280);
}

// The bounding box, in canvas units, of an element and every active element under it.
engine::ui::Rect Extent(engine::GameObject& object) {
  engine::ui::Rect r = engine::ui::RectOf(object).CanvasRect();
  for (engine::Transform* child : object.GetTransform().Children()) {
    if (!child->Object().ActiveSelf() || !child->Object().GetComponent<engine::ui::RectTransform>()) continue;
    const engine::ui::Rect c = Extent(child->Object());
    const float x0 = std::min(r.x, c.x), y0 = std::min(r.y, c.y);
    const float x1 = std::max(r.x + r.width, c.x + c.width), y1 = std::max(r.y + r.height, c.y + c.height);
    r = {x0, y0, x1 - x0, y1 - y0};
  }
  return r;
}

bool Overlap(const engine::ui::Rect& a, const engine::ui::Rect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

TEST_F(MainScene, TheTopOfTheHudKeepsBadgeFiveDigitsPauseAndBarApartOnEveryScreen) {
  struct Screen {
    int w, h;
  };
  for (const Screen sc : {Screen{720, 1280}, Screen{1080, 2340}, Screen{1536, 2048}}) {
    engine::screen::SetSize(sc.w, sc.h);
    ASSERT_TRUE(world_.LoadSceneNow("Main"));
    world_.RunFrame(kStep);
    auto* hud = On<hud::GMUI>("Canvas");
    hud->AddScore(99999 - hud->score);
    for (int frame = 0; frame < 20; ++frame) world_.RunFrame(kStep);  // the score's bounce settles
    On<engine::ui::Canvas>("Canvas")->Layout();
    engine::ui::Label* score = hud->scoreText;
    const engine::ui::Rect box = engine::ui::RectOf(score->Object()).CanvasRect();
    const float width = score->PreferredWidth();
    ASSERT_GT(width, box.height * 2);  // five digit pictures, side by side
    const engine::ui::Rect digits{box.x + (box.width - width) / 2, box.y, width, box.height};
    const engine::ui::Rect badge = Extent(*world_.Find("LevelBadge"));
    const engine::ui::Rect pause = Extent(hud->btnPause->Object());
    const engine::ui::Rect bar = Extent(*world_.Find("AttackBar"));
    const std::pair<const char*, engine::ui::Rect> parts[] = {
        {"badge", badge}, {"score", digits}, {"pause", pause}, {"bar", bar}};
    for (std::size_t a = 0; a < 4; ++a)
      for (std::size_t b = a + 1; b < 4; ++b)
        EXPECT_FALSE(Overlap(parts[a].second, parts[b].second))
            << parts[a].first << " and " << parts[b].first << " on " << sc.w << "x" << sc.h;
    // All of it on the screen.
    const engine::Vec2 canvas = On<engine::ui::Canvas>("Canvas")->Size();
    for (const auto& [name, r] : parts) {
      EXPECT_GE(r.x, 0) << name;
      EXPECT_LE(r.x + r.width, canvas.x) << name;
      EXPECT_LE(r.y + r.height, canvas.y) << name;
    }
  }
  engine::screen::SetSize(720, 1280);
}

// The canvas rectangle of everything `object` draws in the world: the union
// of its and its children's active sprites, through the main camera.
engine::ui::Rect DrawnRect(engine::GameObject& object, const engine::ui::Canvas& canvas) {
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
  const engine::Camera* camera = engine::Camera::Main();
  std::function<void(engine::GameObject&)> visit = [&](engine::GameObject& o) {
    if (!o.ActiveInHierarchy()) return;
    if (const auto* sr = o.GetComponent<engine::SpriteRenderer>(); sr && sr->sprite) {
      const auto box = sr->Bounds();
      for (const engine::Vec3 corner : {box.Min(), box.Max()}) {
        const engine::Vec3 px = camera->WorldToScreenPoint(corner);
        const engine::Vec2 c = canvas.ScreenToCanvas({px.x, px.y});
        x0 = std::min(x0, c.x), x1 = std::max(x1, c.x), y0 = std::min(y0, c.y), y1 = std::max(y1, c.y);
      }
    }
    for (engine::Transform* child : o.GetTransform().Children()) visit(child->Object());
  };
  visit(object);
  return {x0, y0, x1 - x0, y1 - y0};
}

// On every portrait shape from 9:21 to 3:4 the boxer, his shadow, the lowest
// and the top piece of the column (and the weapons on them) are on screen
// and clear of the top of the HUD.
TEST_F(MainScene, TheBoxerAndTheWholeColumnStayInViewAndClearOfTheHudOnEveryScreen) {
  const std::pair<int, int> screens[] = {{360, 640},  {720, 1280},  {1080, 2340}, {1440, 3200},
                                         {900, 2100}, {480, 800},   {768, 1024},  {1536, 2048}};
  for (const auto& [w, h] : screens) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    engine::screen::SetSize(w, h);
    ASSERT_TRUE(world_.LoadSceneNow("Main"));
    for (int frame = 0; frame < 5; ++frame) world_.RunFrame(kStep);
    auto* canvas = On<engine::ui::Canvas>("Canvas");
    canvas->Layout();
    auto* column = On<core::ObjectManager>("ObjectManager");
    ASSERT_GE(column->listObj.size(), 2u);
    std::vector<std::pair<std::string, engine::ui::Rect>> world;
    world.emplace_back("boxer", DrawnRect(*world_.FindWithTag("Player"), *canvas));
    world.emplace_back("shadow", DrawnRect(*column->shadow, *canvas));
    world.emplace_back("lowest piece", DrawnRect(*column->listObj.front(), *canvas));
    world.emplace_back("top piece", DrawnRect(*column->listObj.back(), *canvas));
    for (std::size_t i = 0; i < column->listWeapon.size(); ++i)
      world.emplace_back("weapon at slot " + std::to_string(column->listWeaponID[i]),
                         DrawnRect(*column->listWeapon[i], *canvas));
    const engine::ui::Rect hud[] = {Extent(*world_.Find("LevelBadge")), Extent(*world_.Find("AttackBar")),
                                    Extent(On<hud::GMUI>("Canvas")->btnPause->Object())};
    float hudBottom = 1e9f;
    for (const auto& r : hud) hudBottom = std::min(hudBottom, r.y);
    const engine::Vec2 size = canvas->Size();
    for (const auto& [name, r] : world) {
      ASSERT_GT(r.width, 0) << name;
      EXPECT_GE(r.x, 0) << name;
      EXPECT_LE(r.x + r.width, size.x) << name;
      EXPECT_GE(r.y, 0) << name;
      EXPECT_LE(r.y + r.height, hudBottom) << name << " reaches under the HUD";
    }
  }
  engine::screen::SetSize(720, 1280);
}

// Captions of the HUD, its panels and the overlay read on what is behind
// them; the tutorial's coloured words keep their colour and stand out from
// their edge.
TEST_F(MainScene, EveryLightCaptionIsEdgedAndTheTutorialsColouredWordsStandOut) {
  EXPECT_GT(testing_support::ExpectLightCaptionsEdged(world_), 10);
  const auto* tutorial = On<hud::GMTutorial>("Tutorial");
  ASSERT_NE(tutorial, nullptr);
  const engine::ui::Label* text = tutorial->textTutorial;
  ASSERT_NE(text, nullptr);
  for (const engine::Color word : {engine::Color::Black(), engine::Color::White()}) {
    const auto edge = text->EdgeFor(word, /*tagged=*/true);
    EXPECT_TRUE(edge.Shown());
    EXPECT_GE(engine::ui::ContrastRatio(word, edge.color), engine::ui::kReadableContrast);
  }
}

// Escape (or a phone's Back) in a run: a message closes first, then the run
// pauses, the pause panel resumes, the continue offer is declined and the
// game-over panel leads to the menu.
TEST_F(MainScene, EscapeStepsBackThroughTheRunAndItsPanels) {
  engine::SettingsStore::Get().SetInt("Tutorial", 1);
  ASSERT_TRUE(world_.LoadSceneNow("Main"));
  world_.RunFrame(kStep);
  auto* hud = On<hud::GMUI>("Canvas");
  auto* overlay = On<hud::GameMasterUI>("Overlay");
  const core::GMCORE* gc = core::GMCORE::Instance();
  ASSERT_TRUE(hud && overlay && gc);
  using Status = core::GMCORE::GameStatus;
  auto frames = [this](int n) {
    for (int i = 0; i < n; ++i) world_.RunFrame(kStep);
  };
  auto escape = [&](engine::input::Key key = engine::input::Key::Escape) {
    engine::input::InjectKey(key);
    frames(40);
  };
  frames(10);
  Tap(true);
  frames(2);
  ASSERT_EQ(gc->currentStatus, Status::BeforeGameStart);  // a run under way before its first pause
  data::PlayerMessages::Show("Progress cannot be saved.");
  frames(40);
  ASSERT_EQ(overlay->typeShow, 3);
  escape();
  EXPECT_EQ(overlay->typeShow, 0) << "the dialog closes first";
  EXPECT_EQ(gc->currentStatus, Status::BeforeGameStart) << "and play goes on";
  escape(engine::input::Key::Back);
  EXPECT_EQ(gc->currentStatus, Status::Paused);
  EXPECT_TRUE(hud->panPause->ActiveSelf());
  escape();
  EXPECT_TRUE(hud->panCounter->ActiveSelf()) << "resuming counts down";
  escape();  // during the countdown: nothing
  frames(150);
  EXPECT_EQ(gc->currentStatus, Status::GameInProgress);
  // The untouched bar ends the run: the continue offer.
  for (int i = 0; i < 1200 && gc->currentStatus != Status::GameOver; ++i) world_.RunFrame(kStep);
  ASSERT_EQ(gc->currentStatus, Status::GameOver);
  frames(40);
  ASSERT_TRUE(hud->panContinues->ActiveSelf());
  escape();
  EXPECT_TRUE(hud->gameoverObj->ActiveSelf()) << "declined: game over";
  escape();
  frames(2);
  EXPECT_EQ(world_.ActiveSceneName(), "Menu");
}

TEST_F(MainScene, TheGamesMessagesAreTypedInTheOverlaysDialog) {
  auto* overlay = On<hud::GameMasterUI>("Overlay");
  ASSERT_NE(overlay, nullptr);
  ASSERT_EQ(ads::GiftSink::Current(), overlay);
  ASSERT_EQ(data::PlayerMessages::Current(), overlay);
  auto typed = [this, overlay](const std::string& text) {
    for (int frame = 0; frame < 90; ++frame) world_.RunFrame(kStep);
    EXPECT_EQ(overlay->textDialog->Text(), text);
    EXPECT_NE(world_.Find("Dialog"), nullptr) << "the dialog panel is up for " << text;
    overlay->DialogShowOff();
    for (int frame = 0; frame < 40; ++frame) world_.RunFrame(kStep);
  };
  // A video closed before its end, while a gift is on offer.
  overlay->BottomShow(ads::GiftCode::FreeCoins);
  for (int frame = 0; frame < 40; ++frame) world_.RunFrame(kStep);
  ads::AdsManagers::Instance()->HandleRewardBasedVideoClosed();
  typed("You must watch to the end of video.");
  EXPECT_EQ(overlay->giftRecived, 0);
  // The data layer's own message.
  data::PlayerMessages::Show("The item already have.");
  typed("The item already have.");
}

TEST_F(MainScene, EveryPointPopsTheScoreAndEveryThirtiethTheLevelBadge) {
  auto* hud = On<hud::GMUI>("Canvas");
  ASSERT_NE(hud, nullptr);
  ASSERT_NE(hud->scoreText, nullptr);
  ASSERT_NE(hud->textLevel, nullptr);
  auto* score = hud->scoreText->Object().GetComponent<engine::Animator>();
  auto* level = hud->textLevel->Object().GetComponent<engine::Animator>();
  ASSERT_NE(score, nullptr);
  ASSERT_NE(level, nullptr);
  auto rest = [this] {
    for (int frame = 0; frame < 30; ++frame) world_.RunFrame(kStep);
  };
  rest();
  ASSERT_TRUE(score->IsInState("Rest"));
  ASSERT_TRUE(level->IsInState("Rest"));
  for (int points = 1; points <= 30; ++points) {
    hud->AddScore(1);
    world_.RunFrame(kStep);
    EXPECT_TRUE(score->IsInState("Pop")) << "point " << points;
    EXPECT_EQ(level->IsInState("Pop"), points == 30) << "point " << points;
    rest();
  }
}

}  // namespace
