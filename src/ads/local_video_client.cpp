/*
 * Serves two placements that load by themselves. Initialize starts both loads; a placement that
 * fills becomes ready after the delay, is used up by Show, and starts loading again when its
 * screen is closed. Callers test IsReady and show through GetPlacementContent, whose result
 * belongs to the client.
 */
#include "ads/local_video_client.h"

#include <functional>
#include <utility>

#include "ads/ads_host.h"
#include "ads/local_ad_screen.h"
#include "engine/platform/log.h"
#include "engine/scene/handle.h"

namespace ads {

class LocalVideoClient::Placement : public PlacementContent, public engine::Tracked {
 public:
  Placement(const LocalVideoClient& client, bool rewarded, bool fills)
      : client_(client), rewarded_(rewarded), fills_(fills) {}

  // Makes the placement ready after the load delay, if it fills at all.
  void Load() {
    if (!fills_ || loading_ || ready_) return;
    loading_ = true;
    AdsHost::Ensure().After(*this, client_.Settings().loadDelay, [this] {
      loading_ = false;
      ready_ = true;
    });
  }
  bool Ready() const { return ready_; }

  bool IsShowAd() const override { return true; }
  void Show() override { Show(nullptr); }
  void Show(std::function<void(ShowResult)> finished) override {
    if (!ready_) {
      // Here finished runs before Show returns, unlike the other outcomes, which arrive when the
      // screen is closed.
      if (finished) finished(ShowResult::Failed);
      return;
    }
    ready_ = false;
    LocalAdScreen::Options options;
    options.caption = rewarded_ ? "Rewarded video" : "Video";
    options.hint = rewarded_ ? "Watch to the end for your reward" : "Close it whenever you like";
    options.countdown = client_.Settings().countdown;
    auto life = LifeToken();
    options.onClosed = [this, life, finished = std::move(finished)](bool watched) {
      // The screen may outlive the client, whose end takes this placement with it; then nothing is
      // reloaded and finished is not called.
      if (!life->alive) return;
      Load();  // this network loads its next ad by itself
      if (finished) finished(watched ? ShowResult::Finished : ShowResult::Skipped);
    };
    LocalAdScreen::Open(std::move(options));
  }

 private:
  const LocalVideoClient& client_;
  bool rewarded_;
  bool fills_;
  bool loading_ = false;
  bool ready_ = false;
};

LocalVideoClient::LocalVideoClient(AdsSettings settings) : settings_(std::move(settings)) {
  // Whether a placement fills is fixed here, read from settings_ because the parameter has been
  // moved from; delay and countdown are read at each use.
  video_ = std::make_unique<Placement>(*this, false, settings_.fill.video);
  rewardedVideo_ = std::make_unique<Placement>(*this, true, settings_.fill.rewardedVideo);
}

LocalVideoClient::~LocalVideoClient() = default;

void LocalVideoClient::Initialize(std::string_view gameId, bool /*testMode*/) {
  if (gameId.empty()) {
    if (!warned_) engine::log::Warning("Local ads: no game identifier is set; the video network will not fill");
    warned_ = true;
    // initialized_ keeps its value, so an empty identifier does not undo an earlier good call.
    return;
  }
  initialized_ = true;
  // Every scene's façade initialises again; a placement that is ready or
  // loading stays as it is.
  video_->Load();
  rewardedVideo_->Load();
}

bool LocalVideoClient::IsReady(std::string_view placementId) const {
  if (placementId == kVideoPlacement) return video_->Ready();
  if (placementId == kRewardedVideoPlacement) return rewardedVideo_->Ready();
  return false;
}

PlacementContent* LocalVideoClient::GetPlacementContent(std::string_view placementId) {
  // Once initialised, a placement is returned even when it is not ready; its Show then reports
  // Failed.
  if (!initialized_) return nullptr;
  if (placementId == kVideoPlacement) return video_.get();
  if (placementId == kRewardedVideoPlacement) return rewardedVideo_.get();
  return nullptr;
}

}  // namespace ads
