// The "Menu" scene as the game builds it: everything the menu controller
// reads is wired, and its rules work through the buttons a player presses:
// cups, balances, the video-coin gift, the upgrade tracks, the settings, the
// tabs and the sliding information sheet, play and the dressing room.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>

#include <functional>
#include <string>
#include <vector>

#include "support/readable_captions.h"
#include "core/boxer/play_item.h"
#include "data/catalogue.h"
#include "data/create_status.h"
#include "data/play_info.h"
#include "data/save_reader.h"
#include "data/save_writer.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/anim/animator_system.h"
#include "engine/scene/game_object.h"
#include "engine/platform/files.h"
#include "engine/platform/links.h"
#include "engine/physics/physics_system.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "ui/menu/menu_fixture.h"
#include "scenes/scenes.h"
#include "ui/common/game_master_ui.h"
#include "ui/menu/button_click.h"
#include "ui/menu/gmui_menu.h"
#include "ui/menu/ui_daily_reward.h"

namespace {

using engine::GameObject;
using engine::ui::Button;
using engine::ui::Label;
using menu::GMUI_Menu;

// These tests build the real "Menu" scene and drive it through the buttons its controller holds,
// then read the outcome from labels, the data manager, the settings store and the save on disk.
// Open() loads the scene, lets a test alter the profile, runs the first frame and only then
// fetches the controller. The small static helpers reach widgets by child position, so reordering
// children in the scene breaks them. A test that needs several fresh starts calls TearDown() and
// SetUp() itself before the next Open().
class MenuSceneTest : public menu_test::SceneFixture {
 protected:
  // Builds the menu; `prepare` changes the loaded profile and catalogue
  // before the menu's first frame, as a saved profile would have them.
  void Open(const std::function<void(data::GameManagerData&)>& prepare = {}) {
    // Open() returns void because the ASSERT_ macros return from the function they stand in.
    ASSERT_TRUE(world->LoadSceneNow("Menu"));
    // The scene brings its own managers, so the fixture's AddManagers() is not used and its
    // pointers are taken from the instances. They must be fetched again at each Open(), since a
    // reload replaces the objects.
    store = data::GameManagerData::Instance();
    ASSERT_NE(store, nullptr);
    sound = audio::GMAudio::Instance();
    ASSERT_NE(sound, nullptr);
    // The profile has to change between the load and the first frame: the test then sees the menu
    // start from these values instead of having to refresh labels already filled.
    if (prepare) prepare(*store);
    Frames(1);
    // The spy is registered after the first frame so that it takes over from the scene's own
    // dialog. Whatever is said during that frame is therefore not in `messages`.
    CatchMessages();
    menu = GMUI_Menu::Instance();
    ASSERT_NE(menu, nullptr);
  }
  // A null object or one without a label gives a marker text, so a broken hierarchy fails as a
  // readable string mismatch and not as a crash.
  static std::string TextOf(const GameObject* o) {
    const Label* l = o ? o->GetComponent<Label>() : nullptr;
    return l ? l->Text() : "<no label>";
  }
  static GameObject& ChildOf(const GameObject& o, std::size_t i) { return o.GetTransform().Child(i).Object(); }
  // A track's child 1 holds the texts, title first and effect second. Its child 2 is the buy
  // button, whose own child 1 is the price plate, with the number at 0 and the coin at 1.
  static std::string Title(const GameObject& track) { return TextOf(&ChildOf(ChildOf(track, 1), 0)); }
  static std::string Effect(const GameObject& track) { return TextOf(&ChildOf(ChildOf(track, 1), 1)); }
  static std::string Cost(const GameObject& track) { return TextOf(&ChildOf(ChildOf(ChildOf(track, 2), 1), 0)); }
  // The coin beside the price.
  static bool CostCoinShown(const GameObject& track) { return ChildOf(ChildOf(ChildOf(track, 2), 1), 1).ActiveSelf(); }
  // Reads the flag alone; it does not tell whether the panel around the button is open.
  static bool Pressable(const GameObject& track) { return ChildOf(track, 2).GetComponent<Button>()->interactable; }
  // The first child covers a cup that is still to be won, so a hidden child means won.
  static bool CupWon(const engine::ui::Image* cup) { return !ChildOf(cup->Object(), 0).ActiveSelf(); }
  // Presses a button as a player does; false when it cannot be pressed.
  static bool Press(Button* b) { return b && b->Press(); }
  std::string StateLabel(Button* b) const { return TextOf(&ChildOf(b->Object(), 0)); }

  GMUI_Menu* menu = nullptr;
};

// A track of four levels with the given costs and effects.
data::CreateStatus FourLevels() {
  // The title is also the key by which the tests ask GetStatusLevel() for this track's level.
  data::CreateStatus t;
  t.title = "Timer";
  t.description = "Slower bar by";
  // Each row is level, effect in percent, and the cost of leaving that level for the next. Going
  // from 0 to 3 thus costs 10 + 20 + 30 = 60, and the last row's 0 is not a price, as level 3
  // shows "Max". The 2.5 is there to check that a fraction is printed.
  t.status = {{0, 0, 10}, {1, 15, 20}, {2, 2.5f, 30}, {3, 40, 0}};
  return t;
}

// The wiring is checked with ASSERT before anything is read through it, so a missing reference
// stops the test at its cause and not at a later null access.
TEST_F(MenuSceneTest, TheSceneWiresEverythingTheMenuReads) {
  Open();
  for (Button* b : {menu->btnStart, menu->btnShop, menu->btnStatus, menu->btnStatusTemp, menu->btnSettings,
                    menu->btnHighScore, menu->btnPanVideo, menu->btnGift, menu->btnGiftClose, menu->btnMusic,
                    menu->btnVibrate, menu->btnStatusTimer, menu->btnStatusBody, menu->btnCharacters})
    ASSERT_NE(b, nullptr);
  for (GameObject* o : {menu->panShop, menu->panStatus, menu->panSettings, menu->panHighScore, menu->panInfo,
                        menu->panGift, menu->panConnect, menu->objTimer, menu->objBody})
    ASSERT_NE(o, nullptr);
  ASSERT_TRUE(menu->textHighScore && menu->textGold && menu->textVideo && menu->cup1 && menu->cup2 && menu->cup3);
  ASSERT_TRUE(menu->spriteOn && menu->spriteOff);
  // The child positions the menu relies on.
  EXPECT_EQ(&ChildOf(*menu->objTimer, 2), &menu->btnStatusTimer->Object());
  // The helpers take child 2 of a track for its buy button; these two checks tie that position to
  // the buttons the controller really uses.
  EXPECT_EQ(&ChildOf(*menu->objBody, 2), &menu->btnStatusBody->Object());
  EXPECT_EQ(Title(*menu->objTimer), "Timer [0]");
  for (Button* tab : {menu->btnShop, menu->btnStatus, menu->btnSettings, menu->btnHighScore})
    EXPECT_NE(tab->Object().GetComponent<engine::ui::Image>(), nullptr);
  // The daily reward panel sits in the gift panel and shows the gift button.
  GameObject* rewardObject = world->Find("DailyReward");
  ASSERT_NE(rewardObject, nullptr);
  auto* reward = rewardObject->GetComponent<menu::UIDailyReward>();
  ASSERT_NE(reward, nullptr);
  EXPECT_EQ(reward->btnDay.size(), 8u);
  // The list of amounts may be longer than the row of day buttons but not shorter, or a late step
  // would have no amount of its own.
  EXPECT_GE(reward->listGold.size(), reward->btnDay.size());
  EXPECT_EQ(reward->btnGift, menu->btnGift);
  for (Button* day : reward->btnDay) EXPECT_TRUE(day->GetTransform().IsChildOf(menu->panGift->GetTransform()));
  // A first start offers the first step: its button alone is pressable and
  // the gift button shows.
  EXPECT_TRUE(reward->btnDay[0]->interactable);
  EXPECT_FALSE(reward->btnDay[1]->interactable);
  EXPECT_TRUE(menu->btnGift->Object().ActiveSelf());
  // Every button a player can press clicks and pulses.
  std::vector<Button*> buttons;
  // Hidden objects are visited too, because most panels are closed at the start and their buttons
  // would otherwise go unchecked.
  world->VisitTree([&](GameObject& o) {
    if (auto* b = o.GetComponent<Button>()) buttons.push_back(b);
  }, /*onlyActive=*/false);
  EXPECT_GT(buttons.size(), 20u);
  for (Button* b : buttons) EXPECT_NE(b->Object().GetComponent<menu::ButtonClick>(), nullptr) << b->Object().Name();
}

// The menu's captions, prices and counters read on their buttons, plates and
// the blur of the sheet.
TEST_F(MenuSceneTest, EveryLightCaptionIsEdged) {
  Open();
  // The helper returns how many captions it looked at. Asking for more than 20 keeps the test from
  // passing on a scene where it found next to nothing.
  EXPECT_GT(testing_support::ExpectLightCaptionsEdged(*world), 20);
}

// The line under the daily steps says how to claim while a claim waits and
// when to come back once it is taken.
TEST_F(MenuSceneTest, TheDailyPanelsLineFollowsTheClaim) {
  Open();
  auto* reward = world->Find("DailyReward")->GetComponent<menu::UIDailyReward>();
  ASSERT_NE(reward->textHint, nullptr);
  EXPECT_EQ(reward->textHint->Text(), menu::UIDailyReward::kHintClaim);
  // The day buttons lie inside the gift panel, so the panel is opened and given a second to settle
  // before the first step is claimed.
  ASSERT_TRUE(Press(menu->btnGift));
  Seconds(1);
  ASSERT_TRUE(reward->btnDay[0]->Press());
  EXPECT_EQ(reward->textHint->Text(), menu::UIDailyReward::kHintClaimed);
}

TEST_F(MenuSceneTest, OnTallPhonesOneSolidSkyFillsTheViewAboveTheMeadowPicture) {
  // The three shapes run from 16:9 to 21:9. The taller the screen, the more sky the camera shows
  // above the meadow. The scene is loaded anew for each size, within the same world.
  for (const auto& [w, h] : {std::pair{720, 1280}, std::pair{1080, 2340}, std::pair{1080, 2520}}) {
    SCOPED_TRACE(testing::Message() << w << "x" << h);
    engine::screen::SetSize(w, h);
    Open();
    Frames(2);  // the camera fits the screen
    const GameObject* cam = world->Find("Main Camera");
    const GameObject* sky = world->Find("top");
    const GameObject* meadow = world->Find("BG");
    ASSERT_TRUE(cam && sky && meadow);
    // The orthographic size is half the height of the view, so adding it to the camera's centre
    // gives the top edge in world units.
    const float viewTop =
        cam->GetTransform().Position().y + cam->GetComponent<engine::Camera>()->OrthographicSize();
    const auto* skyRenderer = sky->GetComponent<engine::SpriteRenderer>();
    const auto skyBox = skyRenderer->Bounds();
    const auto meadowBox = meadow->GetComponent<engine::SpriteRenderer>()->Bounds();
    EXPECT_GE(skyBox.Max().y, viewTop);
    // The sky must reach down to the meadow's top edge or below it; together with the check above,
    // this leaves no uncovered band between the picture and the top of the view.
    EXPECT_LE(skyBox.Min().y, meadowBox.Max().y);
    // One colour all the way: a gradient's faded rows let the grass behind
    // show through as a darker strip under the top bar.
    const auto& svg = skyRenderer->sprite->Source();
    // The sprite's source is SVG text, in which both linearGradient and radialGradient contain
    // this word.
    EXPECT_EQ(std::string(svg.begin(), svg.end()).find("Gradient"), std::string::npos);
  }
  // The screen size is not part of the world and outlives it, so the fixture's usual size is put
  // back.
  engine::screen::SetSize(720, 1280);
}

TEST_F(MenuSceneTest, CupsAreWonAtTheirScores) {
  struct Case {
    int high;
    bool won1, won2, won3;
  };
  // The pairs 149/150 and 249/250 stand on either side of the first two limits, and 350 already
  // wins all three. The large scores check that nothing wraps or is lost far above the last limit.
  const Case cases[] = {{0, false, false, false},  {149, false, false, false}, {150, true, false, false},
                        {249, true, false, false}, {250, true, true, false},   {350, true, true, true},
                        {5000, true, true, true}, {100000, true, true, true}, {1234567, true, true, true}};
  for (const Case& c : cases) {
    // The fixture is rebuilt by hand so that no profile or save from the case before leaks in.
    // Tearing down first matches the SetUp() that the test framework has already run, and the
    // framework's final TearDown() closes the last case.
    TearDown();
    SetUp();
    Open([&](data::GameManagerData& d) { d.GetAchivement().highScore = c.high; });
    // The score is expected as plain digits without grouping, so 1234567 reads "1234567".
    EXPECT_EQ(menu->textHighScore->Text(), std::to_string(c.high));
    EXPECT_EQ(CupWon(menu->cup1), c.won1) << c.high;
    EXPECT_EQ(CupWon(menu->cup2), c.won2) << c.high;
    EXPECT_EQ(CupWon(menu->cup3), c.won3) << c.high;
    if (c.won1) {
      EXPECT_EQ(menu->cup1->color, engine::Color::White());
    }
  }
}

TEST_F(MenuSceneTest, TheBalancesShowTheProfile) {
  // The two balances get different values, so labels wired to the wrong balance would fail.
  Open([](data::GameManagerData& d) {
    d.playInfo.MyData.gold = 1234;
    d.playInfo.MyData.goldVideo = 7;
  });
  EXPECT_EQ(menu->textGold->Text(), "1234");
  EXPECT_EQ(menu->textVideo->Text(), "7");
}

// The text of `label` as drawn: centred in its box at its drawn width.
engine::ui::Rect DrawnText(engine::ui::Label& label) {
  // The label's box is usually wider than its digits, so the box alone would report overlaps that
  // nobody sees. With a box at x 100, 200 wide, and text 120 wide, the result starts at 100 + (200
  // - 120) / 2 = 140. Vertical position and height stay those of the box.
  const engine::ui::Rect box = engine::ui::RectOf(label.Object()).CanvasRect();
  const float width = label.DrawnWidth();
  return {box.x + (box.width - width) / 2, box.y, width, box.height};
}

bool Inside(const engine::ui::Rect& inner, const engine::ui::Rect& outer) {
  // Only the horizontal extent is compared, with half a unit of slack for rounding on either side.
  return inner.x >= outer.x - 0.5f && inner.x + inner.width <= outer.x + outer.width + 0.5f;
}

bool ApartInX(const engine::ui::Rect& a, const engine::ui::Rect& b) {
  // Either rectangle may be the left one, and edges that just meet still count as apart.
  return a.x + a.width <= b.x || b.x + b.width <= a.x;
}

// Seven-digit balances and prices stay clear of their icons and inside their
// plates; a six-digit best score stays in the badge's round middle.
TEST_F(MenuSceneTest, LongNumbersFitTheirPlatesAndTheBadgeOnEveryScreen) {
  for (const auto& [w, h] : {std::pair{720, 1280}, std::pair{360, 640}, std::pair{1080, 2340}, std::pair{1536, 2048}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    TearDown();
    SetUp();
    // The size is set after SetUp(), which puts it back to 720x1280, and before Open(), so that
    // the scene starts on the screen under test.
    engine::screen::SetSize(w, h);
    Open([](data::GameManagerData& d) {
      d.playInfo.MyData.gold = 9999999;
      d.playInfo.MyData.goldVideo = 8888888;
      d.GetAchivement().highScore = 999999;
      d.statusTimer = FourLevels();
      // Level 0 is the stored level here, so this row's cost is the one the price plate shows.
      d.statusTimer.status[0].cost = 9999999;
    });
    ASSERT_TRUE(Press(menu->btnStatus));
    // No frame runs between the press and the measuring, so the canvases are laid out by hand; the
    // rectangles read below would otherwise be those from before the panel opened.
    for (GameObject* c : {&menu->textGold->Object(), &menu->textVideo->Object()})
      c->GetComponentInParent<engine::ui::Canvas>()->Layout();
    GameObject& costPlate = ChildOf(ChildOf(*menu->objTimer, 2), 1);
    auto plateOf = [](engine::ui::Label* l) -> GameObject& { return l->GetTransform().Parent()->Object(); };
    struct Counter {
      const char* what;
      engine::ui::Label* value;
      GameObject* icon;
      GameObject* plate;
    };
    // A counter's plate is the parent of its label. The icon comes before the number on the
    // balance plates (child 0) and after it on the price plate (child 1), which is why ApartInX()
    // accepts both orders.
    const Counter counters[] = {
        {"coins", menu->textGold, &ChildOf(plateOf(menu->textGold), 0), &plateOf(menu->textGold)},
        {"video coins", menu->textVideo, &ChildOf(plateOf(menu->textVideo), 0), &plateOf(menu->textVideo)},
        {"price", ChildOf(costPlate, 0).GetComponent<engine::ui::Label>(), &ChildOf(costPlate, 1), &costPlate},
    };
    for (const Counter& c : counters) {
      ASSERT_NE(c.value, nullptr) << c.what;
      EXPECT_EQ(c.value->Text().size(), 7u) << c.what;
      const engine::ui::Rect text = DrawnText(*c.value);
      const engine::ui::Rect icon = engine::ui::RectOf(*c.icon).CanvasRect();
      const engine::ui::Rect plate = engine::ui::RectOf(*c.plate).CanvasRect();
      // Without a lower limit, text shrunk to almost nothing would pass both fitting checks below.
      EXPECT_GT(text.width, 60) << c.what;  // still a readable size
      EXPECT_TRUE(ApartInX(text, icon)) << c.what << ": the number touches its icon";
      EXPECT_TRUE(Inside(text, plate)) << c.what << ": the number leaves its plate";
    }
    ASSERT_TRUE(Press(menu->btnHighScore));
    // The best score is on another panel, opened only now, so its canvas needs a layout of its
    // own.
    menu->textHighScore->Object().GetComponentInParent<engine::ui::Canvas>()->Layout();
    EXPECT_EQ(menu->textHighScore->Text(), "999999");
    const engine::ui::Rect badge = engine::ui::RectOf(ChildOf(plateOf(menu->textHighScore), 1)).CanvasRect();
    // A round badge is narrower above and below its centre, so only the middle 70% of its width
    // counts. A badge 200 wide leaves 15% or 30 free on each side, and the digits must stay
    // between 30 and 170.
    const engine::ui::Rect middle{badge.x + badge.width * 0.15f, badge.y, badge.width * 0.7f, badge.height};
    EXPECT_TRUE(Inside(DrawnText(*menu->textHighScore), middle)) << "the best score leaves the badge";
  }
  engine::screen::SetSize(720, 1280);
}

TEST_F(MenuSceneTest, TheVideoGiftFillsUpToTwentyVideoCoins) {
  // Starting one below the limit lets two calls cover both outcomes: the first goes from 19 to 20
  // without a message, the second leaves 20 alone and tells the player.
  Open([](data::GameManagerData& d) { d.playInfo.MyData.goldVideo = 19; });
  menu->SetGoldVideo();
  EXPECT_EQ(store->GetGold(data::CoinKind::VideoCoins), 20);
  EXPECT_EQ(menu->textVideo->Text(), "20");
  EXPECT_TRUE(messages.empty());
  menu->SetGoldVideo();
  EXPECT_EQ(store->GetGold(data::CoinKind::VideoCoins), 20);
  EXPECT_EQ(messages, std::vector<std::string>{"Only get 20 video coin!"});
  EXPECT_EQ(menu->textVideo->Text(), "20");
}

TEST_F(MenuSceneTest, TrackLinesShowTheLevelItsEffectAndTheCostOfTheNext) {
  // At level 1 the effect comes from row 1 (15) and so does the price (20), which is what level 2
  // costs. Row 0's price of 10 has already been paid.
  Open([](data::GameManagerData& d) {
    d.statusTimer = FourLevels();
    d.playInfo.MyData.levelTimer = 1;
  });
  EXPECT_EQ(Title(*menu->objTimer), "Timer [1]");
  EXPECT_EQ(Effect(*menu->objTimer), "Slower bar by 15%");
  EXPECT_EQ(Cost(*menu->objTimer), "20");
  EXPECT_TRUE(Pressable(*menu->objTimer));
}

// The game's own tracks read as whole, true lines at every level: no line
// ends waiting for a number, and the Body track, which changes the look and
// not the punch, promises no percentage.
TEST_F(MenuSceneTest, TheGamesTrackLinesAreCompleteAtEveryLevel) {
  // The level counts come from the shared catalogue, so tracks that grow or shrink are still
  // covered in full.
  const int timerLevels = static_cast<int>(data::SharedCatalogue().statusTimer.status.size());
  const int bodyLevels = static_cast<int>(data::SharedCatalogue().statusBody.status.size());
  ASSERT_GT(timerLevels, 1);
  ASSERT_GT(bodyLevels, 1);
  // The loop runs to the longer track's end while the shorter one is held at its last level by
  // std::min. With 5 and 3 levels, for example, step 4 shows levels 4 and 2.
  for (int level = 0; level < std::max(timerLevels, bodyLevels); ++level) {
    SCOPED_TRACE(level);
    TearDown();
    SetUp();
    Open([level, timerLevels, bodyLevels](data::GameManagerData& d) {
      d.playInfo.MyData.levelTimer = std::min(level, timerLevels - 1);
      d.playInfo.MyData.levelBody = std::min(level, bodyLevels - 1);
    });
    for (const GameObject* track : {menu->objTimer, menu->objBody}) {
      const std::string line = Effect(*track);
      ASSERT_FALSE(line.empty());
      // The length is compared first because a line shorter than the ending would make the
      // subtraction wrap around, and compare() throws for a start beyond the text.
      for (const char* dangling : {" by", " of", " to", ":", " up"})
        EXPECT_FALSE(line.size() >= std::strlen(dangling) &&
                     line.compare(line.size() - std::strlen(dangling), std::string::npos, dangling) == 0)
            << "\"" << line << "\" ends waiting for more";
    }
    EXPECT_EQ(Effect(*menu->objBody).find('%'), std::string::npos) << Effect(*menu->objBody);
  }
}

TEST_F(MenuSceneTest, AFourLevelTrackSellsThreeLevelsThenShowsMax) {
  Open([](data::GameManagerData& d) {
    d.statusTimer = FourLevels();
    d.playInfo.MyData.gold = 100;
  });
  ASSERT_TRUE(Press(menu->btnStatus));  // the upgrade panel
  EXPECT_EQ(Effect(*menu->objTimer), "Slower bar by");  // a level without effect shows the bare text
  EXPECT_TRUE(CostCoinShown(*menu->objTimer));
  // Two purchases, 10 and then 20, lead to level 2, whose effect of 2.5 must keep its decimal.
  ASSERT_TRUE(Press(menu->btnStatusTimer));
  ASSERT_TRUE(Press(menu->btnStatusTimer));
  EXPECT_EQ(Effect(*menu->objTimer), "Slower bar by 2.5%");
  ASSERT_TRUE(Press(menu->btnStatusTimer));
  EXPECT_EQ(store->GetStatusLevel("Timer"), 3);
  EXPECT_EQ(store->GetGold(data::CoinKind::Coins), 100 - 10 - 20 - 30);
  EXPECT_EQ(menu->textGold->Text(), "40");
  EXPECT_EQ(Title(*menu->objTimer), "Timer [3]");
  EXPECT_EQ(Cost(*menu->objTimer), "Max");
  EXPECT_FALSE(CostCoinShown(*menu->objTimer));  // "Max" is no price
  EXPECT_FALSE(Pressable(*menu->objTimer));
  EXPECT_TRUE(messages.empty());
  // Reached by code anyway, the last level refuses without spending.
  menu->btnStatusTimer->interactable = true;
  // The button was switched back on by hand, so the press reaches the controller's own check of
  // the level. That check must hold without help from the disabled button.
  ASSERT_TRUE(Press(menu->btnStatusTimer));
  EXPECT_EQ(messages, std::vector<std::string>{"Already is max level"});
  EXPECT_EQ(store->GetGold(data::CoinKind::Coins), 40);
  EXPECT_EQ(store->GetStatusLevel("Timer"), 3);
}

TEST_F(MenuSceneTest, CoinsEqualToTheCostAreEnoughAndOneLessIsNot) {
  Open([](data::GameManagerData& d) {
    d.statusTimer = FourLevels();
    // The first level costs 10, so 9 coins are one short.
    d.playInfo.MyData.gold = 9;
  });
  ASSERT_TRUE(Press(menu->btnStatus));  // the upgrade panel
  ASSERT_TRUE(Press(menu->btnStatusTimer));
  EXPECT_EQ(messages, std::vector<std::string>{"Not enough gold"});
  EXPECT_EQ(store->GetStatusLevel("Timer"), 0);
  EXPECT_EQ(store->GetGold(data::CoinKind::Coins), 9);
  // This adds one coin to the 9 instead of setting the balance to 1: the purchase that follows
  // costs 10 and leaves 0.
  store->SetGold(data::CoinKind::Coins, 1, true);
  ASSERT_TRUE(Press(menu->btnStatusTimer));
  EXPECT_EQ(store->GetStatusLevel("Timer"), 1);
  EXPECT_EQ(store->GetGold(data::CoinKind::Coins), 0);
  EXPECT_EQ(menu->textGold->Text(), "0");
}

TEST_F(MenuSceneTest, ALevelStoredBeyondAShortenedTrackShowsMaxAndChangesNothing) {
  Open([](data::GameManagerData& d) {
    d.statusTimer = FourLevels();
    // Level 12 lies far past the last row, 3. The display is held to that row, while the stored
    // number stays 12 even after a refused purchase, so the player's progress is not cut down.
    d.playInfo.MyData.levelTimer = 12;
    d.playInfo.MyData.gold = 500;
  });
  ASSERT_TRUE(Press(menu->btnStatus));  // the upgrade panel
  EXPECT_EQ(Title(*menu->objTimer), "Timer [3]");
  EXPECT_EQ(Cost(*menu->objTimer), "Max");
  EXPECT_FALSE(Pressable(*menu->objTimer));
  menu->btnStatusTimer->interactable = true;
  ASSERT_TRUE(Press(menu->btnStatusTimer));
  EXPECT_EQ(messages, std::vector<std::string>{"Already is max level"});
  EXPECT_EQ(store->GetStatusLevel("Timer"), 12);
  EXPECT_EQ(store->GetGold(data::CoinKind::Coins), 500);
}

TEST_F(MenuSceneTest, UpgradingTheBodyGivesAndPutsOnTheNextSkin) {
  Open([](data::GameManagerData& d) { d.playInfo.MyData.gold = 5000; });
  ASSERT_TRUE(Press(menu->btnStatus));  // the upgrade panel
  // The price is read from the scene's own data, so the test does not depend on the game's
  // balance; at() throws if the track has no rows.
  const int cost = store->statusBody.status.at(0).cost;
  ASSERT_TRUE(Press(menu->btnStatusBody));
  EXPECT_EQ(store->GetStatusLevel("Body"), 1);
  EXPECT_EQ(store->GetGold(data::CoinKind::Coins), 5000 - cost);
  // The new level doubles as the skin's index: level 1 adds skin 1 to the owned ones and selects
  // it.
  EXPECT_TRUE(store->GetListItemAva("Skin").Contains(1));
  EXPECT_EQ(store->GetItemSelect("Skin"), 1);
  // The menu character wears it at once.
  ASSERT_NE(menu->characterLook, nullptr);
  ASSERT_NE(menu->characterLook->body, nullptr);
  EXPECT_EQ(menu->characterLook->body->sprite, engine::Sprite::Get(store->listSkin.at(1).body));
}

TEST_F(MenuSceneTest, MusicAndVibrationButtonsFlipTheirSettingAndShowIt) {
  // Stored before Open(), as the buttons take their first look from the settings. "music" is left
  // unset and must come up as "On".
  engine::SettingsStore::Get().SetInt("vibrate", 0);
  Open();
  // At start the buttons show what is stored.
  EXPECT_EQ(StateLabel(menu->btnMusic), "On");
  EXPECT_EQ(StateLabel(menu->btnVibrate), "Off");
  EXPECT_EQ(menu->btnVibrate->Object().GetComponent<engine::ui::Image>()->sprite, menu->spriteOff);
  // Asserted first, because the later check that the music has stopped would mean nothing if it
  // had not been playing.
  ASSERT_TRUE(Playing("ThemeSound"));  // the menu's music

  ASSERT_TRUE(Press(menu->btnMusic));
  EXPECT_EQ(Setting("music"), 0);
  EXPECT_EQ(StateLabel(menu->btnMusic), "Off");
  EXPECT_EQ(menu->btnMusic->Object().GetComponent<engine::ui::Image>()->sprite, menu->spriteOff);
  EXPECT_FALSE(Playing("ThemeSound"));
  ASSERT_TRUE(Press(menu->btnMusic));
  EXPECT_EQ(Setting("music"), 1);
  EXPECT_EQ(StateLabel(menu->btnMusic), "On");
  EXPECT_EQ(menu->btnMusic->Object().GetComponent<engine::ui::Image>()->sprite, menu->spriteOn);
  EXPECT_TRUE(Playing("ThemeSound"));

  ASSERT_TRUE(Press(menu->btnVibrate));
  EXPECT_EQ(Setting("vibrate"), 1);
  EXPECT_EQ(StateLabel(menu->btnVibrate), "On");

  // A value that is neither on nor off: the button does nothing.
  engine::SettingsStore::Get().SetInt("music", 2);
  // The press itself still succeeds, since the button is enabled; it is the stored 2 and the label
  // that must stay as they were.
  ASSERT_TRUE(Press(menu->btnMusic));
  EXPECT_EQ(Setting("music"), 2);
  EXPECT_EQ(StateLabel(menu->btnMusic), "On");
}

TEST_F(MenuSceneTest, WakingWritesMissingSettingsAndKeepsStoredOnes) {
  engine::SettingsStore::Get().SetInt("music", 0);
  Open();
  // Setting() returns -1 for a key that is not stored, so a 1 here shows that the default was
  // really written.
  EXPECT_EQ(Setting("sound"), 1);
  EXPECT_EQ(Setting("music"), 0);
  EXPECT_EQ(Setting("vibrate"), 1);
}

// Opening the menu is no player action: it writes the save only to make a
// first one, to store a new version of the game, or to put right a colour
// stored out of range.
TEST_F(MenuSceneTest, OpeningTheMenuWritesTheSaveOnlyWhenItMustChange) {
  const struct Case {
    const char* what;
    bool saved;           // a save stands in the folder
    const char* version;  // of the game that wrote it (null: this one)
    int colour;           // stored
    int writes;
    int colourAfter;
  } cases[] = {
      {"the save of this version", true, nullptr, 3, 0, 3},
      {"the first colour", true, nullptr, 0, 0, 0},
      {"no save yet", false, nullptr, 0, 1, 0},
      {"the save of an earlier version", true, "0.0.9", 3, 1, 3},
      {"a colour stored out of range", true, nullptr, 150, 1, 99},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::filesystem::path save = dir_ / "kzyumy0u";
    // The cases share one data folder and one world, so the save left by the case before is
    // removed first.
    std::filesystem::remove(save);
    if (c.saved) {
      data::PlayInfo p = data::PlayInfo::Fresh();
      p.MyData.version = c.version ? std::string(c.version) : engine::files::AppVersion();
      p.MyData.selectColor = c.colour;
      // The save is placed before the counting hook is set, so this write is not counted.
      ASSERT_TRUE(engine::files::WriteAtomic(save, data::EncodeProfile(p)));
    }
    int writes = 0;
    // A save written atomically ends with a rename onto its final path, so each such rename counts
    // as one complete write. The hook returns 0 to let every operation go ahead.
    engine::files::SetFaultHook([&](engine::files::FileOp op, const std::filesystem::path& path) {
      if (op == engine::files::FileOp::Rename && path == save) ++writes;
      return 0;
    });
    Open();
    // A few more frames are run so that a save made shortly after the opening is counted as well.
    Frames(3);
    // The hook holds a reference to the local `writes`, so it has to be removed before this pass
    // of the loop ends.
    engine::files::SetFaultHook({});
    EXPECT_EQ(writes, c.writes);
    EXPECT_EQ(store->playInfo.MyData.selectColor, c.colourAfter);
    std::string error;
    // The file is read back because a colour corrected in memory alone would come back wrong at
    // the next start. In the last case 150 must have become 99 in both places.
    const auto onDisk = data::DecodeProfile(*engine::files::ReadAll(save), &error);
    ASSERT_TRUE(onDisk.has_value()) << error;
    EXPECT_EQ(onDisk->MyData.selectColor, c.colourAfter);
  }
}

TEST_F(MenuSceneTest, ATabShowsItsPanelAndAloneIsMarked) {
  Open();
  struct Tab {
    Button* button;
    GameObject* panel;
  };
  // The shop stands at both ends of the list, so it is opened once at the start and once more
  // after other tabs, when its panel must come back.
  const Tab tabs[] = {{menu->btnShop, menu->panShop}, {menu->btnStatus, menu->panStatus},
                      {menu->btnSettings, menu->panSettings}, {menu->btnHighScore, menu->panHighScore},
                      {menu->btnShop, menu->panShop}};
  for (const Tab& open : tabs) {
    ASSERT_TRUE(Press(open.button));
    for (const Tab& t : tabs) {
      // Compared by button and not by position in the list, so both shop entries count as open
      // together.
      const bool isOpen = t.button == open.button;
      EXPECT_EQ(t.panel->ActiveSelf(), isOpen) << open.button->Object().Name() << " / " << t.panel->Name();
      EXPECT_EQ(ChildOf(t.button->Object(), 0).ActiveSelf(), isOpen) << open.button->Object().Name();
      EXPECT_EQ(t.button->Object().GetComponent<engine::ui::Image>()->color,
                isOpen ? menu->colorActive : menu->colorDeactive);
    }
  }
}

TEST_F(MenuSceneTest, APanelPulsesFromItsDesignedScaleHoweverFastTheTabIsPressed) {
  Open();
  GameObject& panel = *menu->panStatus;
  ASSERT_TRUE(Press(menu->btnStatus));
  Frames(9);  // the peak: 1 + 0.05 / 1
  EXPECT_NEAR(panel.GetTransform().LocalScale().x, 1.05f, 2e-3f);
  // Each press comes 7 frames after the last, while the pulse is still running. A pulse that took
  // the current scale as its base would climb past 1.05 with every press.
  for (int i = 0; i < 4; ++i) {
    ASSERT_TRUE(Press(menu->btnStatus));
    Frames(7);
    EXPECT_LE(panel.GetTransform().LocalScale().x, 1.05f + 1e-3f);
  }
  // Half a second without a press lets the last pulse end, and the panel must be back at exactly
  // its designed scale.
  Frames(30);
  EXPECT_NEAR(panel.GetTransform().LocalScale().x, 1.0f, 1e-4f);
}

TEST_F(MenuSceneTest, TheSheetSlidesDownOnlineWithItsTabsAndBackUp) {
  Open();
  auto& rect = engine::ui::RectOf(*menu->panInfo);
  // The sheet moves between plus and minus half its own height. A sheet 800 high waits at 400 and
  // comes to rest at -400.
  const float h = rect.Size().y;
  EXPECT_FLOAT_EQ(rect.AnchoredPosition().y, h * 0.5f);  // up, out of view
  ASSERT_TRUE(Press(menu->btnStatusTemp));
  EXPECT_TRUE(menu->panStatusOpen);
  EXPECT_FALSE(menu->panConnect->ActiveSelf());
  // Both scales are read with no frame after the press, so they must be set by the press itself
  // and not reached through a tween.
  EXPECT_EQ(menu->btnShop->GetTransform().LocalScale().x, 1.2f);
  EXPECT_EQ(menu->btnStatus->GetTransform().LocalScale().x, 1.2f);
  // This comes to 33 frames, by which time the slide must have arrived.
  Seconds(0.55f);
  EXPECT_NEAR(rect.AnchoredPosition().y, h * -0.5f, 1e-2f);
  ASSERT_TRUE(Press(menu->btnStatusTemp));
  EXPECT_FALSE(menu->panStatusOpen);
  EXPECT_EQ(menu->btnShop->GetTransform().LocalScale().x, 0);
  EXPECT_EQ(menu->btnStatus->GetTransform().LocalScale().x, 0);
  Seconds(0.55f);
  EXPECT_NEAR(rect.AnchoredPosition().y, h * 0.5f, 1e-2f);
}

// Online, the shop and upgrade tabs pop in at their larger scale and then
// rest at the size of the others, side by side; the open tab's mark stays
// under its caption, and the open tab is as large as the idle ones.
TEST_F(MenuSceneTest, TheTabsRestAtOneSizeApartAndTheMarkStaysUnderTheCaption) {
  Open();
  ASSERT_TRUE(Press(menu->btnStatusTemp));
  // The slide and the tabs' pop must both be over, or the sizes would be measured in mid-motion.
  Seconds(0.6f);
  Button* tabs[] = {menu->btnShop, menu->btnStatus, menu->btnSettings, menu->btnHighScore};
  for (Button* open : tabs) {
    SCOPED_TRACE(open->Object().Name());
    ASSERT_TRUE(Press(open));
    Seconds(0.4f);
    // Scales have changed since the last layout, so the rectangles are brought up to date before
    // they are compared.
    menu->panInfo->GetComponentInParent<engine::ui::Canvas>()->Layout();
    const engine::ui::Rect first = engine::ui::RectOf(tabs[0]->Object()).CanvasRect();
    for (std::size_t i = 0; i < 4; ++i) {
      const engine::ui::Rect r = engine::ui::RectOf(tabs[i]->Object()).CanvasRect();
      EXPECT_NEAR(r.width, first.width, 0.5f) << tabs[i]->Object().Name();
      EXPECT_NEAR(r.height, first.height, 0.5f) << tabs[i]->Object().Name();
      if (i > 0) {
        // The array lists the tabs from left to right, so each one is compared with its neighbour
        // before it, and a gap is required.
        const engine::ui::Rect left = engine::ui::RectOf(tabs[i - 1]->Object()).CanvasRect();
        EXPECT_LT(left.x + left.width, r.x) << tabs[i - 1]->Object().Name() << " touches " << tabs[i]->Object().Name();
      }
    }
    GameObject& mark = ChildOf(open->Object(), 0);
    ASSERT_TRUE(mark.ActiveSelf());
    const engine::ui::Rect drawnMark = engine::ui::RectOf(mark).CanvasRect();
    // The y of a rectangle is its lower edge. For a mark at y 0 and 100 high, the caption must
    // therefore start at 36 or above.
    const engine::ui::Rect caption = engine::ui::RectOf(ChildOf(open->Object(), 2)).CanvasRect();
    // The bar and arrow fill the lowest third of the mark's picture.
    EXPECT_LE(drawnMark.y + drawnMark.height * 0.36f, caption.y) << "the mark covers the caption";
  }
}

TEST_F(MenuSceneTest, WithoutANetworkTheSheetShowsTheNoticeWhichStaysAfterClosing) {
  // Replaces the reachable network that the fixture pinned; SceneFixture's TearDown() lifts the
  // pin again.
  engine::links::PinReachable(0);
  Open();
  // Without a network the shop tab must not pop in, so its scale is compared with what it was
  // before the press and not with a fixed number.
  const float shopScale = menu->btnShop->GetTransform().LocalScale().x;
  ASSERT_TRUE(Press(menu->btnStatusTemp));
  EXPECT_TRUE(menu->panStatusOpen);
  EXPECT_TRUE(menu->panConnect->ActiveSelf());
  EXPECT_EQ(menu->btnShop->GetTransform().LocalScale().x, shopScale);
  ASSERT_TRUE(Press(menu->btnStatusTemp));
  EXPECT_FALSE(menu->panStatusOpen);
  EXPECT_TRUE(menu->panConnect->ActiveSelf());
}

TEST_F(MenuSceneTest, PlaySetsTheGameTypeAtOnceAndLeavesForTheRunAfterAMoment) {
  Open();
  // The opening curtain needs this time to clear; the later checks that it draws shut are only
  // meaningful from an open one.
  Seconds(0.5f);
  const auto* overlay = hud::GameMasterUI::Instance();
  ASSERT_NE(overlay, nullptr);
  ASSERT_FALSE(overlay->curtain->Object().ActiveSelf()) << "the menu opened from its curtain";
  ASSERT_TRUE(Press(menu->btnStart));
  EXPECT_EQ(core::GMCORE::Instance()->currentType, core::GMCORE::GameType::Main);
  Frames(3);
  EXPECT_GT(overlay->curtain->color.a, 0) << "the press shows at once: the curtain draws shut";
  // With the 3 frames above this makes 33 frames, or 0.55 s after the press: the curtain is fully
  // shut but the menu is still the active scene.
  Seconds(0.5f);
  EXPECT_EQ(world->ActiveSceneName(), "Menu");
  EXPECT_FLOAT_EQ(overlay->curtain->color.a, 1);
  // Another 12 frames bring the total to 0.75 s, so the change of scene must fall between the two
  // checks.
  Seconds(0.2f);
  EXPECT_EQ(world->ActiveSceneName(), "Main");
  // The run opens from its own curtain, black while its first frames settle.
  const auto* run = hud::GameMasterUI::Instance();
  // The run has an overlay of its own. The pointer taken from the menu belongs to a scene that has
  // been left and must not be used from here on.
  ASSERT_NE(run, nullptr);
  EXPECT_TRUE(run->curtain->Object().ActiveSelf());
  Seconds(0.6f);
  EXPECT_FALSE(run->curtain->Object().ActiveSelf());
}

TEST_F(MenuSceneTest, TheDressingRoomOpensFromTheMenuAndLeadsBack) {
  Open();
  ASSERT_TRUE(Press(menu->btnCharacters));
  // Unlike play, this button changes the scene within two frames, without waiting for a curtain.
  Frames(2);
  ASSERT_EQ(world->ActiveSceneName(), "Menu_Characters");
  // The menu's objects went with its scene, so the dressing room's widgets are looked up by name
  // and `menu` is not touched again.
  GameObject* back = world->Find("btnBack");
  ASSERT_NE(back, nullptr);
  ASSERT_NE(world->Find("MenuCharacter"), nullptr);
  ASSERT_TRUE(back->GetComponent<Button>()->Press());
  Frames(2);
  EXPECT_EQ(world->ActiveSceneName(), "Menu");
  // Coming back must also leave the game state as it is before a run, not just show the right
  // scene.
  EXPECT_EQ(core::GMCORE::Instance()->currentStatus, core::GMCORE::GameStatus::BeforeGameStart);
}

}  // namespace
