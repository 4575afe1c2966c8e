// A small particle system for bursts: Play() (or activation, when
// `playOnActivate`: at the object's next every-frame step, so the fields set
// right after AddComponent or before SetActive(true) apply) emits `count` particles at the object's position, each
// with one of the sprites, flying out within `spreadDegrees` around
// `directionDegrees` at a speed in [speedMin, speedMax], pulled by `gravity`,
// living `lifetime` seconds (± `lifetimeJitter`) and changing size and colour
// over its life. Particles move in world space in the every-frame step with
// the scaled clock; the object's x-scale sign mirrors the burst direction.
// Storage is reserved at `count` (when copied from a template, or at the
// first burst), so playing allocates nothing after that.
#pragma once

#include <vector>

#include "engine/math.h"
#include "engine/render/material.h"
#include "engine/render/sprite.h"
#include "engine/scene/component.h"

namespace engine {

class ParticleRenderer : public Component {
 public:
  ParticleRenderer() = default;
  ParticleRenderer(const ParticleRenderer& other);

  std::vector<const Sprite*> sprites;  // picked at random per particle
  int count = 12;
  float speedMin = 2, speedMax = 5;    // world units per second
  float directionDegrees = 90;         // 0: right, 90: up
  float spreadDegrees = 360;
  float gravity = 9;                   // world units per second², downwards
  float lifetime = 0.5f;
  float lifetimeJitter = 0.1f;
  float startSize = 0.5f, endSize = 0.1f;   // world units (sprite height)
  Color startColor = Color::White();
  Color endColor = {1, 1, 1, 0};
  float spinDegrees = 180;             // random spin up to ± this per second
  int sortingOrder = 10;
  bool playOnActivate = true;
  // Drawn now and then as its white silhouette (a hit flash): both looks
  // are made ahead.
  bool mayFlash = false;

  // Room for `count` particles now: a burst built inactive (a pooled coin's
  // sparkle) then allocates nothing when it first plays mid-run.
  void Reserve() { particles_.reserve(static_cast<std::size_t>(count > 0 ? count : 0)); }
  // Emits a new burst (replacing particles still alive).
  void Play();
  void Stop();
  bool IsPlaying() const { return alive_ > 0 || (pendingPlay_ && playOnActivate); }
  int AliveCount() const { return alive_; }

  const MaterialRef& GetMaterial() const;
  void SetMaterial(MaterialRef material) { material_ = std::move(material); }

  struct Particle {
    Vec3 position;
    Vec2 velocity;
    float age = 0, life = 1;
    float rotation = 0, spin = 0;
    const Sprite* sprite = nullptr;
  };
  const std::vector<Particle>& Particles() const { return particles_; }
  // Size and colour of a particle at its present age.
  float SizeOf(const Particle& p) const;
  Color ColorOf(const Particle& p) const;

  Component* CloneTo(GameObject& target) const override;

 protected:
  void Activated() override;
  void Tick() override;

 private:
  MaterialRef material_;
  std::vector<Particle> particles_;
  int alive_ = 0;
  bool pendingPlay_ = false;
};

}  // namespace engine
