// A panel that blurs on its own, in eleven fixed steps of "_Size" (0, 0.25,
// … 2.5, or back) a thirtieth of a second apart, its tint going from white to
// grey (or back). Bound to controls of the scene; a request made while a
// stepping runs is dropped. After a blur-out the panel is hidden.
#pragma once

#include "engine/scene/component.h"
#include "engine/scene/sequence.h"

namespace engine {
class GameObject;
}

namespace hud {

class BlurPanel : public engine::Component {
 public:
  // The panel to blur; it carries an image with a blur material of its own.
  engine::GameObject* panel = nullptr;
  // A stepping runs.
  bool bluring = false;
  // The toggle's state: true after a toggle that blurred.
  bool toggleBlur = false;

  // Blurs in, unless a stepping runs.
  void Active();
  // Blurs out and then hides the panel, unless a stepping runs.
  void DeActive();
  // Blurs in or out by turns, unless a stepping runs.
  void ToggleBlur();

 protected:
  void FirstFrame() override;

 private:
  engine::Sequence Blur(bool fadeIn);
};

}  // namespace hud
