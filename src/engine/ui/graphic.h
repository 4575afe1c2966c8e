// The base of every drawn interface element (Image, Label): a colour, a
// material and whether it catches pointer presses. It is drawn over its
// RectTransform's rectangle by the Canvas.
#pragma once

#include "engine/math.h"
#include "engine/render/graphics.h"
#include "engine/render/material.h"
#include "engine/scene/component.h"
#include "engine/ui/rect.h"

namespace engine::ui {

class Canvas;
class RectTransform;

// What a graphic needs to draw itself this frame.
struct DrawContext {
  Graphics* graphics = nullptr;
  float scale = 1;            // screen pixels per canvas unit
  float screenHeight = 0;     // pixels, to turn y upwards into y downwards
  Affine2D toCanvas;          // the element's own units to canvas units
  Rect rect;                  // the element's LocalRect

  // The screen quad of `local` (a rectangle in the element's own units):
  // position, size, rotation and mirroring under `toCanvas`. Its size is zero
  // when the element is scaled to nothing.
  Quad QuadOf(const Rect& local) const;
  // Pixels per own unit along x and y (canvas scale × element scale).
  Vec2 PixelScale() const;
};

class Graphic : public Component {
 public:
  Graphic() = default;
  Graphic(const Graphic&) = default;

  Color color = Color::White();
  bool raycastTarget = true;
  MaterialRef material;  // null: default

  // Multiplies `color` when drawn; a Button sets it for its pressed and
  // disabled looks, so colour tweens and button states do not fight.
  Color stateTint = Color::White();

  // The colour drawn: colour × state tint.
  Color DrawnColor() const;

  virtual void Draw(const DrawContext& context) = 0;
  // Has what Draw would rasterise made ahead (Graphics::Prepare), for an
  // element that is hidden now and may show later.
  virtual void Prepare(const DrawContext& context) { (void)context; }
};

}  // namespace engine::ui
