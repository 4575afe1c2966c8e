// Turns a character on display around now and then: every `interval`
// seconds his facing flips with a short squeeze of the x scale, so both of
// his sides are shown (the dressing room).
#pragma once

#include "engine/scene/component.h"

namespace menu {

class CharacterTurn : public engine::Component {
 public:
  float interval = 3;       // seconds between turns
  float turnSeconds = 0.35f;  // length of one turn

 protected:
  void FirstFrame() override;

 private:
  void Turn();
};

}  // namespace menu
