// A struck thing flashes for a tenth of a second: its renderer shows the
// "blink" material and then its default material again.
#pragma once

#include "engine/component.h"
#include "engine/render/material.h"

namespace engine {
class SpriteRenderer;
class ParticleRenderer;
}  // namespace engine

namespace core {

// The flash of a sprite, with the materials of the data manager.
class HitBlink : public engine::Component {
 public:
  engine::MaterialRef matDefault;
  engine::MaterialRef matBlink;
  engine::SpriteRenderer* sr = nullptr;
  void Active();
  void Reset();
};

// The flash of the strike burst's particles; called on every burst.
class HitBlinkParticle : public engine::Component {
 public:
  engine::MaterialRef matDefault;
  engine::MaterialRef matBlink;
  engine::ParticleRenderer* sr = nullptr;
  void Active();
  void Reset();
};

}  // namespace core
