// What the advertising façade needs of the video network, which stands in
// for the primary network when that one has nothing loaded. It serves ads by
// placement name; the game uses two placements.
//
// All calls come from the main thread. A completion callback may be called
// from any thread: the façade forwards it to the main thread itself.
#pragma once

#include <functional>
#include <string_view>

namespace ads {

// The game's placements at the video network.
inline constexpr std::string_view kVideoPlacement = "video";                  // in place of the interstitial
inline constexpr std::string_view kRewardedVideoPlacement = "rewardedVideo";  // in place of the rewarded video

enum class ShowResult { Finished, Skipped, Failed };

// What a placement holds; it may or may not be an ad that can be shown.
class PlacementContent {
 public:
  virtual ~PlacementContent() = default;
  // Whether this content is a showable ad.
  virtual bool IsShowAd() const = 0;
  // Shows the ad without completion notice.
  virtual void Show() = 0;
  // Shows the ad; `finished` receives how it ended, once.
  virtual void Show(std::function<void(ShowResult)> finished) = 0;
};

class VideoAdsClient {
 public:
  virtual ~VideoAdsClient() = default;
  virtual void Initialize(std::string_view gameId, bool testMode) = 0;
  virtual bool IsReady(std::string_view placementId) const = 0;
  // The placement's content, or null when the network has none for it. The
  // content stays valid as long as the client.
  virtual PlacementContent* GetPlacementContent(std::string_view placementId) = 0;
};

}  // namespace ads
