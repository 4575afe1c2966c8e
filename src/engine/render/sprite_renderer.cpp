/*
 * Works out where a sprite lies in the world and which way round it faces, from its transform,
 * pivot and flipX, and falls back to a shared default material when none is set.
 */
#include "engine/render/sprite_renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/game_object.h"

namespace engine {

const MaterialRef& SpriteRenderer::GetMaterial() const {
  static const MaterialRef kDefault = Material::Shared("default");
  return material_ ? material_ : kDefault;
}

SpriteRenderer::Box SpriteRenderer::Bounds() const {
  const Affine2D m = GetTransform().LocalToWorld();
  const Vec3 origin = m.Apply(Vec3{0, 0, 0});
  if (!sprite) return {origin, {0, 0, 0}};
  const Vec2 size = sprite->WorldSize();
  const Vec2 p = pivot.value_or(sprite->Pivot());
  // The pivot is the local origin: a 2 x 1 sprite with pivot (0.5, 0.5) spans -1 to 1 across and
  // -0.5 to 0.5 up.
  const float x0 = -p.x * size.x, x1 = (1 - p.x) * size.x;
  const float y0 = -p.y * size.y, y1 = (1 - p.y) * size.y;
  float minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
  for (const Vec3 corner : {Vec3{x0, y0}, Vec3{x1, y0}, Vec3{x1, y1}, Vec3{x0, y1}}) {
    // flipX mirrors the picture about its pivot, which the box follows.
    const Vec3 w = m.Apply(flipX ? Vec3{-corner.x, corner.y} : corner);
    minX = std::min(minX, w.x);
    maxX = std::max(maxX, w.x);
    minY = std::min(minY, w.y);
    maxY = std::max(maxY, w.y);
  }
  return {{(minX + maxX) * 0.5f, (minY + maxY) * 0.5f, origin.z}, {(maxX - minX) * 0.5f, (maxY - minY) * 0.5f, 0}};
}

bool SpriteRenderer::DrawnMirrored() const {
  const Affine2D m = GetTransform().LocalToWorld();
  // A negative determinant means the transform mirrors, whatever the rotation; flipX then mirrors
  // once more and cancels it.
  return flipX != ((m.a * m.d - m.b * m.c) < 0);
}

Component* SpriteRenderer::CloneTo(GameObject& target) const { return &target.AddComponent<SpriteRenderer>(*this); }

}  // namespace engine
