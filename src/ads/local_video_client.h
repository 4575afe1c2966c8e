// The game's own video network client, used where no advertising network can
// be reached. It serves the two placements "video" and "rewardedVideo" as the
// game's local screens (local_ad_screen.h). After initialising, each placement
// the settings let fill becomes ready after the load delay, and again after
// each show (this network loads by itself; nobody requests). A shown
// placement ends finished when its countdown ended before it was closed,
// skipped when it was closed earlier, failed when it was not ready.
#pragma once

#include <memory>
#include <string_view>

#include "ads/ads_settings.h"
#include "ads/video_ads_client.h"

namespace ads {

class LocalVideoClient : public VideoAdsClient {
 public:
  explicit LocalVideoClient(AdsSettings settings);
  ~LocalVideoClient() override;

  void Initialize(std::string_view gameId, bool testMode) override;
  bool IsReady(std::string_view placementId) const override;
  PlacementContent* GetPlacementContent(std::string_view placementId) override;

  const AdsSettings& Settings() const { return settings_; }
  bool Initialized() const { return initialized_; }

 private:
  class Placement;

  AdsSettings settings_;
  bool initialized_ = false;
  bool warned_ = false;
  std::unique_ptr<Placement> video_;
  std::unique_ptr<Placement> rewardedVideo_;
};

}  // namespace ads
