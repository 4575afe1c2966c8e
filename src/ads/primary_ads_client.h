// What the advertising façade needs of the primary network, the one that
// serves banners, interstitials and rewarded videos. A network's own client
// implements these classes; the façade (AdsManagers) only ever talks to them,
// so replacing the game's local client by a real one touches nothing else.
//
// All calls come from the main thread. Events may be raised from any thread
// (see ad_event.h); their handlers run on the main thread.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "ads/ad_event.h"

namespace ads {

// An ad request. The game asks with no options (no keywords, no targeting).
struct AdRequest {};

// Banner sizes the game asks for: the full screen width, the height adapted
// to the screen.
enum class AdSize { AdaptiveFullWidth };
enum class AdPosition { Bottom };

// What the player earned by watching a rewarded video to the end.
struct Reward {
  std::string type;
  double amount = 0;
};

class BannerView {
 public:
  virtual ~BannerView() = default;
  // Starts loading; a loaded banner appears only once shown.
  virtual void LoadAd(const AdRequest& request) = 0;
  virtual void Show() = 0;
  virtual void Hide() = 0;
  // Releases the banner; no other call follows.
  virtual void Destroy() = 0;
};

class InterstitialAd {
 public:
  virtual ~InterstitialAd() = default;
  virtual void LoadAd(const AdRequest& request) = 0;
  virtual bool IsLoaded() const = 0;
  // Shows it full screen if loaded; a shown interstitial is used up.
  virtual void Show() = 0;
  virtual void Destroy() = 0;
};

// The network's one shared rewarded-video object.
class RewardBasedVideoAd {
 public:
  virtual ~RewardBasedVideoAd() = default;
  virtual void LoadAd(const AdRequest& request, std::string_view adUnitId) = 0;
  virtual bool IsLoaded() const = 0;
  // Shows it full screen if loaded; a shown video is used up.
  virtual void Show() = 0;

  AdEvent<> OnAdLoaded;              // a video finished loading
  AdEvent<const Reward&> OnAdRewarded;  // the player watched it to the end
  AdEvent<> OnAdClosed;              // the player closed it (after or without a reward)
};

class PrimaryAdsClient {
 public:
  virtual ~PrimaryAdsClient() = default;
  virtual void Initialize(std::string_view appId) = 0;
  virtual std::unique_ptr<BannerView> CreateBanner(std::string_view adUnitId, AdSize size, AdPosition position) = 0;
  virtual std::unique_ptr<InterstitialAd> CreateInterstitial(std::string_view adUnitId) = 0;
  // The shared rewarded-video object; the same one on every call.
  virtual RewardBasedVideoAd& RewardBasedVideo() = 0;
};

}  // namespace ads
