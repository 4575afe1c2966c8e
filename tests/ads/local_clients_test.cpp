// The game's own network clients behind the façade: loading after the delay,
// no fill, the ad screens with their countdown and close control, and the
// rule that only an ad watched to the end of its countdown pays.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

#include "ads/ad_networks.h"
#include "ads/ads_managers.h"
#include "ads/ads_settings.h"
#include "ads/gift_sink.h"
#include "ads/local_ad_screen.h"
#include "engine/platform/log.h"
#include "engine/scene/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "scripted_clients.h"

namespace ads_test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Runs the façade over the local network clients in a real world and moves time on in fixed frames
// of this length. Start installs the settings and the gift sink before it creates the façade. A
// test then lets Seconds pass until ads load, puts a gift on Offer, asks the façade for an ad and
// ends it with PressClose. The outcome is read from the recording overlay, from
// LocalAdScreen::Showing and from the objects in the world.
constexpr float kStep = 1.0f / 60.0f;

// All five identifiers are set, so the fill flags alone decide what loads. With a delay of 0.5 and
// a countdown of 2, waiting 0.6 seconds is enough to load and 2.1 enough to watch to the end.
ads::AdsSettings LocalSettings(ads::LocalFill fill) {
  ads::AdsSettings s;
  s.appId = "app";
  s.idBanner = "banner";
  s.idVideoImage = "interstitial";
  s.idVideoReward = "rewarded";
  s.fallbackGameID = "game";
  s.fill = fill;
  s.loadDelay = 0.5f;
  s.countdown = 2.0f;
  return s;
}

// These sets are filled by position, so reordering the fields of LocalFill would change their
// meaning without a compile error.
constexpr ads::LocalFill kAll{true, true, true, true, true};
constexpr ads::LocalFill kVideoNetworkOnly{false, false, false, true, true};
constexpr ads::LocalFill kBannerOnly{true, false, false, false, false};

// The world owns the façade, and facade is a plain pointer into it: once a scene load has replaced
// the scene, it must not be used again.
class LocalClientsTest : public ::testing::Test {
 protected:
  // Old clients are dropped first and the settings and sink are in place before the façade exists.
  // The one frame at the end has the façade running before the test looks at it.
  void Start(const ads::AdsSettings& settings) {
    ads::ResetClients();
    ads::SetSharedAdsSettings(settings);
    ads::GiftSink::Register(overlay, overlay);
    world = std::make_unique<engine::World>();
    facade = &world->CreateObject("AdsManagers").AddComponent<ads::AdsManagers>();
    world->RunFrame(kStep);
  }
  // The world goes first, so the façade and any open ad screen end while the clients, the sink and
  // the settings are still there. One test also calls this before its first Start, when there is
  // no world and the overlay is not registered, so each step has to bear that.
  void TearDown() override {
    world.reset();
    ads::GiftSink::Unregister(overlay);
    ads::ResetClients();
    ads::ResetSharedAdsSettings();
  }
  void Seconds(float s) {
    // The half rounds to the nearest whole frame. 0.3 seconds are 18 frames, but the float
    // quotient may fall just short of 18 and would then be cut to 17.
    for (int i = 0, n = static_cast<int>(s / kStep + 0.5f); i < n; ++i) world->RunFrame(kStep);
  }
  void Offer(int code) {
    // Cleared so that a later true value can only come from the ad shown for this offer.
    facade->received = false;
    overlay.giftRecived = code;
  }
  // Presses the screen's close control as the player would.
  void PressClose() {
    // A failed ASSERT leaves only this helper; the calling test goes on. The frame after the press
    // lets the closing take effect, since tests expect the screen to be gone as soon as the call
    // returns.
    ads::LocalAdScreen* screen = ads::LocalAdScreen::Showing();
    ASSERT_NE(screen, nullptr);
    ASSERT_NE(screen->CloseButton(), nullptr);
    ASSERT_TRUE(screen->CloseButton()->Press());
    world->RunFrame(kStep);
  }

  RecordingOverlay overlay;
  engine::log::Capture log;
  std::unique_ptr<engine::World> world;
  ads::AdsManagers* facade = nullptr;
};

TEST_F(LocalClientsTest, AdsFillAfterTheLoadDelay) {
  Start(LocalSettings(kAll));
  EXPECT_FALSE(facade->CheckAdsAlive(ads::AdKind::Interstitial));
  EXPECT_FALSE(facade->CheckAdsAlive(ads::AdKind::RewardedVideo));
  // The two waits of 0.3 seconds lie on either side of the 0.5 second delay: the first ends at
  // about 0.32 with the frame from Start, the second at about 0.62.
  Seconds(0.3f);
  EXPECT_FALSE(facade->IsLoadVideoRewarded());
  Seconds(0.3f);
  EXPECT_TRUE(facade->IsLoadVideoRewarded());
  EXPECT_TRUE(facade->CheckAdsAlive(ads::AdKind::Interstitial));
  EXPECT_TRUE(log.Contains(engine::log::Level::Info, "HandleRewardBasedVideoLoaded event received"));
}

TEST_F(LocalClientsTest, RewardedVideoClosedBeforeItsCountdownEndsPaysNothing) {
  Start(LocalSettings(kAll));
  Seconds(0.6f);
  Offer(2);
  facade->ShowVideoRewarded();
  ads::LocalAdScreen* screen = ads::LocalAdScreen::Showing();
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->GetOptions().title, "Advertisement");
  EXPECT_EQ(screen->CountdownText(), "2");
  EXPECT_FALSE(facade->IsLoadVideoRewarded());  // used up; the next one is on its way
  Seconds(1.5f);
  // Half a second of the two is left and the text reads 1, so the countdown is rounded up to whole
  // seconds.
  EXPECT_EQ(screen->CountdownText(), "1");
  EXPECT_FALSE(screen->Watched());
  PressClose();
  EXPECT_EQ(ads::LocalAdScreen::Showing(), nullptr);
  EXPECT_EQ(world->Find("Advertisement"), nullptr);
  EXPECT_THAT(overlay.granted, IsEmpty());
  EXPECT_THAT(overlay.dialogs, ElementsAre("You must watch to the end of video."));
  // The offer is withdrawn although nothing was granted. The video network, tested further down,
  // leaves it standing after a skipped ad.
  EXPECT_EQ(overlay.giftRecived, 0);
  Seconds(0.6f);
  EXPECT_TRUE(facade->IsLoadVideoRewarded());  // requested again right after the show
}

TEST_F(LocalClientsTest, RewardedVideoWatchedToTheEndPaysOnce) {
  Start(LocalSettings(kAll));
  Seconds(0.6f);
  Offer(1);
  facade->ShowVideoRewarded();
  Seconds(2.1f);
  ads::LocalAdScreen* screen = ads::LocalAdScreen::Showing();
  ASSERT_NE(screen, nullptr);  // stays until the player closes it
  EXPECT_TRUE(screen->Watched());
  EXPECT_EQ(screen->CountdownText(), "Done");
  // The grant comes when the countdown ends, with the screen still open. The same check after the
  // close makes sure that closing does not pay a second time.
  EXPECT_THAT(overlay.granted, ElementsAre(1));
  PressClose();
  EXPECT_THAT(overlay.granted, ElementsAre(1));
  EXPECT_THAT(overlay.dialogs, ElementsAre("Thank you for help."));
  EXPECT_TRUE(log.Contains(engine::log::Level::Info, "HandleRewardBasedVideoRewarded event received for 1 coins"));
}

TEST_F(LocalClientsTest, VideoNetworkSkippedLeavesTheOfferAndFinishedPaysWithoutDialog) {
  Start(LocalSettings(kVideoNetworkOnly));
  Seconds(0.6f);
  // IsLoadVideoRewarded stays false when only the video network fills, while CheckAdsAlive counts
  // that network too. The pair shows that the ad below comes from there.
  ASSERT_FALSE(facade->IsLoadVideoRewarded());
  ASSERT_TRUE(facade->CheckAdsAlive(ads::AdKind::RewardedVideo));
  Offer(3);
  facade->ShowVideoRewarded();
  ASSERT_NE(ads::LocalAdScreen::Showing(), nullptr);
  EXPECT_EQ(ads::LocalAdScreen::Showing()->GetOptions().caption, "Rewarded video");
  EXPECT_FALSE(facade->CheckAdsAlive(ads::AdKind::RewardedVideo));
  Seconds(1.0f);
  PressClose();
  EXPECT_THAT(overlay.granted, IsEmpty());
  EXPECT_EQ(overlay.giftRecived, 3);
  EXPECT_THAT(overlay.dialogs, IsEmpty());

  Seconds(0.6f);  // this network loads again by itself
  ASSERT_TRUE(facade->CheckAdsAlive(ads::AdKind::RewardedVideo));
  // No new Offer is made: the code 3 left over from the skipped ad is the one paid out this time.
  facade->ShowVideoRewarded();
  Seconds(2.1f);
  EXPECT_THAT(overlay.granted, IsEmpty());  // this network tells only at the end
  PressClose();
  EXPECT_THAT(overlay.granted, ElementsAre(3));
  EXPECT_THAT(overlay.dialogs, IsEmpty());
  EXPECT_TRUE(facade->received);
}

TEST_F(LocalClientsTest, InterstitialsComeFromThePrimaryNetworkOrTheVideoPlacement) {
  struct Case {
    ads::LocalFill fill;
    const char* caption;
  };
  // With everything filling, the primary network's caption must win over the video placement; with
  // the video network alone, the placement takes its place.
  const Case cases[] = {{kAll, "Break between runs"}, {kVideoNetworkOnly, "Video"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caption);
    // Each round starts from nothing, so no loaded ad or open screen of the round before can
    // answer for this one.
    TearDown();
    Start(LocalSettings(c.fill));
    Seconds(0.6f);
    Offer(2);
    facade->ShowInterstitial();
    ads::LocalAdScreen* screen = ads::LocalAdScreen::Showing();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->GetOptions().caption, c.caption);
    Seconds(0.5f);
    PressClose();
    EXPECT_EQ(ads::LocalAdScreen::Showing(), nullptr);
    EXPECT_THAT(overlay.granted, IsEmpty());  // an interstitial pays nothing
    EXPECT_EQ(overlay.giftRecived, 2);
    Seconds(0.6f);
    EXPECT_TRUE(facade->CheckAdsAlive(ads::AdKind::Interstitial));  // the next one is there again
  }
}

TEST_F(LocalClientsTest, TheBannerShowsOnlyWhenLoadedAndAsked) {
  Start(LocalSettings(kAll));
  Seconds(0.6f);
  EXPECT_EQ(world->Find("AdBanner"), nullptr);  // loaded, but hidden after its request
  facade->ShowBanner();
  world->RunFrame(kStep);
  engine::GameObject* banner = world->Find("AdBanner");
  ASSERT_NE(banner, nullptr);
  EXPECT_TRUE(banner->IsPersistent());
  facade->HideBanner();
  // No frame runs between hiding and this check, so the banner has to leave the world at once;
  // showing it again below works at once as well.
  EXPECT_EQ(world->Find("AdBanner"), nullptr);
  facade->ShowBanner();
  EXPECT_NE(world->Find("AdBanner"), nullptr);

  world->Destroy(facade->Object());  // the scene goes, and the banner with its façade
  world->RunFrame(kStep);
  EXPECT_EQ(world->Find("AdBanner"), nullptr);
}

TEST_F(LocalClientsTest, ABannerAskedForBeforeItLoadedAppearsOnceLoaded) {
  Start(LocalSettings(kAll));
  // Asked for after a single frame, well within the load delay. The request has to be remembered,
  // since nothing asks again before the banner appears.
  facade->ShowBanner();
  world->RunFrame(kStep);
  EXPECT_EQ(world->Find("AdBanner"), nullptr);
  Seconds(0.6f);
  EXPECT_NE(world->Find("AdBanner"), nullptr);
}

TEST_F(LocalClientsTest, WithoutFillNothingEverLoadsOrShows) {
  Start(LocalSettings(ads::LocalFill{}));
  // Ten times the load delay, so a merely slow load cannot be taken for no fill.
  Seconds(5.0f);
  EXPECT_FALSE(facade->CheckAdsAlive(ads::AdKind::Interstitial));
  EXPECT_FALSE(facade->CheckAdsAlive(ads::AdKind::RewardedVideo));
  Offer(1);
  facade->ShowVideoRewarded();
  facade->ShowInterstitial();
  world->RunFrame(kStep);
  EXPECT_EQ(ads::LocalAdScreen::Showing(), nullptr);
  EXPECT_EQ(world->Find("AdBanner"), nullptr);
  EXPECT_EQ(overlay.giftRecived, 1);
}

TEST_F(LocalClientsTest, TheAdScreenLiesInFrontAndTakesEveryPress) {
  Start(LocalSettings(kAll));
  Seconds(0.6f);
  facade->ShowInterstitial();
  // Created after the ad screen, this object would be the last root. The screen has to move behind
  // it in the list again, as the last root is the one in front.
  world->CreateObject("LaterSceneCanvas");  // something the scene adds over it
  world->RunFrame(kStep);
  ads::LocalAdScreen* screen = ads::LocalAdScreen::Showing();
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(world->Roots().back(), &screen->GetTransform());

  auto* canvas = screen->Object().GetComponent<engine::ui::Canvas>();
  ASSERT_NE(canvas, nullptr);
  // Two opposite corners and the middle. A press at each of them must hit a part of the ad screen
  // and not the game beneath it.
  const engine::Vec2 corners[] = {{5, 5}, {715, 1275}, {360, 640}};
  for (engine::Vec2 p : corners) {
    engine::ui::Graphic* hit = canvas->Raycast(p);
    ASSERT_NE(hit, nullptr) << p.x << "," << p.y;
    EXPECT_TRUE(hit->GetTransform().IsChildOf(screen->GetTransform()));
  }
  auto* closeRect = screen->CloseButton()->Object().GetComponent<engine::ui::RectTransform>();
  // The part of the screen that catches presses everywhere must not cover the close button, or the
  // player could never leave the ad.
  engine::ui::Graphic* onClose = canvas->Raycast(closeRect->ScreenRect().Center());
  ASSERT_NE(onClose, nullptr);
  EXPECT_EQ(&onClose->Object(), &screen->CloseButton()->Object());
}

TEST_F(LocalClientsTest, AnAdSurvivesASceneLoadUnderIt) {
  // The scene brings its own façade, so after the load the one made by Start is gone and the
  // reward has to reach its successor.
  engine::World::RegisterScene("LocalAdsScene", [](engine::World& w) {
    w.CreateObject("AdsManagers").AddComponent<ads::AdsManagers>();
  });
  Start(LocalSettings(kAll));
  Seconds(0.6f);
  Offer(2);
  facade->ShowVideoRewarded();
  world->LoadScene("LocalAdsScene");
  Seconds(2.1f);
  ASSERT_NE(ads::LocalAdScreen::Showing(), nullptr);
  EXPECT_THAT(overlay.granted, ElementsAre(2));  // the live façade heard the reward
  PressClose();
  EXPECT_EQ(ads::LocalAdScreen::Showing(), nullptr);
}

TEST_F(LocalClientsTest, ARestartWithoutAnInterstitialKeepsTheBannerUpInTheNewScene) {
  engine::World::RegisterScene("LocalAdsScene", [](engine::World& w) {
    w.CreateObject("AdsManagers").AddComponent<ads::AdsManagers>();
  });
  Start(LocalSettings(kBannerOnly));
  Seconds(0.6f);
  // What a restart does: hide the banner, ask for the reload, then the ad.
  engine::Ref<ads::AdsManagers> old(facade);
  facade->HideBanner();
  world->LoadScene("LocalAdsScene");
  // The load happens in a later frame, so the old façade is still alive here and its pointer may
  // be used. After the frames that follow, the Ref taken above has turned false.
  facade->ShowInterstitial();  // neither network has one: the banner instead
  Seconds(1.0f);
  ASSERT_FALSE(old);
  ASSERT_NE(ads::AdsManagers::Instance(), nullptr);
  // The new façade was never asked for a banner itself, so the wish made through the old one must
  // have carried over the scene change.
  EXPECT_NE(world->Find("AdBanner"), nullptr);
  // A plain scene switch, which hides the banner first, leaves none.
  ads::AdsManagers::Instance()->HideBanner();
  world->LoadScene("LocalAdsScene");
  Seconds(1.0f);
  EXPECT_EQ(world->Find("AdBanner"), nullptr);
}

}  // namespace
}  // namespace ads_test
