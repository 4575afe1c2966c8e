// Network clients whose ads are loaded or not as the test says, recording
// every call in one shared log, and an overlay that records the gifts it
// grants and the dialogs it shows. The test raises the network's events
// itself.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "ads/gift_sink.h"
#include "ads/primary_ads_client.h"
#include "ads/video_ads_client.h"
#include "engine/scene/handle.h"

namespace ads_test {

using CallLog = std::vector<std::string>;

// Implements both ad networks and the gift sink for tests without loading, showing or finishing an
// ad by itself. Commands such as Load and Show are appended to one CallLog that the clients hold
// by reference, so a test can check their order across networks, and the log must outlive them.
// Flags set by the test decide what is loaded or ready. The façade reaches banners, interstitials
// and placements through the two clients, while the test keeps direct access to the same objects.
// RecordingOverlay takes the gifts at the other end.
struct ScriptedBanner : ads::BannerView {
  explicit ScriptedBanner(CallLog& log) : log(log) {}
  void LoadAd(const ads::AdRequest&) override { log.push_back("banner.Load"); }
  void Show() override {
    log.push_back("banner.Show");
    visible = true;
  }
  void Hide() override {
    log.push_back("banner.Hide");
    visible = false;
  }
  void Destroy() override { log.push_back("banner.Destroy"); }
  CallLog& log;
  bool visible = false;
};

// fills refers to a flag kept in the client, so a test can change it after the ad was created. It
// is read only by LoadAd: switching it off does not unload an ad, and after Show another load is
// needed. The client must outlive the ad.
struct ScriptedInterstitial : ads::InterstitialAd {
  ScriptedInterstitial(CallLog& log, const bool& fills) : log(log), fills(fills) {}
  void LoadAd(const ads::AdRequest&) override {
    log.push_back("interstitial.Load");
    loaded = fills;
  }
  bool IsLoaded() const override { return loaded; }
  void Show() override {
    log.push_back("interstitial.Show");
    loaded = false;
  }
  void Destroy() override { log.push_back("interstitial.Destroy"); }
  CallLog& log;
  const bool& fills;
  bool loaded = false;
};

// Here the fill flag belongs to the ad itself, as there is one such ad for each client. The unit
// identifier arrives with each load and not at creation, so it is logged there.
struct ScriptedRewarded : ads::RewardBasedVideoAd {
  explicit ScriptedRewarded(CallLog& log) : log(log) {}
  void LoadAd(const ads::AdRequest&, std::string_view adUnitId) override {
    log.push_back("rewarded.Load " + std::string(adUnitId));
    loaded = fills;
  }
  bool IsLoaded() const override { return loaded; }
  void Show() override {
    log.push_back("rewarded.Show");
    loaded = false;
  }
  CallLog& log;
  bool fills = false;
  bool loaded = false;
};

struct ScriptedPrimary : ads::PrimaryAdsClient {
  explicit ScriptedPrimary(CallLog& log) : log(log), rewarded(log) {}
  void Initialize(std::string_view appId) override { log.push_back("primary.Initialize " + std::string(appId)); }
  std::unique_ptr<ads::BannerView> CreateBanner(std::string_view id, ads::AdSize, ads::AdPosition position) override {
    // Only the bottom position is marked in the log; a banner placed anywhere else is logged
    // without a suffix.
    log.push_back("banner.Create " + std::string(id) + (position == ads::AdPosition::Bottom ? " bottom" : ""));
    auto b = std::make_unique<ScriptedBanner>(log);
    // Ownership goes to the caller, and a plain pointer stays here so the test can reach the
    // banner. It dangles once the owner has dropped the banner, and the next creation overwrites
    // it.
    banner = b.get();
    return b;
  }
  std::unique_ptr<ads::InterstitialAd> CreateInterstitial(std::string_view id) override {
    log.push_back("interstitial.Create " + std::string(id));
    // Passes the flag by reference, so setting interstitialFills later still affects the next load
    // of this ad.
    auto i = std::make_unique<ScriptedInterstitial>(log, interstitialFills);
    interstitial = i.get();
    return i;
  }
  // The same object is returned on each call and stays with the client, unlike the banner and the
  // interstitial, which the caller owns.
  ads::RewardBasedVideoAd& RewardBasedVideo() override { return rewarded; }

  CallLog& log;
  bool interstitialFills = false;
  ScriptedRewarded rewarded;
  ScriptedBanner* banner = nullptr;              // the latest, owned by the façade
  ScriptedInterstitial* interstitial = nullptr;  // likewise
};

struct ScriptedContent : ads::PlacementContent {
  ScriptedContent(CallLog& log, std::string placement) : log(log), placement(std::move(placement)) {}
  bool IsShowAd() const override { return showable; }
  void Show() override { log.push_back(placement + ".Show"); }
  // The callback is stored and not called, so the ad stays open until the test calls finished with
  // a result. Before this overload has run, finished is empty and calling it would throw.
  void Show(std::function<void(ads::ShowResult)> done) override {
    log.push_back(placement + ".Show with completion");
    finished = std::move(done);
  }
  CallLog& log;
  std::string placement;
  bool showable = true;
  std::function<void(ads::ShowResult)> finished;  // what the test calls to end the ad
};

// Readiness and content are set apart from each other, so a test can have a placement that reports
// ready and yet has no content to show.
struct ScriptedVideo : ads::VideoAdsClient {
  explicit ScriptedVideo(CallLog& log) : log(log), video(log, "video"), rewardedVideo(log, "rewardedVideo") {}
  void Initialize(std::string_view gameId, bool testMode) override {
    log.push_back("video.Initialize " + std::string(gameId) + (testMode ? " test" : " live"));
  }
  bool IsReady(std::string_view placement) const override {
    // Queries are counted and not logged, which keeps them out of the expected call order. The
    // counter is mutable because this method is const, and unknown placements count as well.
    ++readyQueries;
    if (placement == "video") return videoReady;
    if (placement == "rewardedVideo") return rewardedVideoReady;
    return false;
  }
  ads::PlacementContent* GetPlacementContent(std::string_view placement) override {
    // With hasContent off, even the two known placements give null, whatever IsReady says.
    if (!hasContent) return nullptr;
    if (placement == "video") return &video;
    if (placement == "rewardedVideo") return &rewardedVideo;
    return nullptr;
  }
  CallLog& log;
  bool videoReady = false;
  bool rewardedVideoReady = false;
  bool hasContent = true;
  mutable int readyQueries = 0;
  ScriptedContent video;
  ScriptedContent rewardedVideo;
};

// The overlay side of a gift, as GameMasterUI does it: AdsGift grants the
// code on offer (1 to 4), clears it and saves.
struct RecordingOverlay : ads::GiftSink, engine::Tracked {
  ads::GiftCode GiftRecived() const override { return static_cast<ads::GiftCode>(giftRecived); }
  void SetGiftRecived(ads::GiftCode code) override { giftRecived = static_cast<int>(code); }
  void AdsGift() override {
    // Codes outside 1 to 4 are not recorded, yet the save is still counted: an offer of 0 leaves
    // granted as it was and raises saves by one.
    if (giftRecived >= 1 && giftRecived <= 4) granted.push_back(giftRecived);
    if (clearsOnGift) giftRecived = 0;
    ++saves;
    // Once a gift has come in on another thread this stays false, even if later ones arrive
    // correctly. The reference is the thread that constructed the overlay.
    onMainThread = onMainThread && std::this_thread::get_id() == mainThread;
  }
  void DialogShow(const std::string& text) override { dialogs.push_back(text); }

  int giftRecived = 0;
  bool clearsOnGift = true;  // false: a gift whose grant leaves an offer up
  std::vector<int> granted;
  std::vector<std::string> dialogs;
  int saves = 0;
  std::thread::id mainThread = std::this_thread::get_id();
  bool onMainThread = true;
};

}  // namespace ads_test
