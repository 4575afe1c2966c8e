// The full-screen ad of the game's local clients: a dark backdrop with an
// "Advertisement" card, a countdown of the seconds left and a close control,
// drawn by the game on top of everything else (a canvas on a root object kept
// across scene loads, last in the tree, so it lies in front and takes every
// press). It counts down in real time; the ad counts as watched once the
// countdown has ended. The close control is there from the start: closing
// early is allowed, it only forfeits the reward.
#pragma once

#include <functional>
#include <string>

#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"

namespace ads {

class LocalAdScreen : public engine::Component {
 public:
  struct Options {
    std::string title = "Advertisement";
    std::string caption;                    // the line under the title ("Rewarded video" …)
    std::string hint;                       // the line at the card's foot
    float countdown = 5.0f;                 // seconds until the ad counts as watched
    std::function<void()> onWatched;        // once, when the countdown ends
    std::function<void(bool watched)> onClosed;  // once, when the player closes it
  };

  // Opens a screen in the current World; it stays until closed.
  static LocalAdScreen& Open(Options options);
  // The screen that is open in the current World, or null.
  static LocalAdScreen* Showing();

  // What the close control does: ends the ad (once) and removes the screen.
  void Close();
  // Seconds left of the countdown (0 once watched).
  float Remaining() const { return remaining_; }
  bool Watched() const { return watched_; }
  // The countdown text shown on the card ("5" … "1", then "Done").
  const std::string& CountdownText() const { return countdownText_; }
  const Options& GetOptions() const { return options_; }

  // The close control (a button on the card).
  engine::ui::Button* CloseButton() const { return closeButton_.Get(); }

  explicit LocalAdScreen(Options options);

 protected:
  void Wake() override;
  void Tick() override;
  void LateTick() override;

 private:
  void Build();
  void UpdateCountdownText();

  Options options_;
  float remaining_ = 0;
  bool watched_ = false;
  bool closed_ = false;
  int shownSeconds_ = -1;
  std::string countdownText_;
  engine::Ref<engine::ui::Label> countdownLabel_;
  engine::Ref<engine::ui::Button> closeButton_;
};

}  // namespace ads
