#include "engine/ui/graphic.h"

#include <cmath>

namespace engine::ui {

Color Graphic::DrawnColor() const {
  return {color.r * stateTint.r, color.g * stateTint.g, color.b * stateTint.b, color.a * stateTint.a};
}

Vec2 DrawContext::PixelScale() const {
  const Vec2 s = toCanvas.Scale();
  return {std::abs(s.x) * scale, std::abs(s.y) * scale};
}

Quad DrawContext::QuadOf(const Rect& local) const {
  Quad q;
  const Vec3 c = toCanvas.Apply(local.Center());
  const Vec2 px = PixelScale();
  const float w = local.width * px.x, h = local.height * px.y;
  q.dst = {c.x * scale - w * 0.5f, screenHeight - c.y * scale - h * 0.5f, w, h};
  const bool mirrored = toCanvas.a * toCanvas.d - toCanvas.b * toCanvas.c < 0;
  q.flipX = mirrored;
  // The turn of the basis without its mirroring (a mirrored x axis points the
  // other way).
  q.rotation = mirrored ? std::atan2(-toCanvas.b, -toCanvas.a) / kDegToRad : toCanvas.RotationDeg();
  return q;
}

}  // namespace engine::ui
