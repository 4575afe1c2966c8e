// The heads-up display of a run and everything between a death and the next
// run: the score as digit sprites with a level badge every 30 points, pause
// and resume, the continue offer under a ten-second countdown after the first
// death, and the game-over panel that updates the statistics and saves.
// One per scene load: a retry reloads the scene and so starts a fresh HUD.
//
// When the app loses the focus during play (another window, the home button,
// a phone's will-enter-background), the run pauses through the normal pause
// request, so that coming back shows the pause panel; a run that is over is
// left alone.
//
// Its panels pop open and shrink closed over the shared blur (GM_Animation).
// Its two gifts are offered through the overlay (GameMasterUI::BottomShow)
// and granted back through GiftGiver: 1 continues the run, 2 pays the free
// coins; the scene registers the HUD as the giver of both.
#pragma once

#include <array>

#include "core/run_display.h"
#include "data/my_achievement.h"
#include "engine/scene/component.h"
#include "engine/scene/sequence.h"
#include "engine/scene/single_instance.h"
#include "ui/common/gift_giver.h"

namespace engine {
class GameObject;
class Sprite;
namespace ui {
class Button;
class Image;
class Label;
}  // namespace ui
}  // namespace engine

namespace hud {

class GMUI : public engine::Component,
             public engine::SingleInstance<GMUI>,
             public GiftGiver,
             public core::RunDisplay {
 public:
  engine::ui::Label* scoreText = nullptr;      // its object may carry an animator with "addtext"
  int currentlevel = 1;
  int score = 0;
  engine::GameObject* gameoverObj = nullptr;
  engine::GameObject* panContinues = nullptr;
  engine::ui::Label* textContinues = nullptr;
  engine::GameObject* panCounter = nullptr;
  engine::ui::Label* textScoreOver = nullptr;
  engine::ui::Label* textHighOver = nullptr;
  engine::ui::Label* textLevel = nullptr;      // its object may carry an animator with "trigger"
  engine::GameObject* panPause = nullptr;
  engine::ui::Button* btnPause = nullptr;
  engine::ui::Button* btnMenu = nullptr;
  engine::ui::Button* btnMenuGO = nullptr;
  engine::ui::Button* btnRetry = nullptr;
  engine::ui::Button* btnContinues = nullptr;
  engine::ui::Button* btnGiveUp = nullptr;
  engine::ui::Button* btnGetFree = nullptr;    // its first child holds the amount label
  engine::ui::Button* btnClosePause = nullptr;
  std::array<const engine::Sprite*, 4> spriteRank{};
  engine::ui::Image* imageRank = nullptr;
  engine::ui::Label* textEarn = nullptr;
  engine::GameObject* newBest = nullptr;       // shown on the game-over panel when the best score was beaten
  int coinEarn = 0;
  int coinFree = 0;
  data::MyAchievement* PlayAchi = nullptr;  // the loaded profile's statistics, not a copy
  bool pause = false;

  // The continue was paid: the panel closes, the countdown to play shows,
  // the boxer stands again and the column drops its weapons.
  virtual void Continues();
  // Opens the continue offer and starts its ten-second countdown.
  void PanCountinues();
  void PanContinues() override { PanCountinues(); }
  // Adds `num` points, redraws the score and raises the level every 30 points.
  void AddScore(int num) override;
  // Shows the game-over panel with score, best and coins, counts the death and saves.
  void GameOver() override;
  // Pays the free coins on offer at game over and saves.
  virtual void FreeCoin();
  void AddCoin() override { coinEarn += 1; }
  int Score() const override { return score; }
  int CoinsEarned() const override { return coinEarn; }
  void PauseGame();
  void ResetPaused();
  // Escape or Back in a run: pauses play, resumes from the pause panel,
  // declines the continue offer and leaves the game-over panel for the menu;
  // otherwise (the resume countdown, the tutorial's halt) does nothing. True
  // when the press was the HUD's to take.
  bool Back();
  void BtnContinues();
  void BtnGiveUp();

  // Gift 1 continues the run, gift 2 pays the free coins; others grant nothing.
  void GiveGift(ads::GiftCode code) override;

  // The score label's text for a score: one sprite tag per decimal digit.
  static void ScoreTags(int score, char* out, std::size_t size);
  // The rank badge index for a final score.
  static int RankOf(int score);

 protected:
  void Wake() override { RegisterInstance(engine::DuplicatePolicy::KeepFirst); }
  void FirstFrame() override;
  void LateTick() override;
  void Destroyed() override;

 private:
  engine::Sequence counter();
  void OpenPanel(engine::GameObject* panel, bool open, float time);
  void Offer(ads::GiftCode gift);
  void FocusChanged(bool focused);
  // Keeps "overlay" (the overlay panel up) and "countdown" (the resume
  // countdown shown) of the --summary line up to date; writes only changes.
  void ReportPanels();
  // Shows the resume countdown, popping it open when panels are animated.
  void ShowCounter();
  static constexpr float kCounterPop = 0.25f;
  engine::SequenceHandle counter_;
  int focusListener_ = -1;
  bool unfocused_ = false;  // the app is in the background
  int reportedOverlay_ = -1, reportedCountdown_ = -1;
};

}  // namespace hud
