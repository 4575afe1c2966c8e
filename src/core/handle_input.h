// The tap router: a full-screen interface element whose presses become
// strikes, left of the screen's centre to the left, the rest to the right.
// Every finger that goes down is one tap.
#pragma once

#include "engine/scene/component.h"
#include "engine/ui/pointer.h"

namespace core {

class HandleInput : public engine::Component, public engine::ui::PointerDownHandler {
 public:
  float screenCenter = 0;  // half the screen width in pixels, truncated

  void OnPointerDown(engine::Vec2 screenPos) override;

 protected:
  void Wake() override;
};

}  // namespace core
