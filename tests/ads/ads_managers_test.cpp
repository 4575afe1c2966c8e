// The advertising façade over scripted clients: requests, fallbacks, the
// readiness check and the gift rules of both networks.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "ads/ads_host.h"
#include "ads/main_thread_queue.h"
#include "ads_fixture.h"

namespace ads_test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

using AdsManagersTest = AdsFixture;

// The whole call list is compared, so an extra, missing or reordered request fails the test. The
// first frame run by StartFacade makes all these calls.
TEST_F(AdsManagersTest, InitRequestsInOrderAndLeavesTheBannerLoadedButHidden) {
  StartFacade();
  EXPECT_THAT(calls, ElementsAre("primary.Initialize app-1", "banner.Create unit-banner bottom", "banner.Load",
                                 "banner.Hide", "interstitial.Create unit-interstitial", "interstitial.Load",
                                 "rewarded.Load unit-rewarded", "video.Initialize game-7 live"));
  EXPECT_FALSE(primary->banner->visible);
  EXPECT_EQ(log.Count(engine::log::Level::Info, "Banner rq"), 2);  // banner and interstitial alike
}

TEST_F(AdsManagersTest, BannerShowsOnPauseAndHidesOnResume) {
  auto& facade = StartFacade();
  facade.ShowBanner();
  EXPECT_TRUE(primary->banner->visible);
  EXPECT_TRUE(log.Contains(engine::log::Level::Info, "Banner SHow"));
  facade.HideBanner();
  EXPECT_FALSE(primary->banner->visible);
  // Shown again first, since the banner is already hidden here and the last check would otherwise
  // pass even if RemoveAllAds did nothing.
  facade.ShowBanner();
  facade.RemoveAllAds();
  EXPECT_FALSE(primary->banner->visible);
}

// Each row sets what the two networks have ready and lists the exact calls that ShowInterstitial
// must make. In the first row both are ready, and the absence of video.Show proves that the
// primary network wins.
TEST_F(AdsManagersTest, InterstitialFallsBackToTheVideoPlacementThenToTheBanner) {
  struct Case {
    const char* what;
    bool primaryLoaded;
    bool videoReady;
    std::vector<std::string> after;  // calls after InitAds
  };
  const Case cases[] = {
      {"primary loaded: shown, next one requested at once", true, true,
       {"interstitial.Show", "interstitial.Destroy", "interstitial.Create unit-interstitial", "interstitial.Load"}},
      {"video placement ready", false, true, {"video.Show"}},
      {"nothing anywhere: the banner instead", false, false, {"banner.Show"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The framework has already run SetUp once, so each row first takes that state down and builds
    // fresh clients. The framework's own TearDown then clears up after the last row.
    TearDown();
    SetUp();
    // Must be set before StartFacade, because the interstitial is requested during the façade's
    // first frame.
    primary->interstitialFills = c.primaryLoaded;
    video->videoReady = c.videoReady;
    auto& facade = StartFacade();
    // Drops the calls made at start-up, so that the comparison sees only what the show itself
    // caused.
    calls.clear();
    facade.ShowInterstitial();
    EXPECT_EQ(calls, c.after);
  }
}

// Relies on the scripted client's default of not filling the interstitial; the assertion confirms
// that before the fallback is tried.
TEST_F(AdsManagersTest, NoInterstitialAnywhereShowsTheBanner) {
  auto& facade = StartFacade();
  ASSERT_FALSE(primary->interstitial->IsLoaded());
  facade.ShowInterstitial();
  EXPECT_TRUE(primary->banner->visible);
  EXPECT_TRUE(log.Contains(engine::log::Level::Info, "Banner SHow"));
}

// A placement that reports ready but has nothing showable ends the chain: the call list stays
// empty, without even the banner that appears when the placement is not ready.
TEST_F(AdsManagersTest, FallbackVideoWithoutShowableContentShowsNothing) {
  video->videoReady = true;
  video->video.showable = false;
  auto& facade = StartFacade();
  calls.clear();
  facade.ShowInterstitial();
  EXPECT_THAT(calls, IsEmpty());
  // Now the content is gone altogether. Both fallbacks are called directly, so the result does not
  // depend on how the primary network answers.
  video->hasContent = false;
  facade.ShowFallbackVideo();
  facade.ShowFallbackVideoReward();
  EXPECT_THAT(calls, IsEmpty());
}

// The rewarded chain is one step longer than the interstitial one, as its last resort is
// ShowInterstitial's own chain. Only the rewarded placement is shown with a completion, the
// callback through which a finished video pays; the plain video in the third row carries none, so
// it cannot pay that way.
TEST_F(AdsManagersTest, RewardedVideoFallsBackToTheRewardedPlacementThenToAnInterstitial) {
  struct Case {
    const char* what;
    bool primaryLoaded;
    bool rewardedVideoReady;
    bool videoReady;
    std::vector<std::string> after;
  };
  const Case cases[] = {
      {"primary loaded: shown, next one requested at once", true, true, true,
       {"rewarded.Show", "rewarded.Load unit-rewarded"}},
      {"rewarded placement ready", false, true, true, {"rewardedVideo.Show with completion"}},
      {"neither: an interstitial instead (its own fallback)", false, false, true, {"video.Show"}},
      {"nothing at all: the banner", false, false, false, {"banner.Show"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    primary->rewarded.fills = c.primaryLoaded;
    video->rewardedVideoReady = c.rewardedVideoReady;
    video->videoReady = c.videoReady;
    auto& facade = StartFacade();
    calls.clear();
    facade.ShowVideoRewarded();
    EXPECT_EQ(calls, c.after);
  }
}

// Checks the answer and also how it was reached: a loaded primary ad must settle the matter with 0
// placement queries, and otherwise exactly one placement is asked.
TEST_F(AdsManagersTest, CheckAdsAliveAsksThePrimaryNetworkFirst) {
  constexpr ads::AdKind kInterstitial = ads::AdKind::Interstitial, kRewarded = ads::AdKind::RewardedVideo;
  struct Case {
    ads::AdKind kind;
    bool primaryLoaded;   // the interstitial, or the rewarded video
    bool placementReady;  // "video" for an interstitial, "rewardedVideo" for a rewarded video
    bool alive;
    int videoQueries;
  };
  const Case cases[] = {
      {kInterstitial, true, false, true, 0},  {kInterstitial, false, true, true, 1},
      {kInterstitial, false, false, false, 1}, {kRewarded, true, false, true, 0},
      {kRewarded, false, true, true, 1},       {kRewarded, false, false, false, 1},
      {static_cast<ads::AdKind>(7), false, true, true, 1},  // a kind outside the list asks for a rewarded video
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("kind " + std::to_string(static_cast<int>(c.kind)) + " primary " + std::to_string(c.primaryLoaded) + " placement " +
                 std::to_string(c.placementReady));
    TearDown();
    SetUp();
    if (c.kind == kInterstitial) {
      primary->interstitialFills = c.primaryLoaded;
      video->videoReady = c.placementReady;
      // Set to the opposite value, so asking the wrong placement gives the wrong answer. With
      // placementReady false, for instance, a mistaken query of the rewarded one would return
      // true.
      video->rewardedVideoReady = !c.placementReady;  // the other placement must not count
    } else {
      primary->rewarded.fills = c.primaryLoaded;
      // The same trap on the primary side: a loaded interstitial must not pass for a rewarded
      // video.
      primary->interstitialFills = !c.primaryLoaded;
      video->rewardedVideoReady = c.placementReady;
      video->videoReady = !c.placementReady;
    }
    auto& facade = StartFacade();
    // Reset after start-up, so only the queries made by CheckAdsAlive are counted.
    video->readyQueries = 0;
    EXPECT_EQ(facade.CheckAdsAlive(c.kind), c.alive);
    EXPECT_EQ(video->readyQueries, c.videoQueries);
  }
}

// Follows gift code 2 through the normal course: the reward event grants it and thanks the player,
// and the close event that follows must add neither a second grant nor the dialog about watching
// to the end.
TEST_F(AdsManagersTest, RewardedThenClosedHandsTheGiftOverOnce) {
  primary->rewarded.fills = true;
  auto& facade = StartFacade();
  Offer(facade, 2);
  ASSERT_TRUE(facade.CheckAdsAlive(ads::AdKind::RewardedVideo));
  facade.ShowVideoRewarded();
  EXPECT_EQ(primary->rewarded.OnAdRewarded.LiveHandlers(), 1u);  // the re-request attaches nothing more
  EXPECT_EQ(primary->rewarded.OnAdClosed.LiveHandlers(), 1u);
  // Raised on the main thread, the events take effect at once, so the checks need no frame in
  // between.
  primary->rewarded.OnAdRewarded.Raise(ads::Reward{"coins", 5});
  primary->rewarded.OnAdClosed.Raise();
  EXPECT_THAT(overlay.granted, ElementsAre(2));
  EXPECT_THAT(overlay.dialogs, ElementsAre("Thank you for help."));
  EXPECT_TRUE(facade.received);
  EXPECT_EQ(overlay.giftRecived, 0);
  EXPECT_TRUE(log.Contains(engine::log::Level::Info, "HandleRewardBasedVideoRewarded event received for 5 coins"));
  EXPECT_TRUE(log.Contains(engine::log::Level::Info, "HandleRewardBasedVideoClosed event received"));
}

TEST_F(AdsManagersTest, ClosedAfterARewardLeavesAnOfferThatIsStillUp) {
  primary->rewarded.fills = true;
  // The overlay normally clears its code on a grant, which would hide whether the close event
  // cleared it as well. Keeping the code up makes the two cases distinct.
  overlay.clearsOnGift = false;
  auto& facade = StartFacade();
  Offer(facade, 2);
  facade.ShowVideoRewarded();
  primary->rewarded.OnAdRewarded.Raise(ads::Reward{"coins", 1});
  primary->rewarded.OnAdClosed.Raise();
  EXPECT_EQ(overlay.giftRecived, 2);  // the gift was handed over: nothing is withdrawn
  EXPECT_THAT(overlay.dialogs, ElementsAre("Thank you for help."));
}

// Closing first withdraws offer 1, so the code is 0 when the late reward arrives.
TEST_F(AdsManagersTest, ClosedWithoutRewardWithdrawsTheOfferAndALaterRewardGivesNothing) {
  primary->rewarded.fills = true;
  auto& facade = StartFacade();
  Offer(facade, 1);
  facade.ShowVideoRewarded();
  primary->rewarded.OnAdClosed.Raise();
  EXPECT_THAT(overlay.dialogs, ElementsAre("You must watch to the end of video."));
  EXPECT_EQ(overlay.giftRecived, 0);
  EXPECT_THAT(overlay.granted, IsEmpty());

  primary->rewarded.OnAdRewarded.Raise(ads::Reward{"coins", 1});
  EXPECT_THAT(overlay.granted, IsEmpty());
  // Zero saves show that the overlay was not even asked for a gift, which is stricter than finding
  // nothing granted.
  EXPECT_EQ(overlay.saves, 0);
  EXPECT_THAT(overlay.dialogs, ElementsAre("You must watch to the end of video."));
  EXPECT_FALSE(facade.received);
}

// The dialog about watching to the end belongs to a pending offer: the same close event that shows
// it for code 1 stays silent for code 0.
TEST_F(AdsManagersTest, ClosedWithNoOfferShowsNoDialog) {
  auto& facade = StartFacade();
  Offer(facade, 0);
  primary->rewarded.OnAdClosed.Raise();
  EXPECT_THAT(overlay.dialogs, IsEmpty());
  EXPECT_EQ(overlay.giftRecived, 0);
}

// Having a video ready is no reason to pay, so neither a dialog nor a grant may follow.
TEST_F(AdsManagersTest, LoadedEventOnlyLogs) {
  StartFacade();
  primary->rewarded.OnAdLoaded.Raise();
  EXPECT_TRUE(log.Contains(engine::log::Level::Info, "HandleRewardBasedVideoLoaded event received"));
  EXPECT_THAT(overlay.dialogs, IsEmpty());
  EXPECT_THAT(overlay.granted, IsEmpty());
}

// The rewarded placement has milder rules than the primary video: a skipped or failed showing
// keeps the offer up and shows no dialog, so the player can try again for the same gift.
TEST_F(AdsManagersTest, RewardedPlacementFinishingPaysWithoutDialogAndSkippingLeavesTheOffer) {
  video->rewardedVideoReady = true;
  auto& facade = StartFacade();
  Offer(facade, 4);
  ASSERT_TRUE(facade.CheckAdsAlive(ads::AdKind::RewardedVideo));

  facade.ShowVideoRewarded();
  // The scripted client keeps the completion it was given, and the test calls it by hand to play
  // the end of the video. An empty one must not be called, hence the assertion.
  ASSERT_TRUE(video->rewardedVideo.finished);
  video->rewardedVideo.finished(ads::ShowResult::Skipped);
  EXPECT_THAT(overlay.granted, IsEmpty());
  EXPECT_EQ(overlay.giftRecived, 4);
  EXPECT_FALSE(facade.received);
  video->rewardedVideo.finished(ads::ShowResult::Failed);
  EXPECT_EQ(overlay.giftRecived, 4);

  // Offer is not repeated: code 4 has survived the skip and the failure, and this second showing
  // pays it.
  facade.ShowVideoRewarded();
  video->rewardedVideo.finished(ads::ShowResult::Finished);
  EXPECT_THAT(overlay.granted, ElementsAre(4));
  EXPECT_THAT(overlay.dialogs, IsEmpty());
  EXPECT_TRUE(facade.received);
}

// Unlike a primary reward that comes after its offer was withdrawn, a finished placement goes to
// the overlay even with code 0, and the overlay decides what to grant.
TEST_F(AdsManagersTest, FinishedPlacementWithNothingOnOfferStillCallsTheOverlay) {
  video->rewardedVideoReady = true;
  auto& facade = StartFacade();
  Offer(facade, 0);
  facade.ShowVideoRewarded();
  video->rewardedVideo.finished(ads::ShowResult::Finished);
  EXPECT_THAT(overlay.granted, IsEmpty());  // the overlay grants nothing for code 0
  EXPECT_EQ(overlay.saves, 1);              // but was asked, as it saves in every case
  EXPECT_TRUE(facade.received);
}

TEST_F(AdsManagersTest, EventsFromANetworkThreadRunOnTheMainThreadAtTheNextFrame) {
  primary->rewarded.fills = true;
  auto& facade = StartFacade();
  Offer(facade, 3);
  facade.ShowVideoRewarded();
  // Both events are raised off the main thread, where the handlers must not run. Joining before
  // the checks makes sure that both are already queued, so the pending count of 2 does not depend
  // on timing.
  std::thread network([this] {
    primary->rewarded.OnAdRewarded.Raise(ads::Reward{"coins", 1});
    primary->rewarded.OnAdClosed.Raise();
  });
  network.join();
  EXPECT_THAT(overlay.granted, IsEmpty());  // not yet: waiting for the main thread
  EXPECT_EQ(ads::MainThreadQueue::Pending(), 2u);
  // One frame runs both queued events, in the order they were raised. If the close ran first, the
  // offer would be withdrawn and the dialog would be the one about watching to the end.
  Frames(1);
  EXPECT_THAT(overlay.granted, ElementsAre(3));
  EXPECT_THAT(overlay.dialogs, ElementsAre("Thank you for help."));
  EXPECT_TRUE(overlay.onMainThread);
  EXPECT_EQ(ads::MainThreadQueue::Pending(), 0u);
}

// The completion is a plain callback rather than one of the primary network's events, so its way
// to the main thread needs a test of its own.
TEST_F(AdsManagersTest, PlacementCompletionFromANetworkThreadWaitsForTheMainThread) {
  video->rewardedVideoReady = true;
  auto& facade = StartFacade();
  Offer(facade, 2);
  facade.ShowVideoRewarded();
  std::thread network([this] { video->rewardedVideo.finished(ads::ShowResult::Finished); });
  network.join();
  EXPECT_THAT(overlay.granted, IsEmpty());
  Frames(1);
  EXPECT_THAT(overlay.granted, ElementsAre(2));
  EXPECT_TRUE(overlay.onMainThread);
}

TEST_F(AdsManagersTest, ASecondFacadeDestroysItsObject) {
  auto& first = StartFacade();
  auto& object = world->CreateObject("AdsManagers (2)");
  object.AddComponent<ads::AdsManagers>();
  // The duplicate is marked as soon as the component is added, but the world can still find the
  // object until a frame has removed it.
  EXPECT_TRUE(object.IsBeingDestroyed());
  Frames(1);
  EXPECT_EQ(ads::AdsManagers::Instance(), &first);
  EXPECT_EQ(world->Find("AdsManagers (2)"), nullptr);
}

// The rewarded video belongs to the client and outlives a scene, while each façade goes with its
// scene. A façade that left its handlers attached would make one reward pay twice.
TEST_F(AdsManagersTest, EachSceneHasItsOwnFacadeAndOnlyTheLiveOneHearsTheSharedVideo) {
  primary->rewarded.fills = true;
  engine::World::RegisterScene("AdsTestScene", [](engine::World& w) {
    w.CreateObject("AdsManagers").AddComponent<ads::AdsManagers>();
  });
  ASSERT_TRUE(world->LoadSceneNow("AdsTestScene"));
  Frames(1);
  ads::AdsManagers* first = ads::AdsManagers::Instance();
  ASSERT_NE(first, nullptr);

  world->LoadScene("AdsTestScene");
  Frames(2);  // the load, then the new façade's first frame
  ads::AdsManagers* second = ads::AdsManagers::Instance();
  ASSERT_NE(second, nullptr);
  // One handler, not two: the first façade's went with it. Otherwise the grant below would be
  // recorded as 2, 2.
  EXPECT_EQ(primary->rewarded.OnAdRewarded.LiveHandlers(), 1u);
  EXPECT_EQ(ads::AdsHost::Ensure().Object().Name(), "AdsHost");  // kept across the load

  Offer(*second, 2);
  second->ShowVideoRewarded();
  primary->rewarded.OnAdRewarded.Raise(ads::Reward{"coins", 1});
  EXPECT_THAT(overlay.granted, ElementsAre(2));  // once, not once per façade ever made
  EXPECT_THAT(overlay.dialogs, ElementsAre("Thank you for help."));
}

// The client still holds the completion after the façade is destroyed, as when a scene changes
// during a video. Calling it late must neither touch the gone façade nor grant offer 2.
TEST_F(AdsManagersTest, PlacementEndingAfterItsFacadeWentDoesNothing) {
  video->rewardedVideoReady = true;
  auto& facade = StartFacade();
  Offer(facade, 2);
  facade.ShowVideoRewarded();
  world->Destroy(facade.Object());
  // Destruction is completed by a frame, so the façade is really gone before the video ends.
  Frames(1);
  video->rewardedVideo.finished(ads::ShowResult::Finished);
  EXPECT_THAT(overlay.granted, IsEmpty());
}

TEST_F(AdsManagersTest, WithoutAnOverlayTheHandlersLogAndGrantNothing) {
  primary->rewarded.fills = true;
  auto& facade = StartFacade();
  ads::GiftSink::Unregister(overlay);
  // Set directly on the unregistered overlay: if a handler still reached it, the code would change
  // or a grant would be recorded. TearDown later unregisters the same overlay again, which must do
  // no harm.
  overlay.giftRecived = 2;
  facade.ShowVideoRewarded();
  primary->rewarded.OnAdRewarded.Raise(ads::Reward{"coins", 1});
  primary->rewarded.OnAdClosed.Raise();
  EXPECT_THAT(overlay.granted, IsEmpty());
  EXPECT_THAT(overlay.dialogs, IsEmpty());
  EXPECT_EQ(overlay.giftRecived, 2);
  EXPECT_TRUE(log.Contains(engine::log::Level::Info, "no overlay is registered"));
}

// Registering the second overlay replaces the fixture's one. The inner block ends the owner's life
// while the overlay itself lives on, and the sink must then answer null, without going back to the
// earlier overlay.
TEST_F(AdsManagersTest, AnOverlayOfAGoneOwnerCountsAsNone) {
  RecordingOverlay other;
  {
    engine::Tracked owner;
    ads::GiftSink::Register(other, owner);
    EXPECT_EQ(ads::GiftSink::Current(), &other);
  }
  EXPECT_EQ(ads::GiftSink::Current(), nullptr);
}

}  // namespace
}  // namespace ads_test
