// Draws a sprite at its object's transform in the world: position, rotation
// (degrees), scale (a negative x scale mirrors it), tinted by `color`, in the
// order given by `sortingOrder` (see render_system.h).
#pragma once

#include <optional>
#include <vector>

#include "engine/math.h"
#include "engine/render/material.h"
#include "engine/render/sprite.h"
#include "engine/scene/component.h"

namespace engine {

class SpriteRenderer : public Component {
 public:
  SpriteRenderer() = default;
  explicit SpriteRenderer(const Sprite* sprite) : sprite(sprite) {}
  SpriteRenderer(const SpriteRenderer&) = default;

  const Sprite* sprite = nullptr;  // nothing is drawn when null
  Color color = Color::White();
  int sortingOrder = 0;
  bool flipX = false;              // mirrors in addition to a negative x scale
  bool flipY = false;
  // The point the sprite turns about, as a fraction of its size from the
  // bottom-left; empty: the sprite's own pivot (its centre).
  std::optional<Vec2> pivot;
  // Other pictures this renderer may show instead (a scene picks one at
  // random each run), each with its scale relative to the renderer's own:
  // when the scene starts they are made ahead on a worker and kept on disk,
  // so whichever a later start picks is ready.
  struct Choice {
    const Sprite* sprite = nullptr;
    Vec2 scale{1, 1};
  };
  std::vector<Choice> mayShow;
  // For a picture that stands still while the camera moves: the box (world
  // units, lowest and highest corner) the camera's position stays in while
  // it shows. A picture larger than the screen then keeps only the part seen
  // from anywhere in it. Empty: not known; the part seen now is kept, and
  // the whole picture once it moves out of that. `follows`: the fraction of
  // the camera's movement the picture itself follows (a parallax layer's;
  // 0 stands still), so it moves across the screen by the rest.
  struct CameraRange {
    Vec2 lo, hi;
    float follows = 0;
  };
  std::optional<CameraRange> seenFrom;

  // The material (shared): "default" unless set.
  const MaterialRef& GetMaterial() const;
  void SetMaterial(MaterialRef material) { material_ = std::move(material); }

  // World-space axis-aligned box of the drawn sprite (rotation and scale
  // included): centre and half-size. A null sprite gives a zero box at the
  // object's position.
  struct Box {
    Vec3 center;
    Vec3 extents;
    Vec3 Min() const { return center - extents; }
    Vec3 Max() const { return center + extents; }
  };
  Box Bounds() const;

  // Whether the drawn sprite is mirrored (flipX xor a negative x scale).
  bool DrawnMirrored() const;

  Component* CloneTo(GameObject& target) const override;

 private:
  MaterialRef material_;
};

}  // namespace engine
