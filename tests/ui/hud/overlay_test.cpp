// The overlay: stepped backdrop fades, which request each state refuses,
// the dialog typed one character a frame, the gift offer and its grant, and
// the promotion banner. Built with the real overlay layout.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ads/ads_managers.h"
#include "data/game_manager_data.h"
#include "data/player_messages.h"
#include "engine/anim/animator.h"
#include "engine/anim/animator_system.h"
#include "engine/scene/game_object.h"
#include "engine/platform/links.h"
#include "engine/platform/log.h"
#include "engine/random.h"
#include "engine/platform/settings_store.h"
#include "engine/render/screen.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "engine/scene/world.h"
#include "scenes/overlay.h"
#include "support/alloc_counter.h"
#include "support/temp_data_dir.h"
#include "ui/common/game_master_ui.h"

namespace {

namespace fs = std::filesystem;
using hud::GameMasterUI;

constexpr float kDt = 0.05f;  // one fade step a frame

// Keeps each code it is handed, in call order, so a test can read both which gift was granted and
// how often.
class RecordingGiver : public engine::Component, public hud::GiftGiver {
 public:
  void GiveGift(ads::GiftCode code) override { codes.push_back(static_cast<int>(code)); }
  std::vector<int> codes;  // the codes' stored values
};

// The comparisons are strict, so rectangles that merely share an edge do not overlap: with a
// spanning x 0 to 10 and b starting at x 10, 10 < 10 fails.
bool Overlap(const engine::ui::Rect& a, const engine::ui::Rect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// Time passes only through Step, so a test can tell what a request sets inside the call from what
// later frames do. The raw pointers refer to objects owned by world_: they are dead after TearDown
// until SetUp fills them again.
class OverlayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_.reset();  // the old folder goes before the new one of the same name is made
    dir_ = std::make_unique<testing_support::TempDataDir>("ko_overlay_");
    world_ = std::make_unique<engine::World>();
    world_->AddSystem<engine::AnimatorSystem>();
    world_->BeginBuild();
    store = &world_->CreateObject("Data").AddComponent<data::GameManagerData>();
    overlay = &scenes::BuildOverlay(*world_);
    giver = &world_->CreateObject("Giver").AddComponent<RecordingGiver>();
    // Only these two codes get a giver. The test of a gift without a giver relies on this when it
    // offers codes 4 and 9.
    for (ads::GiftCode code : {ads::GiftCode::Continue, ads::GiftCode::FreeCoins}) overlay->SetGiftGiver(code, *giver, *giver);
    world_->EndBuild();
    // One frame has already run when a test body starts, which the curtain test counts on: its
    // first black frame is this one.
    Step(1);
  }
  // The opener goes first because a test may have set one that captures its own local vector. The
  // world goes before its data folder; left to the destructor the order would be the reverse,
  // since dir_ is declared after world_.
  void TearDown() override {
    engine::links::SetOpener({});
    world_.reset();
    dir_.reset();
  }
  void Step(int frames) {
    for (int i = 0; i < frames; ++i) world_->RunFrame(kDt);
  }
  float Alpha() const { return overlay->panFade->color.a; }
  bool BackdropShown() const { return overlay->panFade->Object().ActiveSelf(); }
  const std::string& Dialog() const { return overlay->textDialog->Text(); }
  // Brings the overlay up with the left panel.
  void Up() {
    overlay->LeftShow();
    Step(9);
    // A failed ASSERT leaves only this helper, and the calling test goes on. Nine frames are
    // enough for the half fade, whose alpha takes the eight values from 0 to 0.35.
    ASSERT_TRUE(overlay->isFading);
    ASSERT_FALSE(overlay->inProgress);
  }

  std::unique_ptr<engine::World> world_;
  data::GameManagerData* store = nullptr;
  GameMasterUI* overlay = nullptr;
  RecordingGiver* giver = nullptr;
  std::unique_ptr<testing_support::TempDataDir> dir_;
};

TEST_F(OverlayTest, AHalfFadeInStepsToPointThreeFiveInEightStepsAndOutInEight) {
  EXPECT_FALSE(BackdropShown());
  overlay->FadeIn(true);
  EXPECT_TRUE(overlay->inProgress);  // set inside the call
  // The first sample is taken before any frame, so alphas[i] is the alpha after i frames.
  std::vector<float> alphas{Alpha()};
  for (int i = 0; i < 9; ++i) {
    Step(1);
    alphas.push_back(Alpha());
  }
  for (int i = 0; i < 8; ++i) EXPECT_NEAR(alphas[static_cast<std::size_t>(i)], 0.05f * i, 1e-5f) << i;
  EXPECT_NEAR(alphas[8], 0.35f, 1e-5f);  // never the target itself
  EXPECT_FALSE(overlay->inProgress);
  EXPECT_TRUE(overlay->isFading);

  // FadeIn alone names no panel, so one is set by hand to show below that the end of the fade-out
  // clears it to 0.
  overlay->typeShow = 1;
  overlay->FadeOut(true);
  // The fade-out starts at 0.4, set inside the call, and not at the 0.35 the fade-in stopped at.
  // Seven frames take it to 0.4 - 7 * 0.05 = 0.05, and the eighth hides the backdrop.
  EXPECT_NEAR(Alpha(), 0.4f, 1e-5f);
  Step(7);
  EXPECT_NEAR(Alpha(), 0.05f, 1e-5f);
  EXPECT_TRUE(BackdropShown());
  Step(1);
  EXPECT_FALSE(BackdropShown());
  EXPECT_FALSE(overlay->isFading);
  EXPECT_FALSE(overlay->inProgress);
  EXPECT_EQ(overlay->typeShow, 0);
}

// The nineteenth frame brings the alpha to 19 * 0.05 = 0.95; the twentieth adds nothing and only
// ends the fade. On the way out the twentieth frame is the one that hides the backdrop.
TEST_F(OverlayTest, AFullFadeTakesTwentyStepsEachWay) {
  overlay->FadeIn(false);
  Step(19);
  EXPECT_TRUE(overlay->inProgress);
  Step(1);
  EXPECT_FALSE(overlay->inProgress);
  EXPECT_NEAR(Alpha(), 0.95f, 1e-5f);
  overlay->FadeOut(false);
  Step(19);
  EXPECT_TRUE(BackdropShown());
  Step(1);
  EXPECT_FALSE(BackdropShown());
}

// What the overlay's state looks like from outside, to tell a refused request
// (nothing changes) from an accepted one.
struct Snapshot {
  int typeShow, giftRecived;
  bool isFading, inProgress, typing;
  std::string text;
  // Compares member by member, so a change in any one field is enough to count a request as
  // accepted.
  friend bool operator==(const Snapshot&, const Snapshot&) = default;
};

TEST_F(OverlayTest, EachStateRefusesTheRequestsItShould) {
  // The order carries meaning: the values index `accepted`, the loop runs from the first to the
  // last, and the set-up below tests for state >= Upp.
  enum State { Idle, FadingIn, Upp, FadingOut };
  struct Request {
    const char* name;
    void (*call)(GameMasterUI&);
    bool accepted[4];  // Idle, fading in, up, fading out
  };
  // Both fading columns are false throughout: a fade under way shuts out every request here.
  // DialogShow is the only show request taken while the overlay is up, and ShowOffAll the only
  // closing one refused while it is idle.
  const Request requests[] = {
      {"LeftShow", [](GameMasterUI& o) { o.LeftShow(); }, {true, false, false, false}},
      {"BottomShow", [](GameMasterUI& o) { o.BottomShow(ads::GiftCode::VideoCoin); }, {true, false, false, false}},
      {"DialogShow", [](GameMasterUI& o) { o.DialogShow("Hi there"); }, {true, false, true, false}},
      {"NextLevelShow", [](GameMasterUI& o) { o.NextLevelShow(); }, {true, false, false, false}},
      {"LeftShowOff", [](GameMasterUI& o) { o.LeftShowOff(); }, {true, false, true, false}},
      {"BottomShowOff", [](GameMasterUI& o) { o.BottomShowOff(); }, {true, false, true, false}},
      {"DialogShowOff", [](GameMasterUI& o) { o.DialogShowOff(); }, {true, false, true, false}},
      {"NextLevelShowOff", [](GameMasterUI& o) { o.NextLevelShowOff(); }, {true, false, true, false}},
      {"ShowOffAll", [](GameMasterUI& o) { o.ShowOffAll(); }, {false, false, true, false}},
  };
  for (const Request& r : requests) {
    for (int state = Idle; state <= FadingOut; ++state) {
      // The fixture is rebuilt by hand for each pair of request and state, 36 times in all, so no
      // request sees what an earlier one left. SetUp also refills `overlay`, which is why it is
      // read again after this.
      TearDown();
      SetUp();
      // The steps add up: fading in is LeftShow alone, up is the same plus nine frames, and fading
      // out adds LeftShowOff with no frame after it.
      if (state != Idle) overlay->LeftShow();
      if (state >= Upp) Step(9);
      if (state == FadingOut) overlay->LeftShowOff();
      auto snap = [this] {
        return Snapshot{overlay->typeShow, overlay->giftRecived, overlay->isFading, overlay->inProgress,
                        overlay->IsTyping(), Dialog()};
      };
      const Snapshot before = snap();
      r.call(*overlay);
      // No frame runs between the two snapshots, so a request counts as accepted only if it
      // changes something inside the call itself.
      EXPECT_EQ(!(snap() == before), r.accepted[state]) << r.name << " in state " << state;
    }
  }
}

TEST_F(OverlayTest, ADialogTypesOneCharacterAFrame) {
  overlay->DialogShow("Thank you for help.");
  EXPECT_EQ(overlay->typeShow, 3);
  EXPECT_TRUE(BackdropShown());
  // The first character is put up by the call, so n frames later n + 1 are on show: four frames
  // give the five of "Thank". All 19 are there after 18 frames, and the 30 below leave plenty to
  // spare.
  EXPECT_EQ(Dialog(), "T");
  Step(1);
  EXPECT_EQ(Dialog(), "Th");
  Step(3);
  EXPECT_EQ(Dialog(), "Thank");
  Step(30);
  EXPECT_EQ(Dialog(), "Thank you for help.");
  EXPECT_FALSE(overlay->IsTyping());
}

TEST_F(OverlayTest, ADialogTypesWholeCharactersOfAnyLength) {
  // One, two, three and four bytes a character: never half of one on show.
  const std::string text = "a\u00e9\u20ac\U0001F600b";
  const char* shown[] = {"a", "a\u00e9", "a\u00e9\u20ac", "a\u00e9\u20ac\U0001F600", "a\u00e9\u20ac\U0001F600b"};
  overlay->DialogShow(text);
  // Each prefix is checked before its frame is run, so the first one tests what DialogShow itself
  // put up. The prefixes end at bytes 1, 3, 6, 10 and 11; a cut at any other byte would split a
  // character.
  for (const char* expected : shown) {
    EXPECT_EQ(Dialog(), expected);
    Step(1);
  }
  EXPECT_EQ(Dialog(), text);
  EXPECT_FALSE(overlay->IsTyping());
}

TEST_F(OverlayTest, ANewDialogOverAnUnfinishedOneIsTypedAlone) {
  // At 62 characters this text has only 10 on show after nine frames, so the second dialog is sure
  // to interrupt it. Should the old typing run on, its characters would mix with the new text.
  overlay->DialogShow("You must watch to the end of video. You must watch to the end.");
  Step(9);  // the backdrop is up, the first text still typing
  ASSERT_TRUE(overlay->IsTyping());
  overlay->DialogShow("Thank you for help.");
  EXPECT_EQ(Dialog(), "T");
  Step(40);
  EXPECT_EQ(Dialog(), "Thank you for help.");
}

TEST_F(OverlayTest, ADialogOverAnotherPanelClosesAsTheDialogOnly) {
  Up();
  overlay->DialogShow("No ads exists, please wait a few minutes");
  EXPECT_EQ(overlay->typeShow, 3);
  EXPECT_FALSE(overlay->inProgress);  // no second fade
  // The message has 40 characters, so 50 frames finish the typing before the overlay is closed.
  Step(50);
  overlay->ShowOffAll();
  Step(2);
  // The left panel was opened first, but the dialog has taken over typeShow, so closing everything
  // must play the dialog's closing state.
  EXPECT_TRUE(overlay->anim->IsInState("DialogShowOff"));
}

// The first dialog starts the backdrop's fade, and requests are refused while it runs, so the
// second text is dropped and not queued.
TEST_F(OverlayTest, TwoDialogsInOneFrameWhileIdleKeepTheFirst) {
  overlay->DialogShow("The item already have.");
  overlay->DialogShow("Thank you for help.");
  Step(40);
  EXPECT_EQ(Dialog(), "The item already have.");
}

TEST_F(OverlayTest, AnOfferWhileADialogIsUpIsRefused) {
  // Set by hand to a value the refused offer would not write: Continue is stored as 1, so an offer
  // let through by mistake would show up as 1 here.
  overlay->giftRecived = 2;
  overlay->DialogShow("Hello");
  Step(9);
  overlay->BottomShow(ads::GiftCode::Continue);
  EXPECT_EQ(overlay->giftRecived, 2);
  EXPECT_EQ(overlay->typeShow, 3);
}

TEST_F(OverlayTest, AGiftIsGrantedOnceByItsGiverAndTheProfileSaved) {
  overlay->BottomShow(ads::GiftCode::FreeCoins);
  EXPECT_EQ(overlay->giftRecived, 2);
  EXPECT_EQ(overlay->typeShow, 2);
  EXPECT_EQ(overlay->textOffer->Text(), GameMasterUI::OfferText(ads::GiftCode::FreeCoins));  // the offer says what it gives
  EXPECT_NE(GameMasterUI::OfferText(ads::GiftCode::Continue), GameMasterUI::OfferText(ads::GiftCode::FreeCoins));
  const fs::path save = store->FilePath();
  // The file is removed before each AdsGift, so finding it afterwards proves that this very call
  // wrote it.
  fs::remove(save);
  overlay->AdsGift();
  EXPECT_EQ(giver->codes, std::vector<int>{2});
  EXPECT_EQ(overlay->giftRecived, 0);
  EXPECT_TRUE(fs::exists(save));
  fs::remove(save);
  overlay->AdsGift();  // nothing on offer: nothing granted, still saved
  EXPECT_EQ(giver->codes, std::vector<int>{2});
  EXPECT_TRUE(fs::exists(save));
}

TEST_F(OverlayTest, AnOfferForgetsThatAnEarlierGiftWasHandedOver) {
  // Added while the world is already running, so BottomShow has to reach the facade at the time of
  // the call for the flag to be cleared.
  auto& facade = world_->CreateObject("AdsManagers").AddComponent<ads::AdsManagers>();
  facade.received = true;  // an earlier video paid its gift out
  overlay->BottomShow(ads::GiftCode::FreeCoins);
  EXPECT_FALSE(facade.received);
  // So a video closed before its end withdraws this offer.
  Step(9);
  facade.HandleRewardBasedVideoClosed();
  EXPECT_EQ(overlay->giftRecived, 0);
  EXPECT_TRUE(giver->codes.empty());
}

TEST_F(OverlayTest, AGiftWithoutAGiverGrantsNothingButIsCleared) {
  // The capture must exist before AdsGift is called, or the warning would not be in it.
  engine::log::Capture log;
  overlay->giftRecived = 4;
  overlay->AdsGift();
  EXPECT_TRUE(giver->codes.empty());
  EXPECT_EQ(overlay->giftRecived, 0);
  EXPECT_TRUE(log.Contains(engine::log::Level::Warning, "gift 4"));
  // Outside the codes 0 to 4 that the offer texts are checked for; an unknown code must be cleared
  // as well, or it would stay on offer.
  overlay->giftRecived = 9;
  overlay->AdsGift();
  EXPECT_EQ(overlay->giftRecived, 0);
}

TEST_F(OverlayTest, WatchingWithNoVideoReadySaysSoAndKeepsTheOffer) {
  overlay->BottomShow(ads::GiftCode::Continue);
  Step(9);
  overlay->ShowAds();
  // The message needs 39 frames after its first character; the rest leaves room for whatever runs
  // before the typing starts.
  Step(60);
  EXPECT_EQ(Dialog(), "No ads exists, please wait a few minutes");
  EXPECT_EQ(overlay->giftRecived, 1);
}

// Once its gift is paid the offer goes and offers nothing more: its WATCH
// would otherwise play a second video for no gift.
TEST_F(OverlayTest, APaidOfferLeavesAndWatchingAgainOffersNothing) {
  overlay->BottomShow(ads::GiftCode::FreeCoins);
  Step(12);
  ASSERT_TRUE(overlay->panOffer->ActiveSelf());
  overlay->AdsGift();
  EXPECT_EQ(giver->codes, std::vector<int>{2});
  // Checked with no frame run since AdsGift, so the offer is switched off inside that call and
  // cannot be pressed even for one frame.
  EXPECT_FALSE(overlay->panOffer->ActiveSelf());
  overlay->DialogShow("Thank you for help.");
  Step(40);
  EXPECT_EQ(Dialog(), "Thank you for help.");
  overlay->DialogShowOff();
  // Lets the fade-out end. Until then the next BottomShow would be refused and the second half of
  // this test would check nothing.
  Step(12);
  EXPECT_EQ(overlay->typeShow, 0);
  // A press of WATCH with nothing on offer: no video, no message.
  overlay->BottomShow(ads::GiftCode::FreeCoins);
  Step(12);
  overlay->giftRecived = 0;  // withdrawn, as a video closed early does
  overlay->ShowAds();
  Step(40);
  // A closed dialog keeps its last text, so finding the old one here means no new message has
  // started typing.
  EXPECT_EQ(Dialog(), "Thank you for help.");  // untouched: nothing was said
  EXPECT_EQ(overlay->typeShow, 0);
  EXPECT_TRUE(giver->codes == std::vector<int>{2});
}

// A scene opens from the black curtain in front of everything: held for its
// first frames, then lifted step by step and hidden. It takes no press and
// holds up none of the overlay's panels; PLAY draws it shut again.
TEST_F(OverlayTest, TheSceneOpensFromTheCurtainWhichHoldsUpNothing) {
  ASSERT_NE(overlay->curtain, nullptr);
  engine::Transform& front = overlay->curtain->GetTransform();
  // Later siblings are drawn over earlier ones, so the curtain covers the rest only while it is
  // its parent's last child.
  EXPECT_EQ(front.SiblingIndex() + 1, front.Parent()->ChildCount()) << "the curtain is drawn last";
  EXPECT_FALSE(overlay->curtain->raycastTarget);
  EXPECT_FLOAT_EQ(overlay->curtain->color.a, 1);  // the first frame ran: still black
  overlay->BottomShow(ads::GiftCode::FreeCoins);
  EXPECT_EQ(overlay->typeShow, 2) << "the offer is not held up by the curtain";
  std::vector<float> alphas;
  // Stops at the frame that hides the curtain, with 14 frames as the limit so a curtain that never
  // lifts fails below and does not hang the test.
  for (int i = 0; i < 14 && overlay->curtain->Object().ActiveSelf(); ++i) {
    Step(1);
    alphas.push_back(overlay->curtain->color.a);
  }
  EXPECT_FALSE(overlay->curtain->Object().ActiveSelf());
  // At least ten samples rule out a curtain that vanishes in a jump.
  ASSERT_GE(alphas.size(), 10u);
  EXPECT_FLOAT_EQ(alphas.front(), 1);  // the second frame held black too
  for (std::size_t i = 1; i < alphas.size(); ++i) EXPECT_LE(alphas[i], alphas[i - 1]);
  EXPECT_NEAR(alphas.back(), 0, 1e-4f);
  overlay->CloseCurtain(0.5f);
  EXPECT_TRUE(overlay->curtain->Object().ActiveSelf());
  // Two frames, 0.1 s, leave the curtain partly drawn. Twelve more make 0.7 s, past the 0.5 asked
  // for, and it must then stay active at full black, unlike after the lift.
  Step(2);
  EXPECT_GT(overlay->curtain->color.a, 0);
  EXPECT_LT(overlay->curtain->color.a, 1);
  Step(12);
  EXPECT_FLOAT_EQ(overlay->curtain->color.a, 1);
  EXPECT_TRUE(overlay->curtain->Object().ActiveSelf());
}

TEST_F(OverlayTest, TheOffersButtonsWatchAndClose) {
  overlay->BottomShow(ads::GiftCode::FreeCoins);
  Step(12);
  // Pressed through the button found by name, so the test covers the layout's wiring as well as
  // the method behind it.
  auto* watch = world_->Find("Watch")->GetComponent<engine::ui::Button>();
  ASSERT_TRUE(watch->Press());
  Step(60);
  EXPECT_EQ(Dialog(), "No ads exists, please wait a few minutes");
  world_->Find("DialogOK")->GetComponent<engine::ui::Button>()->Press();
  Step(12);
  EXPECT_EQ(overlay->typeShow, 0);
  EXPECT_FALSE(BackdropShown());
}

TEST_F(OverlayTest, TheDataLayerReachesThePlayerThroughTheDialog) {
  // The fixture never registers the overlay with PlayerMessages; building it and running a frame
  // must be enough.
  ASSERT_EQ(data::PlayerMessages::Current(), overlay);
  data::PlayerMessages::Show("Progress cannot be saved.");
  Step(40);
  EXPECT_EQ(Dialog(), "Progress cannot be saved.");
}

TEST_F(OverlayTest, ABannerShownTwiceOpensOnlyTheSecondGame) {
  std::vector<std::string> opened;
  engine::links::SetOpener([&opened](std::string_view url) {
    opened.emplace_back(url);
    return true;
  });
  // A fixed seed makes the banner's choice of game the same on each run.
  engine::random::Seed(5);
  overlay->ShowBanner();
  engine::GameObject* banner = overlay->bannerVESK;
  ASSERT_TRUE(banner->ActiveSelf());
  overlay->ShowBanner();
  const std::string name = banner->GetTransform().Child(0).Child(0).Object().GetComponent<engine::ui::Label>()->Text();
  auto* button = banner->GetTransform().Child(1).Object().GetComponent<engine::ui::Button>();
  // The second showing has to replace the first one's listener. If it added its own, one press
  // would open two links.
  ASSERT_EQ(button->onClick.ListenerCount(), 1u);
  button->onClick.Invoke();
  ASSERT_EQ(opened.size(), 1u);
  bool match = false;
  for (const hud::AnotherGame& game : overlay->anotherGame)
    if (game.name == name) match = opened[0] == game.url;
  EXPECT_TRUE(match) << opened[0] << " for " << name;
  overlay->HideBanner();
  EXPECT_FALSE(banner->ActiveSelf());
}

TEST_F(OverlayTest, TheBannersPictureNameLineAndButtonStandApartAndEveryGamesTextFits) {
  using engine::ui::Rect;
  using engine::ui::RectOf;
  engine::Transform& banner = overlay->bannerVESK->GetTransform();
  engine::Transform& picture = banner.Child(0);
  auto* name = picture.Child(0).Object().GetComponent<engine::ui::Label>();
  auto* line = picture.Child(1).Object().GetComponent<engine::ui::Label>();
  ASSERT_NE(name, nullptr);
  ASSERT_NE(line, nullptr);
  auto* canvas = overlay->Object().GetComponent<engine::ui::Canvas>();
  // Two screen shapes, one about 1.8 times as high as wide and one about 2.2. No frame runs after
  // the size changes, so the layout is asked for directly before any rectangle is read.
  for (const auto& [w, h] : {std::pair{720, 1280}, std::pair{1080, 2340}}) {
    engine::screen::SetSize(w, h);
    canvas->Layout();
    // The order is relied on below: index 1 is the name's rectangle and index 2 the line's.
    const std::pair<const char*, Rect> parts[] = {{"picture", RectOf(picture.Object()).CanvasRect()},
                                                  {"name", RectOf(name->Object()).CanvasRect()},
                                                  {"line", RectOf(line->Object()).CanvasRect()},
                                                  {"button", RectOf(banner.Child(1).Object()).CanvasRect()}};
    const Rect plate = RectOf(banner.Object()).CanvasRect();
    for (std::size_t a = 0; a < 4; ++a) {
      const Rect& r = parts[a].second;
      EXPECT_TRUE(r.x >= plate.x && r.x + r.width <= plate.x + plate.width && r.y >= plate.y &&
                  r.y + r.height <= plate.y + plate.height)
          << parts[a].first << " leaves the banner on " << w << "x" << h;
      // Starting at a + 1 checks each of the six pairs once and never a part against itself.
      for (std::size_t b = a + 1; b < 4; ++b)
        EXPECT_FALSE(Overlap(r, parts[b].second)) << parts[a].first << " and " << parts[b].first << " on " << w << "x" << h;
    }
    for (const hud::AnotherGame& game : overlay->anotherGame) {
      name->SetText(game.name);
      line->SetText(game.description);
      // The name is held to its width, while the line is held to its height.
      EXPECT_LE(name->PreferredWidth(), parts[1].second.width) << game.name;
      EXPECT_LE(line->PreferredHeight(), parts[2].second.height) << game.description;
    }
  }
  // The screen size is global and outlives the world, so the usual one is put back for later
  // tests.
  engine::screen::SetSize(720, 1280);
}

TEST_F(OverlayTest, TheGiftOffersLineFitsAndStaysClearOfItsTitleAndTheWatchButton) {
  using engine::ui::RectOf;
  auto* canvas = overlay->Object().GetComponent<engine::ui::Canvas>();
  // The parts the hint must stay clear of are looked up by name among its direct siblings only.
  engine::Transform& body = *overlay->textOffer->GetTransform().Parent();
  for (const auto& [w, h] : {std::pair{720, 1280}, std::pair{1080, 2340}}) {
    engine::screen::SetSize(w, h);
    canvas->Layout();
    const engine::ui::Rect hint = RectOf(overlay->textOffer->Object()).CanvasRect();
    for (const char* other : {"Title", "Watch", "gift", "OfferClose"}) {
      engine::GameObject* part = nullptr;
      for (engine::Transform* child : body.Children())
        if (child->Object().Name() == other) part = &child->Object();
      ASSERT_NE(part, nullptr) << other;
      EXPECT_FALSE(Overlap(hint, RectOf(*part).CanvasRect())) << other << " on " << w << "x" << h;
    }
    for (int code : {0, 1, 2, 3, 4}) {
      overlay->textOffer->SetText(GameMasterUI::OfferText(static_cast<ads::GiftCode>(code)));
      EXPECT_LE(overlay->textOffer->PreferredWidth(), hint.width) << code;
      // The width alone would not show a text that breaks over two lines, so the line count is
      // checked too.
      EXPECT_EQ(overlay->textOffer->LineCount(), 1) << code;
    }
  }
  engine::screen::SetSize(720, 1280);
}

TEST_F(OverlayTest, OurOtherGamesAreCompleteWithSafeLinks) {
  const auto games = scenes::OurOtherGames();
  ASSERT_GE(games.size(), 2u);
  for (const auto& g : games) {
    EXPECT_FALSE(g.name.empty());
    EXPECT_FALSE(g.description.empty());
    EXPECT_NE(g.sprite, nullptr) << g.name;
    // rfind from position 0 can match only at the very start, so this tests the prefix and not an
    // occurrence further in.
    EXPECT_EQ(g.url.rfind("https://", 0), 0u) << g.url;
    EXPECT_TRUE(engine::links::IsOpenable(g.url));
  }
}

TEST_F(OverlayTest, TypingADialogAllocatesNothingAfterTheFirstTime) {
  const std::string first = "You must watch to the end of video.";
  const std::string second = "Thank you for help.";
  // The longer text, 35 characters against 19, goes first, so storage kept from this run is large
  // enough for both.
  overlay->DialogShow(first);
  Step(60);
  overlay->DialogShowOff();
  Step(12);
  testing_support::AllocationScope scope;
  for (int i = 0; i < 3; ++i) {
    // The turns use second, first, second, which is why the last check expects `second`. Each turn
    // waits for the fade-out to end, or the next dialog would be refused.
    overlay->DialogShow(i % 2 ? first : second);
    Step(60);
    overlay->DialogShowOff();
    Step(12);
  }
  EXPECT_EQ(scope.Count(), 0u);
  EXPECT_EQ(Dialog(), second);
}

}  // namespace
