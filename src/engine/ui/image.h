// A picture over an element's rectangle: a sprite (or a plain colour when it
// has none) tinted by its colour, optionally filled part way from the left or
// the right (a bar), optionally keeping the sprite's proportions. With the
// blur material it shows the blurred picture of what is drawn behind it.
#pragma once

#include <vector>

#include "engine/render/sprite.h"
#include "engine/ui/graphic.h"

namespace engine::ui {

enum class ImageType { Simple, Filled };
enum class FillOrigin { Left, Right };

class Image : public Graphic {
 public:
  Image() = default;
  explicit Image(const Sprite* sprite) : sprite(sprite) {}
  Image(const Image&) = default;
  Component* CloneTo(GameObject& target) const override;

  const Sprite* sprite = nullptr;  // null: a solid rectangle of `color`
  ImageType type = ImageType::Simple;
  FillOrigin fillOrigin = FillOrigin::Left;  // Filled: horizontal fill from this side
  float fillAmount = 1;                      // Filled: 0 … 1, clamped when drawn
  bool preserveAspect = false;               // fit the sprite's proportions, centred
  // Other colours it may be drawn in later (a bar turning red): made ahead
  // with the present one, and the plain picture a changing colour is
  // applied to.
  std::vector<Color> mayTint;
  // Other pictures it may be given later (the rank shown when a run ends):
  // made ahead with the present one, at the same size and colours.
  std::vector<const Sprite*> mayShow;

  // The part of the element's LocalRect that is drawn (aspect and fill
  // applied), in own units.
  Rect DrawnRect(const Rect& rect) const;
  // The part with the sprite's proportions (the whole rect unless
  // preserveAspect), before the fill.
  Rect AspectRect(const Rect& rect) const;

  void Draw(const DrawContext& context) override;
  void Prepare(const DrawContext& context) override;

 private:
  // Prepare for `picture` in the place of the sprite.
  void PrepareAs(const DrawContext& context, const Sprite* picture) const;
  Rect AspectRectFor(const Sprite* picture, const Rect& rect) const;
};

}  // namespace engine::ui
