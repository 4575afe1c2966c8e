/*
 * Requests the ads, shows one that is ready and passes the reward of a watched video to the
 * registered gift overlay. Wake claims the single instance, FirstFrame starts both networks, and
 * Destroyed leaves the banner state on the host for the next façade. Rewards come in two ways,
 * through the primary network's events and through AdFinished. Both set `received`, which the
 * closed handler reads to tell a paid view from an abandoned one.
 */
#include "ads/ads_managers.h"

#include <cstdio>
#include <utility>

#include "ads/ad_networks.h"
#include "ads/ads_host.h"
#include "ads/ads_settings.h"
#include "ads/gift_sink.h"
#include "ads/main_thread_queue.h"
#include "engine/platform/log.h"

namespace ads {

namespace {

// With %g trailing zeros go, so 1.0 is logged as "1" and 2.5 as "2.5"; 32 bytes hold the longest
// result.
std::string Amount(double amount) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", amount);
  return text;
}

}  // namespace

// The identifiers are copied, so replacing the shared settings later does not change a façade
// already made.
AdsManagers::AdsManagers() {
  const AdsSettings& settings = SharedAdsSettings();
  appId = settings.appId;
  idBanner = settings.idBanner;
  idVideoImage = settings.idVideoImage;
  idVideoReward = settings.idVideoReward;
  fallbackGameID = settings.fallbackGameID;
}

void AdsManagers::Wake() {
  if (!RegisterInstance(engine::DuplicatePolicy::DestroySelf)) return;
  AdsHost::Ensure();  // drains the network events from now on
}

void AdsManagers::FirstFrame() {
  if (Instance() != this) return;  // a copy on its way out
  InitAds();
}

// Only the registered instance writes carriedBanner, so a duplicate being destroyed cannot
// overwrite it. Find, unlike Ensure, makes no new host during teardown. UnregisterInstance comes
// last because the instance test needs the registration.
void AdsManagers::Destroyed() {
  // The ads of this façade go with it; the next scene's façade requests its own.
  // A banner still up as the scene goes is the restart's stand-in for a
  // missing interstitial, asked just before the reload: the next façade
  // shows it again.
  if (Instance() == this)
    if (AdsHost* host = AdsHost::Find()) host->carriedBanner = bannerShown_;
  if (bannerView) bannerView->Destroy();
  if (interstitial) interstitial->Destroy();
  UnregisterInstance();
}

void AdsManagers::InitAds() {
  PrimaryClient().Initialize(appId);
  RequestBanner();
  RequestInterstitial();
  RequestRewarded();
  VideoClient().Initialize(fallbackGameID, /*testMode=*/false);
  // The banner the last scene's façade was showing as it went stays up.
  AdsHost& host = AdsHost::Ensure();
  // The exchange clears the flag as it reads it, so a carried banner is restored once. It has to
  // come after RequestBanner, which ends by hiding the new view.
  if (std::exchange(host.carriedBanner, false)) ShowBanner();
}

void AdsManagers::RequestBanner() {
  if (bannerView) bannerView->Destroy();
  bannerView = PrimaryClient().CreateBanner(idBanner, AdSize::AdaptiveFullWidth, AdPosition::Bottom);
  bannerView->LoadAd(AdRequest{});
  engine::log::Info("Banner rq");
  HideBanner();
}

void AdsManagers::RequestInterstitial() {
  if (interstitial) interstitial->Destroy();
  interstitial = PrimaryClient().CreateInterstitial(idVideoImage);
  interstitial->LoadAd(AdRequest{});
  engine::log::Info("Banner rq");
}

void AdsManagers::RequestRewarded() {
  // Later requests only load again: attaching the handlers a second time would run each of them
  // twice per event.
  const bool wasSet = rewardBasedVideo != nullptr;
  rewardBasedVideo = &PrimaryClient().RewardBasedVideo();
  rewardBasedVideo->LoadAd(AdRequest{}, idVideoReward);
  if (wasSet) return;
  // Bound to this façade's life: the shared object outlives the scene.
  rewardBasedVideo->OnAdLoaded.Attach(*this, [this] { HandleRewardBasedVideoLoaded(); });
  rewardBasedVideo->OnAdRewarded.Attach(*this, [this](const Reward& r) { HandleRewardBasedVideoRewarded(r); });
  rewardBasedVideo->OnAdClosed.Attach(*this, [this] { HandleRewardBasedVideoClosed(); });
}

void AdsManagers::ShowBanner() {
  bannerShown_ = true;
  if (bannerView) bannerView->Show();
  engine::log::Info("Banner SHow");
}

void AdsManagers::HideBanner() {
  bannerShown_ = false;
  if (bannerView) bannerView->Hide();
}

void AdsManagers::RemoveAllAds() { HideBanner(); }

void AdsManagers::ShowInterstitial() {
  if (interstitial && interstitial->IsLoaded()) {
    interstitial->Show();
    RequestInterstitial();
  } else if (VideoClient().IsReady(kVideoPlacement)) {
    ShowFallbackVideo();
  } else {
    ShowBanner();
  }
}

void AdsManagers::ShowFallbackVideo() {
  PlacementContent* content = VideoClient().GetPlacementContent(kVideoPlacement);
  // Tested again here because this method can also be called directly, without the IsReady check
  // in ShowInterstitial.
  if (content && content->IsShowAd()) content->Show();
}

void AdsManagers::ShowVideoRewarded() {
  if (rewardBasedVideo && rewardBasedVideo->IsLoaded()) {
    rewardBasedVideo->Show();
    RequestRewarded();
  } else if (VideoClient().IsReady(kRewardedVideoPlacement)) {
    ShowFallbackVideoReward();
  } else {
    // With nothing loaded at either network this falls through to ShowBanner, and the gift on
    // offer is left as it was.
    ShowInterstitial();
  }
}

void AdsManagers::ShowFallbackVideoReward() {
  PlacementContent* content = VideoClient().GetPlacementContent(kRewardedVideoPlacement);
  if (!content || !content->IsShowAd()) return;
  // The video may end after this façade went with its scene, so the callback holds a Ref instead
  // of `this`. It is resolved inside `deliver`, on the main thread and just before use, and a
  // result for a façade that is gone is dropped.
  engine::Ref<AdsManagers> self(this);
  content->Show([self](ShowResult result) {
    auto deliver = [self, result] {
      if (AdsManagers* facade = self.Get()) facade->AdFinished(result);
    };
    if (MainThreadQueue::OnMainThread())
      deliver();
    else
      MainThreadQueue::Post(deliver);
  });
}

bool AdsManagers::CheckAdsAlive(AdKind kind) {
  if (kind == AdKind::Interstitial) return (interstitial && interstitial->IsLoaded()) || VideoClient().IsReady(kVideoPlacement);
  return (rewardBasedVideo && rewardBasedVideo->IsLoaded()) || VideoClient().IsReady(kRewardedVideoPlacement);
}

bool AdsManagers::IsLoadVideoRewarded() { return rewardBasedVideo && rewardBasedVideo->IsLoaded(); }

void AdsManagers::HandleRewardBasedVideoLoaded() { engine::log::Info("HandleRewardBasedVideoLoaded event received"); }

void AdsManagers::HandleRewardBasedVideoRewarded(const Reward& reward) {
  engine::log::Info("HandleRewardBasedVideoRewarded event received for " + Amount(reward.amount) + " " + reward.type);
  GiftSink* overlay = GiftSink::Current();
  if (!overlay) {
    engine::log::Info("AdsManagers: no overlay is registered, so no gift is on offer to hand over");
    return;
  }
  // With None on offer nothing is granted and `received` keeps its value. If that is false, the
  // closed event finds None as well and shows no dialog.
  if (overlay->GiftRecived() == GiftCode::None) return;
  overlay->AdsGift();
  received = true;
  overlay->DialogShow("Thank you for help.");
}

void AdsManagers::HandleRewardBasedVideoClosed() {
  engine::log::Info("HandleRewardBasedVideoClosed event received");
  // The reward event has already settled the offer. Nothing in this class sets the flag back to
  // false, so a new offer must clear it, or an abandoned view would return here with the offer
  // still standing.
  if (received) return;
  GiftSink* overlay = GiftSink::Current();
  if (!overlay) {
    engine::log::Info("AdsManagers: no overlay is registered, so there is no offer to withdraw");
    return;
  }
  // The old code decides whether the dialog appears, so it is read before the next line clears it.
  if (overlay->GiftRecived() != GiftCode::None) overlay->DialogShow("You must watch to the end of video.");
  overlay->SetGiftRecived(GiftCode::None);
}

// The code on offer is not looked at here, so an overlay's AdsGift must accept being called while
// it is None.
void AdsManagers::AdFinished(ShowResult result) {
  if (result != ShowResult::Finished) return;
  if (GiftSink* overlay = GiftSink::Current())
    overlay->AdsGift();
  else
    engine::log::Info("AdsManagers: a rewarded video finished but no overlay is registered to grant the gift");
  received = true;
}

}  // namespace ads
