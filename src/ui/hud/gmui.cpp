#include "ui/hud/gmui.h"

#include <cstdio>
#include <string>

#include "ads/ads_managers.h"
#include "core/gm_scene.h"
#include "core/gmcore.h"
#include "core/object_manager.h"
#include "core/player.h"
#include "data/game_manager_data.h"
#include "engine/anim/animator.h"
#include "engine/input/input.h"
#include "engine/platform/log.h"
#include "engine/platform/summary.h"
#include "engine/random.h"
#include "engine/scene/game_object.h"
#include "engine/scene/time.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "ui/common/game_master_ui.h"
#include "ui/common/gm_animation.h"

namespace hud {
namespace {

using core::GMCORE;

void Fire(engine::ui::Label* label, const char* trigger) {
  if (!label) return;
  if (auto* animator = label->Object().GetComponent<engine::Animator>()) animator->SetTrigger(trigger);
}

void SetNumber(engine::ui::Label* label, int value) {
  if (label) label->SetText(std::to_string(value));
}

void Wire(engine::ui::Button* button, std::function<void()> action) {
  if (button) button->onClick.AddListener(std::move(action));
}

}  // namespace

void GMUI::FirstFrame() {
  if (GMCORE* gc = GMCORE::Instance()) gc->SetStatus(GMCORE::GameStatus::BeforeGameStart);
  engine::time::SetScale(1);
  Wire(btnPause, [this] { PauseGame(); });
  Wire(btnMenu, [] {
    if (auto* scenes = core::GM_Scene::Instance()) scenes->menuScene();
  });
  Wire(btnMenuGO, [] {
    if (auto* scenes = core::GM_Scene::Instance()) scenes->menuScene();
  });
  Wire(btnRetry, [] {
    if (auto* scenes = core::GM_Scene::Instance()) scenes->restartScene();
  });
  Wire(btnGiveUp, [this] { BtnGiveUp(); });
  Wire(btnContinues, [this] { BtnContinues(); });
  Wire(btnGetFree, [this] { Offer(ads::GiftCode::FreeCoins); });
  Wire(btnClosePause, [this] { PauseGame(); });
  if (auto* store = data::GameManagerData::Instance()) {
    PlayAchi = &store->GetAchivement();
    // A coin picked up, a run ended: saved without holding up the frame.
    store->SetSavesInBackground(true);
  }
  focusListener_ = engine::input::AddFocusListener([this](bool focused) { FocusChanged(focused); });
}

void GMUI::Destroyed() {
  if (focusListener_ >= 0) engine::input::RemoveFocusListener(focusListener_);
  focusListener_ = -1;
  if (auto* store = data::GameManagerData::Instance()) store->SetSavesInBackground(false);
}

void GMUI::FocusChanged(bool focused) {
  unfocused_ = !focused;
  if (!focused) LateTick();
}

void GMUI::ReportPanels() {
  static constexpr const char* kPanels[] = {"none", "left", "offer", "dialog", "level"};
  const GameMasterUI* overlay = GameMasterUI::Instance();
  const int up = overlay && overlay->typeShow >= 0 && overlay->typeShow <= 4 ? overlay->typeShow : 0;
  if (up != reportedOverlay_) engine::summary::Set("overlay", kPanels[reportedOverlay_ = up]);
  const int counting = panCounter && panCounter->ActiveInHierarchy() ? 1 : 0;
  if (counting != reportedCountdown_) engine::summary::SetBool("countdown", (reportedCountdown_ = counting) == 1);
}

void GMUI::LateTick() {
  ReportPanels();
  // While the app is away, a run that is (or comes back) under way pauses;
  // a resume countdown that ends meanwhile pauses it again at once.
  if (!unfocused_ || pause) return;
  const GMCORE* gc = GMCORE::Instance();
  if (!gc) return;
  const auto status = gc->currentStatus;
  if (status == GMCORE::GameStatus::BeforeGameStart || status == GMCORE::GameStatus::GameInProgress) PauseGame();
}

void GMUI::ScoreTags(int value, char* out, std::size_t size) {
  // One tag per decimal digit, most significant first: below 1000 this is
  // the hundreds, tens and ones split; from 1000 on every digit still gets a
  // picture of its own (the sprite set holds 0 to 9 only).
  char digits[16];
  const int n = std::snprintf(digits, sizeof digits, "%d", value < 0 ? 0 : value);
  std::size_t used = 0;
  out[0] = '\0';
  for (int i = 0; i < n && used < size; ++i) {
    const int wrote = std::snprintf(out + used, size - used, "<sprite=%c>", digits[i]);
    if (wrote < 0) break;
    used += static_cast<std::size_t>(wrote);
  }
}

int GMUI::RankOf(int value) {
  if (value >= 300) return 3;
  if (value >= 200) return 2;
  if (value >= 100) return 1;
  return 0;
}

void GMUI::AddScore(int num) {
  score += num;
  if (scoreText) {
    char tags[64];
    ScoreTags(score, tags, sizeof tags);
    scoreText->SetText(tags);
  }
  Fire(scoreText, "addtext");
  if (score % 30 == 0) {
    currentlevel += 1;
    Fire(textLevel, "trigger");
    if (textLevel) textLevel->SetText("Level\n<b>" + std::to_string(currentlevel) + "</b>");
  }
}

void GMUI::PauseGame() {
  GMCORE* gc = GMCORE::Instance();
  const auto status = gc ? gc->currentStatus : GMCORE::GameStatus::BeforeGameStart;
  if (status == GMCORE::GameStatus::GameOver) return;
  if (pause) return;
  if (status == GMCORE::GameStatus::Paused) {
    pause = true;
    ShowCounter();
    OpenPanel(panPause, false, 0.4f);
    if (auto* ads = ads::AdsManagers::Instance()) ads->HideBanner();
    Invoke(&GMUI::ResetPaused, 2.8f);
    return;
  }
  OpenPanel(panPause, true, 0.4f);
  if (gc) gc->PauseGame();
}

bool GMUI::Back() {
  GMCORE* gc = GMCORE::Instance();
  if (!gc) return false;
  switch (gc->currentStatus) {
    case GMCORE::GameStatus::BeforeGameStart:
    case GMCORE::GameStatus::GameInProgress:
      PauseGame();
      return true;
    case GMCORE::GameStatus::Paused:
      // Only the pause panel resumes; the tutorial halts play without it.
      if (!pause && panPause && panPause->ActiveInHierarchy()) PauseGame();
      return true;
    case GMCORE::GameStatus::GameOver:
      if (counter_.IsRunning()) {
        BtnGiveUp();  // the offer's own "no thanks"
      } else if (gameoverObj && gameoverObj->ActiveInHierarchy()) {
        if (auto* scenes = core::GM_Scene::Instance()) scenes->menuScene();
      }
      return true;
  }
  return false;
}

void GMUI::ResetPaused() {
  if (panCounter) panCounter->SetActive(false);
  pause = false;
}

void GMUI::PanCountinues() {
  OpenPanel(panContinues, true, 0.5f);
  counter_ = StartSequence(counter());
}

engine::Sequence GMUI::counter() {
  int t = 10;
  for (;;) {
    t -= 1;
    if (textContinues) {
      char tag[24];
      std::snprintf(tag, sizeof tag, "<sprite=%d>", t);
      textContinues->SetText(tag);
    }
    co_await engine::WaitSeconds{1.0f};
    if (t <= 0) break;
  }
  GameOver();
}

void GMUI::BtnContinues() {
  Offer(ads::GiftCode::Continue);
  counter_.Stop();
}

void GMUI::BtnGiveUp() {
  GameOver();
  counter_.Stop();
}

void GMUI::Continues() {
  ShowCounter();
  OpenPanel(panContinues, false, 0.5f);
  // The paid offer closes itself, so play resumes in the open: the overlay
  // fades out, and the thank-you that the video's reward would type next is
  // refused while that fade runs, so the countdown is seen from its first
  // number.
  if (GameMasterUI* overlay = GameMasterUI::Instance()) overlay->ShowOffAll();
  if (auto* boxer = core::Player::Instance()) boxer->Reborn();
  if (auto* column = core::ObjectManager::Instance()) column->Reborn();
}

void GMUI::GameOver() {
  const bool beaten = PlayAchi && PlayAchi->highScore < score;
  if (beaten) PlayAchi->highScore = score;
  if (newBest) newBest->SetActive(beaten);
  SetNumber(textHighOver, PlayAchi ? PlayAchi->highScore : score);
  SetNumber(textScoreOver, score);
  SetNumber(textEarn, coinEarn);
  const GMCORE* gc = GMCORE::Instance();
  if (btnGetFree) {
    if (gc && gc->cntGoldFree > 4) {
      btnGetFree->Object().SetActive(false);
    } else {
      coinFree = engine::random::Range(15, 31);
      auto& t = btnGetFree->GetTransform();
      if (t.ChildCount() > 0)
        if (auto* amount = t.Child(0).Object().GetComponentInChildren<engine::ui::Label>(true))
          amount->SetText(std::to_string(coinFree));
    }
  } else {
    coinFree = engine::random::Range(15, 31);
  }
  if (PlayAchi) PlayAchi->dead += 1;
  engine::time::SetScale(1);
  OpenPanel(gameoverObj, true, 0.4f);
  if (imageRank) imageRank->sprite = spriteRank[static_cast<std::size_t>(RankOf(score))];
  if (auto* store = data::GameManagerData::Instance()) {
    if (PlayAchi && PlayAchi != &store->GetAchivement()) store->SetAchivement(*PlayAchi);
    store->WriteData();
  }
}

void GMUI::FreeCoin() {
  auto* store = data::GameManagerData::Instance();
  if (!store) return;
  // Paid and saved in one write (SetGold saves).
  store->SetGold(data::CoinKind::Coins, coinFree, true);
  SetNumber(textEarn, coinEarn + coinFree);
  if (GMCORE* gc = GMCORE::Instance()) gc->cntGoldFree += 1;
  if (btnGetFree) btnGetFree->interactable = false;
}

void GMUI::OpenPanel(engine::GameObject* panel, bool open, float time) {
  if (GM_Animation* animation = GM_Animation::Instance()) {
    animation->OpenPanel(panel, open, time, /*main=*/true);
    return;
  }
  // A scene without the panel animator shows and hides its panels directly.
  if (panel) panel->SetActive(open);
}

void GMUI::ShowCounter() {
  if (!panCounter) return;
  // Popped as a sub panel of the panel about to close, before it closes, so
  // that the close's pending hiding cannot drop it; the countdown's own
  // animation hands play back and hides it at its end.
  if (GM_Animation* animation = GM_Animation::Instance()) {
    if (!animation->isOpen) {
      animation->OpenPanel(panCounter, true, kCounterPop, /*main=*/false);
      return;
    }
  }
  panCounter->SetActive(true);
}

void GMUI::Offer(ads::GiftCode gift) {
  if (GameMasterUI* overlay = GameMasterUI::Instance())
    overlay->BottomShow(gift);
  else
    engine::log::Warning("GMUI: no overlay in this scene to offer gift " + std::to_string(static_cast<int>(gift)));
}

void GMUI::GiveGift(ads::GiftCode code) {
  if (code == ads::GiftCode::Continue) Continues();
  if (code == ads::GiftCode::FreeCoins) FreeCoin();
}

}  // namespace hud
