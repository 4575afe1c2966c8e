// The flash of the strike burst's particles: the renderer shows `matBlink`
// for a tenth of a second, then `matDefault`; called on every burst.
#pragma once

#include "engine/render/material.h"
#include "engine/scene/component.h"

namespace engine {
class ParticleRenderer;
}

namespace core {

class HitBlinkParticle : public engine::Component {
 public:
  engine::MaterialRef matDefault;
  engine::MaterialRef matBlink;
  engine::ParticleRenderer* sr = nullptr;  // the burst's particles; nothing flashes while null
  // Shows `matBlink`; Reset runs 0.1 s later.
  void Active();
  // Shows `matDefault`.
  void Reset();
};

}  // namespace core
