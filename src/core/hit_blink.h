// A struck sprite flashes for a tenth of a second: its renderer shows the
// "blink" material of the data manager and then its default material again.
#pragma once

#include "engine/render/material.h"
#include "engine/scene/component.h"

namespace engine {
class SpriteRenderer;
}

namespace core {

class HitBlink : public engine::Component {
 public:
  engine::MaterialRef matDefault;
  engine::MaterialRef matBlink;
  engine::SpriteRenderer* sr = nullptr;  // the flashing sprite; nothing flashes while null
  // Takes both materials from the data manager, shows `matBlink`; Reset runs 0.1 s later.
  void Active();
  // Shows `matDefault`.
  void Reset();
};

}  // namespace core
