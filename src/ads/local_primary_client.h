// The game's own primary network client, used where no advertising network
// can be reached. Its ads are the game's local screens (local_ad_screen.h):
// a request fills after the settings' load delay when the settings let that
// kind fill and its identifier is set; an interstitial or rewarded video is
// used up when shown. The rewarded video raises "rewarded" when its countdown
// ends before it is closed, and "closed" when it is closed.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "ads/ads_settings.h"
#include "ads/primary_ads_client.h"
#include "engine/scene/handle.h"

namespace ads {

class LocalPrimaryClient : public PrimaryAdsClient {
 public:
  explicit LocalPrimaryClient(AdsSettings settings);
  ~LocalPrimaryClient() override;

  void Initialize(std::string_view appId) override;
  std::unique_ptr<BannerView> CreateBanner(std::string_view adUnitId, AdSize size, AdPosition position) override;
  std::unique_ptr<InterstitialAd> CreateInterstitial(std::string_view adUnitId) override;
  RewardBasedVideoAd& RewardBasedVideo() override;

  bool Initialized() const { return initialized_; }
  const AdsSettings& Settings() const { return settings_; }

 private:
  class Rewarded;

  AdsSettings settings_;
  bool initialized_ = false;
  bool warned_ = false;  // the missing identifier is told once, not at every scene
  std::unique_ptr<Rewarded> rewarded_;
};

}  // namespace ads
