// The engine system that opens each frame's input (input::BeginFrame) in the
// input phase. Add it before any system that reads input in that phase (the
// interface system does so itself, see ui/ui_system.h).
#pragma once

#include "engine/scene/system.h"

namespace engine::input {

class InputSystem : public System {
 public:
  InputSystem();
  ~InputSystem() override;
  void Input(World& world) override;
};

}  // namespace engine::input
