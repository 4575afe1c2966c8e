// The click of a button: a short sound and a pulse of the button's scale.
// Put on the object of any button a player presses; it binds itself to that
// button's click feedback on its first frame, so it stays bound whatever the
// game does with the button's actions.
//
// The pulse grows from and settles back to the button's scale at rest: the
// scale it has when pressed, or, when a pulse is still running, the scale
// that pulse started from. So quick presses never leave the button larger,
// and a scale the game gives the button between presses is kept.
#pragma once

#include "engine/math.h"
#include "engine/scene/component.h"
#include "engine/tween/tween_system.h"

namespace menu {

class ButtonClick : public engine::Component {
 public:
  enum class ClickSound : int { type1 = 0, type2 = 1 };

  ClickSound selectSound = ClickSound::type1;  // "ButtonSound1" or "ButtonSound2"

  // Seconds of the grow and of the settle.
  static constexpr float kPulseSeconds = 0.15f;
  // What the pulse adds to the x and y scale at its peak.
  static constexpr float kPulseGrowth = 0.1f;

  // The scale the last pulse started from and returns to.
  engine::Vec3 RestScale() const { return rest_; }

 protected:
  void FirstFrame() override;

 private:
  void ClickButton();

  engine::Vec3 rest_{1, 1, 1};
  engine::Tween grow_;
  engine::Tween settle_;
};

}  // namespace menu
