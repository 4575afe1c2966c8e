// A sliding on/off switch bound to an integer of the settings store (1 on,
// 0 off): a tinted track and a knob that slides between its two ends. The
// switch's own button calls Switching(); the switch-over then runs over the
// next frames (about 1 / (2 × speed) seconds), and at its end the state flips
// and is stored. For the key "music" the end of a switch-over also stops or
// starts the menu music "ThemeSound".
//
// Each switch keeps its own progress, so two switches moving at the same time
// do not disturb each other.
#pragma once

#include <string>

#include "engine/math.h"
#include "engine/scene/component.h"

namespace engine {
class GameObject;
namespace ui {
class Image;
class RectTransform;
}  // namespace ui
}  // namespace engine

namespace menu {

class ToggleController : public engine::Component {
 public:
  std::string command;                      // the settings key
  engine::Color onColorBg = engine::Color::White();
  engine::Color offColorBg = engine::Color::White();
  engine::ui::Image* toggleBgImage = nullptr;    // the tinted track picture
  engine::ui::RectTransform* toggle = nullptr;   // the track; its width bounds the travel
  engine::GameObject* handle = nullptr;          // the knob
  engine::ui::RectTransform* handleTransform = nullptr;  // set on waking: the knob's rectangle
  float handleSize = 0;                          // set on waking: the knob's width
  float onPosX = 0;                              // set on waking
  float offPosX = 0;                             // set on waking
  float handleOffset = 0;                        // inset of the knob from the track's ends
  engine::GameObject* onIcon = nullptr;
  engine::GameObject* offIcon = nullptr;
  float speed = 1;                               // progress per second, per half step
  float t = 0;                                   // switching progress, 0 to just above 1
  bool switching = false;
  bool isOn = false;

  // Starts a switch-over; a press while one runs changes nothing.
  void Switching() { switching = true; }
  // One step of the switch-over away from `toggleStatus`.
  void Toggle(bool toggleStatus);

 protected:
  void Wake() override;
  void FirstFrame() override;
  void Tick() override;

 private:
  engine::Color SmoothColor(engine::Color startCol, engine::Color endCol);
  float SmoothMove(float startPosX, float endPosX);
  void StopSwitching();
  void PlaceKnob(float x);
};

}  // namespace menu
