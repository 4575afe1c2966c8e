// A bot that plays runs for demos and soak tests (--autoplay). It taps like
// a person would, a few times a second through the real input road, and
// reads the column to pick the side where no weapon will reach the boxer
// after the strike. The random policy taps either side blindly. Asked to play
// through game over, it also presses the buttons of the continue offer, the
// rewarded video and the game-over panel by tapping where they are drawn, so
// a long run goes through deaths, continues, free coins and retries.
#pragma once

#include <string>
#include <vector>

#include "engine/scene/component.h"

namespace engine::ui {
class Button;
}

namespace core {

class AutoPlayer : public engine::Component {
 public:
  enum class Policy { Safe, Random };
  Policy policy = Policy::Safe;
  float interval = 0.26f;      // seconds between relaxed taps, on average
  float fastInterval = 0.12f;  // seconds between taps when the bar is nearly empty
  float jitter = 0.04f;        // ± this much, uniformly
  int taps = 0;

  // Play on through game over. The panels' buttons are found by the names
  // of their objects; the first that is shown and pressable is pressed.
  bool throughGameOver = false;
  std::string continueButton = "Continue";  // the continue offer: watch a video, play on
  std::string freeCoinButton = "GetFree";   // the game-over panel's free coins, tried once
  std::string retryButton = "Retry";        // the game-over panel: a new run
  std::string watchButton = "Watch";        // the overlay's gift offer: watch the video
  std::string offerCloseButton = "OfferClose";  // the gift offer, once its gift was granted
  std::string dialogButton = "DialogOK";    // the overlay's message dialog
  std::string tutorialButton = "TutorialTap";  // the hinted half of a tutorial step
  float panelWait = 0.8f;                   // a person's pause before pressing a panel's button
  int presses = 0;                          // panel and video buttons tapped

  // What every bot of this process did, across scene loads; also reported in
  // the --summary line ("botStrikes", "botDeaths", "botContinues": runs
  // taken up again after a death, "botFreeCoins": free coins granted,
  // "botRetries": retries pressed).
  struct Tally {
    long long strikes = 0, deaths = 0, continues = 0, freeCoins = 0, retries = 0;
  };
  static const Tally& Total();
  static void ResetTotal();

 protected:
  void Tick() override;

 private:
  // Presses what the panels and the video offer; true while a panel or a
  // video is up, so no strike is tapped.
  bool PlayPanels();
  // Taps the hinted half of a tutorial step; true while a step is shown.
  bool PlayTutorial();
  // True while the pause before the next panel press lasts.
  bool Pausing();
  // Counts the time spent waiting for a video to be ready; true.
  bool WaitForVideo();
  void TapOn(engine::ui::Button& button);

  float wait_ = 0.5f;  // a moment before the first tap
  void Count(long long Tally::*field, long long by = 1);

  float panelTimer_ = 0;
  float videoWait_ = 0;   // seconds this panel waited for a video
  float videoAsked_ = 0;  // seconds left for an asked video to open
  bool freeCoinCounted_ = false;
  int lastStrikes_ = 0;
  bool dead_ = false;
  bool freeCoinTried_ = false;
  std::vector<int> danger_;
};

}  // namespace core
