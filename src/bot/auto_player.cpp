#include "bot/auto_player.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "ads/ads_managers.h"
#include "ads/gift_sink.h"
#include "ads/local_ad_screen.h"
#include "core/game_state.h"
#include "core/object_manager.h"
#include "core/player.h"
#include "core/safe_side.h"
#include "engine/input/input.h"
#include "engine/physics/collider_2d.h"
#include "engine/platform/summary.h"
#include "engine/random.h"
#include "engine/render/screen.h"
#include "engine/scene/game_object.h"
#include "engine/scene/time.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace core {
namespace {

// Seconds the bot waits for a rewarded video before it passes the offer by.
constexpr float kVideoPatience = 5.0f;

AutoPlayer::Tally& Tallied() {
  static AutoPlayer::Tally tally;
  return tally;
}

}  // namespace

const AutoPlayer::Tally& AutoPlayer::Total() { return Tallied(); }
void AutoPlayer::ResetTotal() { Tallied() = {}; }

void AutoPlayer::Count(long long Tally::*field, long long by) {
  Tally& t = Tallied();
  t.*field += by;
  // Short keys stay within the string's own buffer: a strike allocates nothing.
  const char* key = field == &Tally::strikes     ? "botStrikes"
                    : field == &Tally::deaths    ? "botDeaths"
                    : field == &Tally::continues ? "botContinues"
                    : field == &Tally::freeCoins ? "botFreeCoins"
                                                 : "botRetries";
  engine::summary::Set(key, t.*field);
}

bool AutoPlayer::Pausing() {
  panelTimer_ -= engine::time::UnscaledDelta();
  return panelTimer_ > 0;
}

void AutoPlayer::TapOn(engine::ui::Button& button) {
  engine::ui::RectTransform& rect = engine::ui::RectOf(button.Object());
  // A panel shown this moment may not be laid out yet.
  if (engine::ui::Canvas* canvas = rect.GetCanvas()) canvas->Layout();
  engine::input::InjectTap(rect.ScreenRect().Center());
  panelTimer_ = panelWait;
  ++presses;
}

bool AutoPlayer::WaitForVideo() {
  videoWait_ += engine::time::UnscaledDelta();
  return true;
}

bool AutoPlayer::PlayTutorial() {
  engine::GameObject* object = GetWorld().Find(tutorialButton);
  engine::ui::Button* hint = object ? object->GetComponent<engine::ui::Button>() : nullptr;
  if (!hint || !hint->IsActiveAndEnabled()) return false;
  // A person reads the hint, then taps where it points.
  if (!Pausing()) TapOn(*hint);
  return true;
}

bool AutoPlayer::PlayPanels() {
  // A video takes every press while it shows: close it once it was watched.
  if (ads::LocalAdScreen* ad = ads::LocalAdScreen::Showing()) {
    videoAsked_ = 0;
    if (!ad->Watched()) {
      panelTimer_ = panelWait;
    } else if (!Pausing()) {
      if (engine::ui::Button* close = ad->CloseButton()) TapOn(*close);
    }
    return true;
  }
  // A video asked for may take a moment to open.
  if (videoAsked_ > 0) {
    videoAsked_ -= engine::time::UnscaledDelta();
    return true;
  }
  auto pressable = [this](const std::string& name) -> engine::ui::Button* {
    engine::GameObject* object = GetWorld().Find(name);
    engine::ui::Button* button = object ? object->GetComponent<engine::ui::Button>() : nullptr;
    return button && button->interactable && button->IsActiveAndEnabled() ? button : nullptr;
  };
  // A person presses a video offer once the video is ready, and gives up on
  // it after a while (no ads in this build, none filled).
  ads::AdsManagers* ads = ads::AdsManagers::Instance();
  const bool videoReady = ads && ads->CheckAdsAlive(ads::AdKind::RewardedVideo);
  const bool giveUp = videoWait_ > kVideoPatience;
  // The overlay lies over everything: a message is read and closed, a gift
  // offer is watched, and closed once its gift came (or when giving up).
  engine::ui::Button* dialog = pressable(dialogButton);
  engine::ui::Button* watch = pressable(watchButton);
  if (dialog || watch) {
    if (Pausing()) return true;
    const ads::GiftSink* overlay = ads::GiftSink::Current();
    const bool onOffer = overlay && overlay->GiftRecived() != ads::GiftCode::None;
    if (dialog) {
      TapOn(*dialog);
    } else if (onOffer && !giveUp) {
      if (!videoReady) return WaitForVideo();
      TapOn(*watch);
      videoAsked_ = kVideoPatience;
    } else if (engine::ui::Button* close = pressable(offerCloseButton)) {
      TapOn(*close);
    }
    videoWait_ = 0;
    return true;
  }
  if (CurrentStatus() != GMCORE::GameStatus::GameOver) {
    panelTimer_ = panelWait;
    return false;
  }
  if (Pausing()) return true;
  engine::ui::Button* offer = pressable(continueButton);
  engine::ui::Button* free = freeCoinTried_ ? nullptr : pressable(freeCoinButton);
  // The free coins were granted once their button no longer takes presses.
  if (freeCoinTried_ && !freeCoinCounted_) {
    engine::GameObject* object = GetWorld().Find(freeCoinButton);
    auto* button = object ? object->GetComponent<engine::ui::Button>() : nullptr;
    if (button && !button->interactable) {
      freeCoinCounted_ = true;
      Count(&Tally::freeCoins);
    }
  }
  if (offer && !giveUp) {
    if (!videoReady) return WaitForVideo();
    TapOn(*offer);
  } else if (free && !giveUp) {
    if (!videoReady) return WaitForVideo();
    freeCoinTried_ = true;
    TapOn(*free);
  } else if (engine::ui::Button* retry = pressable(retryButton)) {
    TapOn(*retry);
    Count(&Tally::retries);
  }
  videoWait_ = 0;
  return true;
}

void AutoPlayer::Tick() {
  if (Player* boxer = Player::Instance()) {
    if (boxer->countAttack > lastStrikes_) Count(&Tally::strikes, boxer->countAttack - lastStrikes_);
    lastStrikes_ = boxer->countAttack;
    const bool dead = boxer->currentStatus == Player::Status::DEAD;
    if (dead && !dead_) Count(&Tally::deaths);
    if (!dead && dead_) Count(&Tally::continues);  // up again in the same run
    dead_ = dead;
  }
  if (PlayTutorial()) return;
  if (throughGameOver && PlayPanels()) return;
  Player* boxer = Player::Instance();
  const ObjectManager* column = ObjectManager::Instance();
  if (!boxer || !column || boxer->CanNotTouch()) return;
  wait_ -= engine::time::Delta();
  if (wait_ > 0) return;
  // Like a person, the bot taps faster as the bar runs down.
  const float urgency = std::clamp(1 - boxer->currentBar / 80, 0.0f, 1.0f);
  wait_ = interval + (fastInterval - interval) * urgency + engine::random::Range(-jitter, jitter);

  const int current = boxer->GetTransform().LocalScale().x < 0 ? 1 : -1;
  int side;
  if (policy == Policy::Random) {
    side = engine::random::Range(0, 2) == 0 ? -1 : 1;
  } else {
    if (danger_.empty()) danger_ = core::DangerSlots(*column);
    side = core::SafeSide(*column, danger_, current);
    if (side == 0) side = current;  // nothing is safe: keep punching
  }
  const float w = static_cast<float>(engine::screen::Width());
  const float h = static_cast<float>(engine::screen::Height());
  // A thumb lands somewhere in the lower part of its half of the screen.
  const float x = side < 0 ? engine::random::Range(0.08f, 0.42f) * w : engine::random::Range(0.58f, 0.92f) * w;
  const float y = engine::random::Range(0.55f, 0.9f) * h;
  engine::input::InjectTap({x, y});
  ++taps;
}

}  // namespace core
