// The System that draws each frame in the Render phase: it clears to the main
// camera's background, draws the world renderers (sprites and particles) of
// active objects through the main camera, then every ScreenLayer in tree
// order (the interface).
//
// World order: sortingOrder ascending (higher in front); equal orders by z
// descending (smaller z is nearer the viewer, drawn later); then tree order.
// Drawing directly, world draws behind an opaque picture that covers the
// whole screen are skipped, and so is the clear. The draw list is a reused vector, so a steady
// frame allocates nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include <SDL.h>

#include "engine/math.h"
#include "engine/scene/system.h"

namespace engine {

class Graphics;
class GameObject;
class SpriteRenderer;
class ParticleRenderer;
class ScreenLayer;
class Camera;
class Sprite;
class Transform;
struct Quad;

class RenderSystem : public System {
 public:
  // Each frame it renders is started and ended whole, so the software
  // frame draws again only where it changed.
  explicit RenderSystem(Graphics& graphics);

  void Render(World& world) override;

  Graphics& GetGraphics() const { return graphics_; }

  // One world draw of the last frame, in drawing order (tests, diagnostics).
  struct Item {
    const SpriteRenderer* sprite = nullptr;      // one of the two is set
    const ParticleRenderer* particles = nullptr;
    int sortingOrder = 0;
    float z = 0;
    std::size_t treeIndex = 0;
  };
  const std::vector<Item>& LastDrawList() const { return items_; }
  // How many of the last frame's first draws were skipped, hidden behind a
  // picture that covers the whole screen.
  std::size_t LastHiddenCount() const { return hidden_; }
  // False when the last frame's screen was not cleared: an opaque picture
  // drawn first hid all of it.
  bool LastFrameCleared() const { return !covered_; }
  std::size_t LastScreenLayerCount() const { return layers_.size(); }

 private:
  void Collect(Transform& node);
  // The world through `camera` (may be null: none) from its draw `first`,
  // then the screen layers.
  void DrawAll(const Camera* camera, std::size_t first);
  // Whether one of the sorted world draws is an opaque picture covering the
  // whole screen; `first` becomes the frontmost such (0 when none).
  bool FirstVisible(const Camera& camera, std::size_t& first);
  void DrawSprite(const SpriteRenderer& renderer, const Camera& camera);
  // Where `renderer` lands on screen; false when it is too small or off screen.
  // The quad `renderer` draws its sprite with, or `sprite` scaled by
  // `scale` in its place.
  bool SpriteQuad(const SpriteRenderer& renderer, const Camera& camera, Quad& quad) const;
  // `anywhere`: also a quad off the screen (a parked object's).
  bool SpriteQuad(const SpriteRenderer& renderer, const Sprite& sprite, const Camera& camera, Quad& quad,
                  Vec2 scale = {1, 1}, bool anywhere = false) const;
  // Has the pictures the drawn renderers may show instead made ahead.
  void PrepareChoices(const Camera& camera);
  // Drops from memory the pictures drawn items may show instead of their
  // own (and no drawn item shows).
  void ForgetOtherChoices();
  // Has what the scene may show later made ahead: the pictures of every
  // renderer below `node` not drawn now (parked pooled objects, hidden
  // parts, ones off the screen), every sprite a particle burst may pick,
  // and the hidden elements of the screen layers.
  // `camera` may be null (no world drawn).
  void PrepareLater(Transform& node, const Camera* camera);
  // The raster size `renderer` draws `sprite`'s particles from (the size of
  // the largest particle).
  static SDL_Point ParticleRaster(const ParticleRenderer& renderer, const Sprite* sprite, float pixelsPerUnit);
  void DrawParticles(const ParticleRenderer& renderer, const Camera& camera);

  Graphics& graphics_;
  std::vector<Item> items_;
  std::vector<ScreenLayer*> layers_;
  std::size_t treeIndex_ = 0;
  std::size_t hidden_ = 0;
  bool covered_ = false;
  std::uint64_t drawnLoad_ = 0;  // the scene load of the last frame drawn (World::SceneLoads)
};

}  // namespace engine
