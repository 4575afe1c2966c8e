#include "engine/render/particle_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/scene/game_object.h"
#include "engine/scene/time.h"

namespace engine {
namespace {

// Bursts draw their own numbers so that effects never shift the game's
// seeded random sequence.
std::uint64_t& BurstState() {
  static std::uint64_t state = 0x9E3779B97F4A7C15ull;
  return state;
}
float Unit() {
  std::uint64_t& s = BurstState();
  s ^= s << 13;
  s ^= s >> 7;
  s ^= s << 17;
  return static_cast<float>(s >> 40) / static_cast<float>(1ull << 24);
}
float Between(float a, float b) { return a + (b - a) * Unit(); }

}  // namespace

ParticleRenderer::ParticleRenderer(const ParticleRenderer& other)
    : Component(other),
      sprites(other.sprites),
      count(other.count),
      speedMin(other.speedMin),
      speedMax(other.speedMax),
      directionDegrees(other.directionDegrees),
      spreadDegrees(other.spreadDegrees),
      gravity(other.gravity),
      lifetime(other.lifetime),
      lifetimeJitter(other.lifetimeJitter),
      startSize(other.startSize),
      endSize(other.endSize),
      startColor(other.startColor),
      endColor(other.endColor),
      spinDegrees(other.spinDegrees),
      sortingOrder(other.sortingOrder),
      playOnActivate(other.playOnActivate),
      mayFlash(other.mayFlash),
      material_(other.material_) {
  // A copy starts without live particles, with room for its bursts: a
  // pooled effect's first burst in play allocates nothing.
  particles_.reserve(static_cast<std::size_t>(std::max(count, 0)));
}

const MaterialRef& ParticleRenderer::GetMaterial() const {
  static const MaterialRef kDefault = Material::Shared("default");
  return material_ ? material_ : kDefault;
}

void ParticleRenderer::Play() {
  pendingPlay_ = false;
  const int n = std::max(count, 0);
  particles_.resize(static_cast<std::size_t>(n));
  const Affine2D m = GetTransform().LocalToWorld();
  const Vec3 origin = m.Apply(Vec3{0, 0, 0});
  const bool mirrored = (m.a * m.d - m.b * m.c) < 0;
  for (Particle& p : particles_) {
    float angle = directionDegrees + Between(-0.5f, 0.5f) * spreadDegrees;
    if (mirrored) angle = 180.0f - angle;
    const float speed = Between(speedMin, speedMax);
    p.position = origin;
    p.velocity = {std::cos(angle * kDegToRad) * speed, std::sin(angle * kDegToRad) * speed};
    p.age = 0;
    p.life = std::max(lifetime + Between(-lifetimeJitter, lifetimeJitter), 0.01f);
    p.rotation = Between(0, 360);
    p.spin = Between(-spinDegrees, spinDegrees);
    p.sprite = sprites.empty() ? nullptr
                               : sprites[std::min(static_cast<std::size_t>(Unit() * static_cast<float>(sprites.size())),
                                                  sprites.size() - 1)];
  }
  alive_ = n;
}

void ParticleRenderer::Stop() {
  pendingPlay_ = false;
  particles_.clear();
  alive_ = 0;
}

float ParticleRenderer::SizeOf(const Particle& p) const { return Lerp(startSize, endSize, p.age / p.life); }
Color ParticleRenderer::ColorOf(const Particle& p) const { return Lerp(startColor, endColor, p.age / p.life); }

void ParticleRenderer::Activated() {
  if (!playOnActivate) return;
  pendingPlay_ = true;
  // Room for the burst now, as the object comes out (a pool fills up ahead
  // of play), so its first play allocates nothing.
  Reserve();
}

void ParticleRenderer::Tick() {
  if (pendingPlay_) {
    pendingPlay_ = false;
    if (playOnActivate) {
      Play();
      return;  // born this frame: first drawn where they start
    }
  }
  if (alive_ == 0) return;
  const float dt = time::Delta();
  int alive = 0;
  for (Particle& p : particles_) {
    if (p.age >= p.life) continue;
    p.age += dt;
    p.velocity.y -= gravity * dt;
    p.position = p.position + Vec3{p.velocity.x * dt, p.velocity.y * dt, 0};
    p.rotation += p.spin * dt;
    if (p.age < p.life) ++alive;
  }
  alive_ = alive;
}

Component* ParticleRenderer::CloneTo(GameObject& target) const {
  ParticleRenderer& copy = target.AddComponent<ParticleRenderer>(*this);
  // A copy (a pooled coin's sparkle) has room for its burst from the start.
  copy.Reserve();
  return &copy;
}

}  // namespace engine
