/*
 * Plays the part of an ad network with local screens. The client hands out banner, interstitial
 * and rewarded objects that refer back to it for the settings and the initialised state. Each of
 * them keeps its own LocalLoad, which marks the ad loaded after a delay, and a loaded ad is shown
 * through LocalBanner or LocalAdScreen. Initialize has to come before LoadAd, since a request made
 * earlier is dropped, not kept for later.
 */
#include "ads/local_primary_client.h"

#include <cstdint>
#include <functional>
#include <utility>

#include "ads/ads_host.h"
#include "ads/local_ad_screen.h"
#include "ads/local_banner.h"
#include "engine/platform/log.h"
#include "engine/scene/game_object.h"

namespace ads {

namespace {

// The loaded state of one local ad: a request fills after the delay, unless a
// newer request or the ad's end came first.
class LocalLoad : public engine::Tracked {
 public:
  // Starts a request that fills after `delay` when `fills`; `onLoaded` then runs.
  void Request(bool fills, float delay, std::function<void()> onLoaded = {}) {
    // The count goes up even when nothing will fill, which cancels a request still waiting: if 1
    // is pending and 2 starts, 1 finds 1 != 2 and returns. loaded_ is left alone, so an ad loaded
    // earlier stays ready.
    const std::uint64_t request = ++requests_;
    if (!fills) return;  // no fill: the ad simply never loads
    AdsHost::Ensure().After(*this, delay, [this, request, onLoaded = std::move(onLoaded)] {
      if (request != requests_) return;  // a newer request is under way
      // Set before the callback, because Banner::Refresh, run from there, asks for the loaded
      // state.
      loaded_ = true;
      if (onLoaded) onLoaded();
    });
  }
  bool Loaded() const { return loaded_; }
  // A shown ad is used up.
  void UseUp() { loaded_ = false; }

 private:
  std::uint64_t requests_ = 0;
  bool loaded_ = false;
};

bool Fills(bool initialized, bool kindFills, std::string_view adUnitId) {
  return initialized && kindFills && !adUnitId.empty();
}

class Banner : public BannerView {
 public:
  Banner(const LocalPrimaryClient& client, std::string adUnitId) : client_(client), adUnitId_(std::move(adUnitId)) {}
  ~Banner() override { Destroy(); }

  void LoadAd(const AdRequest&) override {
    const auto& s = client_.Settings();
    load_.Request(Fills(client_.Initialized(), s.fill.banner, adUnitId_), s.loadDelay, [this] { Refresh(); });
  }
  void Show() override {
    wanted_ = true;
    Refresh();
  }
  void Hide() override {
    wanted_ = false;
    Refresh();
  }
  void Destroy() override {
    // The pending load is not cancelled here. If it fills later, Refresh finds wanted_ false and
    // strip_ empty and does nothing.
    wanted_ = false;
    if (LocalBanner* strip = strip_.Get()) strip->Remove();
    strip_.Reset();
  }

 private:
  // A banner appears when it is both loaded and asked to show.
  void Refresh() {
    const bool visible = wanted_ && load_.Loaded();
    LocalBanner* strip = strip_.Get();
    // A new strip is already active, so only one that existed before needs SetActive; hiding keeps
    // it for the next Show.
    if (visible && !strip) strip_ = &LocalBanner::Open();
    if (strip) strip->Object().SetActive(visible);
  }

  const LocalPrimaryClient& client_;
  std::string adUnitId_;
  LocalLoad load_;
  bool wanted_ = false;
  engine::Ref<LocalBanner> strip_;
};

class Interstitial : public InterstitialAd {
 public:
  Interstitial(const LocalPrimaryClient& client, std::string adUnitId)
      : client_(client), adUnitId_(std::move(adUnitId)) {}

  void LoadAd(const AdRequest&) override {
    const auto& s = client_.Settings();
    load_.Request(Fills(client_.Initialized(), s.fill.interstitial, adUnitId_), s.loadDelay);
  }
  bool IsLoaded() const override { return load_.Loaded(); }
  void Show() override {
    if (!load_.Loaded()) return;
    // Used up before the screen opens, so a second Show does nothing until another request fills.
    load_.UseUp();
    LocalAdScreen::Options options;
    options.caption = "Break between runs";
    options.hint = "Close it whenever you like";
    options.countdown = client_.Settings().countdown;
    LocalAdScreen::Open(std::move(options));
  }
  void Destroy() override { load_.Request(false, 0); }  // drops a pending fill

 private:
  const LocalPrimaryClient& client_;
  std::string adUnitId_;
  LocalLoad load_;
};

}  // namespace

class LocalPrimaryClient::Rewarded : public RewardBasedVideoAd, public engine::Tracked {
 public:
  explicit Rewarded(const LocalPrimaryClient& client) : client_(client) {}

  void LoadAd(const AdRequest&, std::string_view adUnitId) override {
    const auto& s = client_.Settings();
    // The network tells of a filled video through its loaded event.
    load_.Request(Fills(client_.Initialized(), s.fill.rewarded, adUnitId), s.loadDelay, [this] { OnAdLoaded.Raise(); });
  }
  bool IsLoaded() const override { return load_.Loaded(); }
  void Show() override {
    if (!load_.Loaded()) return;
    load_.UseUp();
    const auto& s = client_.Settings();
    LocalAdScreen::Options options;
    options.caption = "Rewarded video";
    options.hint = "Watch to the end for your reward";
    options.countdown = s.countdown;
    // The screen is kept across scene loads and can outlive this object, so both callbacks test
    // the token before they touch this. The reward is copied when the show starts.
    auto life = LifeToken();
    options.onWatched = [this, life, reward = Reward{s.rewardType, s.rewardAmount}] {
      if (life->alive) OnAdRewarded.Raise(reward);
    };
    options.onClosed = [this, life](bool) {
      if (life->alive) OnAdClosed.Raise();
    };
    LocalAdScreen::Open(std::move(options));
  }

 private:
  const LocalPrimaryClient& client_;
  LocalLoad load_;
};

LocalPrimaryClient::LocalPrimaryClient(AdsSettings settings)
    : settings_(std::move(settings)), rewarded_(std::make_unique<Rewarded>(*this)) {}

// Defined here because destroying the unique_ptr needs the full Rewarded class, which the header
// only declares.
LocalPrimaryClient::~LocalPrimaryClient() = default;

void LocalPrimaryClient::Initialize(std::string_view appId) {
  // The latest call decides: an empty identifier switches filling off again, even after an earlier
  // good one.
  initialized_ = !appId.empty();
  if (!initialized_ && !warned_) warned_ = true, engine::log::Warning("Local ads: no application identifier is set; the primary network will not fill");
}

// The banner keeps a reference to this client, which must therefore outlive it. The identifier is
// copied, as a view may not last; size and position are ignored.
std::unique_ptr<BannerView> LocalPrimaryClient::CreateBanner(std::string_view adUnitId, AdSize, AdPosition) {
  return std::make_unique<Banner>(*this, std::string(adUnitId));
}

std::unique_ptr<InterstitialAd> LocalPrimaryClient::CreateInterstitial(std::string_view adUnitId) {
  return std::make_unique<Interstitial>(*this, std::string(adUnitId));
}

RewardBasedVideoAd& LocalPrimaryClient::RewardBasedVideo() { return *rewarded_; }

}  // namespace ads
