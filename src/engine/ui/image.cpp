#include "engine/ui/image.h"

#include <algorithm>

#include "engine/scene/game_object.h"

namespace engine::ui {

Component* Image::CloneTo(GameObject& target) const { return &target.AddComponent<Image>(*this); }

Rect Image::AspectRect(const Rect& rect) const { return AspectRectFor(sprite, rect); }

Rect Image::AspectRectFor(const Sprite* picture, const Rect& rect) const {
  Rect r = rect;
  if (preserveAspect && picture) {
    const Vec2 s = picture->SvgSize();
    if (s.x > 0 && s.y > 0 && r.width > 0 && r.height > 0) {
      const float aspect = s.x / s.y;
      if (r.width / r.height > aspect) {
        const float w = r.height * aspect;
        r.x += (r.width - w) * 0.5f;
        r.width = w;
      } else {
        const float h = r.width / aspect;
        r.y += (r.height - h) * 0.5f;
        r.height = h;
      }
    }
  }
  return r;
}

Rect Image::DrawnRect(const Rect& rect) const {
  Rect r = AspectRect(rect);
  if (type == ImageType::Filled) {
    const float f = std::clamp(fillAmount, 0.0f, 1.0f);
    const float w = r.width * f;
    if (fillOrigin == FillOrigin::Right) r.x += r.width - w;
    r.width = w;
  }
  return r;
}

void Image::Draw(const DrawContext& context) {
  const Rect whole = DrawnRect({context.rect.x, context.rect.y, context.rect.width, context.rect.height});
  if (whole.width <= 0 || whole.height <= 0) return;
  Quad quad = context.QuadOf(whole);
  if (quad.dst.w < 0.01f || quad.dst.h < 0.01f) return;
  quad.tint = DrawnColor();
  quad.material = material.get();
  if (!sprite) {
    context.graphics->FillRect(quad);
    return;
  }
  // Rasterised at the size without the element's own scale, so a scale
  // tween (a panel popping open) reuses one texture.
  const auto pixels = [&](float units) { return std::max(1, static_cast<int>(units * context.scale + 0.5f)); };
  if (type != ImageType::Filled) {
    context.graphics->DrawSprite(*sprite, quad, {pixels(whole.width), pixels(whole.height)});
    return;
  }
  // A fill shows part of the picture rasterised at its full drawn size.
  const float f = std::clamp(fillAmount, 0.0f, 1.0f);
  const Rect full = AspectRect(context.rect);
  quad.uv = fillOrigin == FillOrigin::Left ? UvRect{0, 0, f, 1} : UvRect{1 - f, 0, 1, 1};
  context.graphics->DrawSprite(*sprite, quad, {pixels(full.width), pixels(full.height)});
}

void Image::Prepare(const DrawContext& context) {
  const Sprite* shown = sprite;
  PrepareAs(context, shown);
  for (const Sprite* other : mayShow)
    if (other && other != shown) PrepareAs(context, other);
}

void Image::PrepareAs(const DrawContext& context, const Sprite* picture) const {
  // Whatever its fill, the picture is rasterised at its full drawn size.
  const Rect full = AspectRectFor(picture, context.rect);
  if (!picture || full.width <= 0 || full.height <= 0) return;
  Quad quad = context.QuadOf(full);
  quad.tint = DrawnColor();
  quad.material = material.get();
  const auto pixels = [&](float units) { return std::max(1, static_cast<int>(units * context.scale + 0.5f)); };
  const SDL_Point size{pixels(full.width), pixels(full.height)};
  context.graphics->Prepare(*picture, quad, size);
  const bool coloured = quad.tint.r != 1 || quad.tint.g != 1 || quad.tint.b != 1;
  if (mayTint.empty() && !coloured) return;
  for (const Color& c : mayTint) {
    quad.tint = {c.r * stateTint.r, c.g * stateTint.g, c.b * stateTint.b, c.a * stateTint.a};
    context.graphics->Prepare(*picture, quad, size);
  }
  // While a new colour settles it is applied to the plain picture: a colour
  // of its own, or one the picture takes after showing in another colour
  // elsewhere (a counter plate of the game-over panel inked darker than the
  // one in play), settles so.
  quad.tint = Color::White();
  context.graphics->Prepare(*picture, quad, size);
}

}  // namespace engine::ui
