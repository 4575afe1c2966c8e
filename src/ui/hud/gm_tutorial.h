// The tutorial of a first run: two steps that teach the two taps. A step
// halts play (the game status goes to Paused), blurs the half of the screen
// not to tap, points a finger at the spot to tap and types an explanation
// whose key words are bold and coloured ("#RRGGBB#WORD#" markup). Tapping the
// hinted half once the text is typed (the star by the finger turns from black
// to white) finishes the step and strikes from that side. After the last
// step the settings store keeps "Tutorial" = 1 and the tutorial never shows
// again.
//
// Sizes are in screen pixels (the tutorial's canvas draws one unit a pixel):
// the finger is w × 128 ÷ 1280 square, the blur w ÷ 2 × h at x = w ÷ 4 (step
// 1, the right half) or −w ÷ 4 (step 2, the left half) from the centre.
//
// When: step 1 half a second into a first run, before the first strike, for
// the left side; step 2 once play has gone on for a moment after it and a
// strike from the right is safe, for the right side.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/math.h"
#include "engine/scene/component.h"
#include "engine/scene/sequence.h"
#include "engine/scene/single_instance.h"

namespace engine {
class GameObject;
namespace ui {
class Image;
class Label;
}  // namespace ui
}  // namespace engine

namespace hud {

class GMTutorial : public engine::Component, public engine::SingleInstance<GMTutorial> {
 public:
  // The step being taught; after StepDone(n) it is n + 1.
  int realStep = 1;
  // The half-screen blur: its image carries a blur material of its own.
  engine::GameObject* BlurImage = nullptr;
  // The finger picture, and its holder placed on the spot to tap.
  engine::GameObject* TouchImage = nullptr;
  engine::GameObject* TouchObject = nullptr;
  engine::ui::Label* textTutorial = nullptr;
  int maxTutorial = 2;
  engine::SequenceHandle tempTypeSquence;
  // True while the tutorial is still to be shown.
  bool isTutorial = false;

  // The tap zone over the hinted half; it finishes the step.
  engine::GameObject* tapZone = nullptr;
  // The star by the finger: black while the text types, white once a tap counts.
  engine::ui::Image* star = nullptr;
  // The plate behind the text, sized to the screen with it.
  engine::GameObject* textPlate = nullptr;

  // The explanation every step types.
  static constexpr std::string_view kText =
      "Hey you, take a look in finger. When the star change color from #000000#BLACK# to #FFFFFF#WHITE# it mean "
      "you can attack. Now tap here.";

  // Starts teaching `step` (1 or 2) with the finger at world point `pos` less
  // 4 units of height; halts play.
  virtual void CheckStep(int step, engine::Vec2 pos);
  // The player has done `step`: hides the hint, lets play go on, and after
  // the last step stores that the tutorial is finished.
  virtual void StepDone(int step);

  // Whether a step is being taught now.
  bool Teaching() const { return teaching_; }
  // Whether the step's text has been typed, so that a tap counts.
  bool Ready() const { return teaching_ && !tempTypeSquence.IsRunning(); }

  // The label text `text` shows once typed: each "#RRGGBB#WORD#" replaced by
  // WORD with every letter in its own bold colour tags.
  static std::string Markup(std::string_view text);

 protected:
  void Wake() override { RegisterInstance(engine::DuplicatePolicy::KeepFirst); }
  void FirstFrame() override;
  void Tick() override;

 private:
  // Sizes the hint's elements to the screen (what a step shows, whichever).
  void SizeToScreen();
  engine::Sequence TypeSentence(std::string_view text);
  engine::Sequence Blur(bool fadeIn);
  void OnTap();
  // Where the boxer stands on `side` (-1 left, +1 right), lifted so that the
  // finger lands just above his head.
  engine::Vec2 HintPoint(int side) const;

  bool teaching_ = false;
  float waited_ = 0;   // seconds of play since the last step ended (or the run began)
  int strikesAtStep_ = 0;
  std::vector<int> danger_;
};

}  // namespace hud
