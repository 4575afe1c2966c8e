// The root of an interface: it maps the reference resolution (720 x 1280
// canvas units) onto the screen and draws its elements after the world, in
// tree order (parents before children, later siblings in front).
//
// Scaling: Expand (the default) takes the smaller of the two ratios screen /
// reference, so the whole 720 x 1280 reference always fits and a taller or
// wider screen shows more canvas around it — what a portrait phone game wants
// on 9:19.5 screens, where matching the width alone would be the same and
// matching the height would crop the sides. MatchWidthOrHeight blends the
// logarithms of the two ratios by `match` (0 width … 1 height).
//
// The canvas's own RectTransform covers the screen: canvas point (0, 0) is
// the bottom-left corner of the screen, (Size().x, Size().y) the top-right.
// A Canvas under another Canvas is drawn by the outer one.
#pragma once

#include <cstdint>

#include "engine/math.h"
#include "engine/render/screen_layer.h"
#include "engine/ui/rect.h"

namespace engine::ui {

class Button;
class Graphic;

enum class ScaleMode { Expand, MatchWidthOrHeight, ConstantPixelSize };

class Canvas : public ScreenLayer {
 public:
  Canvas() = default;
  Canvas(const Canvas&) = default;
  Component* CloneTo(GameObject& target) const override;

  Vec2 referenceResolution{720, 1280};
  ScaleMode scaleMode = ScaleMode::Expand;
  float match = 0.5f;  // MatchWidthOrHeight only

  // Screen pixels per canvas unit for a screen of `screen` pixels.
  static float ScaleFactorFor(Vec2 screen, Vec2 reference, ScaleMode mode, float match);
  // For the present screen (engine::screen).
  float ScaleFactor() const;
  // The canvas in canvas units: the screen size / ScaleFactor().
  Vec2 Size() const;

  Vec2 CanvasToScreen(Vec2 canvasPoint) const;
  Vec2 ScreenToCanvas(Vec2 screenPoint) const;

  // Sizes the canvas to the screen and lays out the whole tree below it:
  // grid layouts place their children, every element applies its anchors.
  void Layout();
  // The front-most graphic under `screen` that is a raycast target, or null;
  // inactive elements, disabled graphics and elements behind a shut PressGate
  // are skipped.
  Graphic* Raycast(Vec2 screen);

  void DrawScreen(Graphics& graphics) override;
  // Has the pictures of every element below, hidden ones too, made ahead.
  void PrepareHidden(Graphics& graphics) override;
  // The button whose held look tints `graphic`, if any.
  static const Button* ButtonTinting(const Graphic& graphic);

  // A number that changes whenever a canvas wakes or is destroyed, in any
  // world: a list of canvases made when it had another value may be stale.
  static std::uint64_t Generation();

 protected:
  void Wake() override;
  void Destroyed() override;

 private:
  bool Nested() const;
};

}  // namespace engine::ui
