// The advertising façade of a scene: keeps the primary network's banner,
// interstitial and rewarded video loaded, picks the first network that has an
// ad ready when one is asked for, and hands the gift of a rewarded video that
// was watched to the end to the overlay (gift_sink.h).
//
// Fallbacks: an interstitial comes from the primary network, else from the
// video network's "video" placement, else the banner shows instead. A
// rewarded video comes from the primary network, else from the
// "rewardedVideo" placement, else an interstitial is shown (and no gift
// follows).
//
// Gift rules: the primary network's rewarded event grants the gift on offer
// with the dialog "Thank you for help."; its closed event without a reward
// before it withdraws the offer, with "You must watch to the end of video."
// when there was one. The video network's finished result grants the gift
// with no dialog; skipped or failed leave the offer as it was.
//
// One façade per scene (a second copy destroys its object); it initialises
// both networks on its first frame and goes with its scene. A banner it was
// showing when its scene went (a restart without an interstitial shows one
// just before the reload) is shown again by the next scene's façade. The identifiers
// are deployment settings (ads_settings.h). Main thread only; network events
// reach the handlers on the main thread (ad_event.h, main_thread_queue.h).
#pragma once

#include <memory>
#include <string>

#include "ads/ad_kind.h"
#include "ads/primary_ads_client.h"
#include "ads/video_ads_client.h"
#include "engine/scene/component.h"
#include "engine/scene/single_instance.h"

namespace ads {

class AdsManagers : public engine::Component, public engine::SingleInstance<AdsManagers> {
 public:
  // Takes the five identifiers from the run's settings.
  AdsManagers();

  // Whether the gift of the current offer has been handed over; the overlay
  // clears it when it offers a gift.
  bool received = false;

  // Initialises both networks and requests banner, interstitial and rewarded
  // video, in this order (first frame).
  virtual void InitAds();
  // Shows the loaded banner (pausing; the last fallback of ShowInterstitial).
  virtual void ShowBanner();
  // Hides the banner (resuming, every scene switch, after each banner request).
  virtual void HideBanner();
  // Same as HideBanner; for binding to a control.
  virtual void RemoveAllAds();
  // A full-screen ad between runs, by the fallback order above.
  virtual void ShowInterstitial();
  // A rewarded video for the gift on offer, by the fallback order above.
  virtual void ShowVideoRewarded();
  // Whether an ad of that kind is ready at either network (a kind outside the
  // list counts as a rewarded video). The primary network is asked first.
  virtual bool CheckAdsAlive(AdKind kind);
  // Whether the primary network's rewarded video is loaded.
  virtual bool IsLoadVideoRewarded();
  // Shows the "video" placement without completion notice, if it holds an ad.
  virtual void ShowFallbackVideo();
  // Shows the "rewardedVideo" placement with AdFinished as completion, if it holds an ad.
  virtual void ShowFallbackVideoReward();

  // The primary network's rewarded-video events.
  virtual void HandleRewardBasedVideoLoaded();
  virtual void HandleRewardBasedVideoRewarded(const Reward& reward);
  virtual void HandleRewardBasedVideoClosed();
  // The video network's end of a rewarded placement.
  virtual void AdFinished(ShowResult result);

  // The identifiers in use (read from the settings when the façade was made).
  const std::string& IdBanner() const { return idBanner; }
  const std::string& IdVideoImage() const { return idVideoImage; }
  const std::string& IdVideoReward() const { return idVideoReward; }
  const std::string& FallbackGameID() const { return fallbackGameID; }

 protected:
  void Wake() override;
  void FirstFrame() override;
  void Destroyed() override;

 private:
  void RequestBanner();
  void RequestInterstitial();
  void RequestRewarded();

  std::unique_ptr<BannerView> bannerView;
  std::unique_ptr<InterstitialAd> interstitial;
  RewardBasedVideoAd* rewardBasedVideo = nullptr;  // the network's shared object, not owned
  std::string appId;
  std::string idBanner;
  std::string idVideoImage;
  std::string idVideoReward;
  std::string fallbackGameID;
  bool bannerShown_ = false;  // asked to show and not hidden since
};

}  // namespace ads
