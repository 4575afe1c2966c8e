#include "engine/render/render_system.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/frame_probe.h"
#include "engine/render/camera.h"
#include "engine/render/graphics.h"
#include "engine/render/particle_renderer.h"
#include "engine/render/screen_layer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"

namespace engine {
namespace {

// A world matrix as rotation · scale with a positive y scale; a mirrored
// basis shows as a negative x scale (the sprite's flip).
struct Pose {
  float rotation;  // degrees
  float sx, sy;
};
Pose Decompose(const Affine2D& m) {
  const float sy = std::sqrt(m.c * m.c + m.d * m.d);
  const float theta = std::atan2(-m.c, m.d);
  const float sx = m.a * std::cos(theta) + m.b * std::sin(theta);
  return {theta / kDegToRad, sx, sy};
}

bool OffScreen(const SDL_FRect& r, float w, float h) {
  // Conservative for any rotation: the rectangle's circumscribed square.
  const float half = 0.5f * std::sqrt(r.w * r.w + r.h * r.h);
  const float cx = r.x + r.w * 0.5f, cy = r.y + r.h * 0.5f;
  return cx + half < 0 || cy + half < 0 || cx - half > w || cy - half > h;
}

}  // namespace

void RenderSystem::Collect(Transform& node) {
  GameObject& object = node.Object();
  if (!object.ActiveSelf()) return;
  const std::size_t index = treeIndex_++;
  for (const auto& owned : object.Components()) {
    Component* c = owned.get();
    if (!c->Enabled()) continue;
    if (auto* s = dynamic_cast<SpriteRenderer*>(c)) {
      if (s->sprite) items_.push_back({s, nullptr, s->sortingOrder, node.Position().z, index});
    } else if (auto* p = dynamic_cast<ParticleRenderer*>(c)) {
      if (p->AliveCount() > 0) items_.push_back({nullptr, p, p->sortingOrder, node.Position().z, index});
    } else if (auto* layer = dynamic_cast<ScreenLayer*>(c)) {
      layers_.push_back(layer);
    }
  }
  for (Transform* child : node.Children()) Collect(*child);
}

RenderSystem::RenderSystem(Graphics& graphics) : graphics_(graphics) { graphics_.SetRedrawsChangesOnly(true); }

void RenderSystem::Render(World& world) {
  items_.clear();
  layers_.clear();
  treeIndex_ = 0;
  for (Transform* root : world.Roots()) Collect(*root);

  const Camera* camera = Camera::Main();
  graphics_.StartFrame();
  if (camera)
    std::sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
      if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
      if (a.z != b.z) return a.z > b.z;  // farther first
      return a.treeIndex < b.treeIndex;
    });
  // The first frame of a scene (each load of it: a retry too) has most of
  // its pictures still to rasterise: it is drawn once without pixels to
  // gather them, so they are made all at once (several at a time), then
  // drawn.
  const bool gather = graphics_.DrawsDirectly() && (graphics_.FrameCount() == 1 || world.SceneLoads() != drawnLoad_);
  // A renderer showing one of its choices (the run's backdrop) needs none
  // of the others in memory: the last run's goes before this one's is made.
  if (gather) ForgetOtherChoices();
  // A steady blur shown again leaves what it covers undrawn.
  const bool hiding = !gather && graphics_.HideUnderHeldBlur();
  // The picture that hides the rest is found (and made) first: what it hides
  // is neither drawn nor gathered, and the screen under it is not cleared.
  auto clear = [&] {
    std::size_t first = 0;
    covered_ = camera && FirstVisible(*camera, first);
    hidden_ = first;
    if (!covered_) graphics_.ClearFrame(camera ? camera->BackgroundColor() : Color::Black());
    return first;
  };
  std::size_t first = clear();
  if (gather) {
    frame_probe::Note(frame_probe::Event::ScenesFirstDraw);
    drawnLoad_ = world.SceneLoads();
    graphics_.BeginCollecting();
    DrawAll(camera, first);
    graphics_.EndCollecting();
  }
  DrawAll(camera, first);
  // The blur did not come as it was held: the frame again, whole.
  if (hiding && graphics_.StopHiding()) DrawAll(camera, clear());
  if (gather) {
    graphics_.ForgetUnusedCollected();
    if (camera) PrepareChoices(*camera);
    for (Transform* root : world.Roots()) PrepareLater(*root, camera);
  }
  graphics_.EndFrame();
}

void RenderSystem::DrawAll(const Camera* camera, std::size_t first) {
  if (camera) {
    for (std::size_t i = first; i < items_.size(); ++i) {
      const Item& item = items_[i];
      if (item.sprite)
        DrawSprite(*item.sprite, *camera);
      else
        DrawParticles(*item.particles, *camera);
    }
  }
  for (ScreenLayer* layer : layers_) layer->DrawScreen(graphics_);
}

bool RenderSystem::FirstVisible(const Camera& camera, std::size_t& first) {
  // Everything behind the frontmost picture that hides the whole screen
  // (a backdrop) would be drawn over.
  first = 0;
  if (graphics_.DrawsDirectly())
    for (std::size_t i = items_.size(); i-- > 0;) {
      Quad quad;
      if (items_[i].sprite && SpriteQuad(*items_[i].sprite, camera, quad) &&
          graphics_.CoversScreen(*items_[i].sprite->sprite, quad)) {
        first = i;
        return true;
      }
    }
  return false;
}

void RenderSystem::ForgetOtherChoices() {
  // (Not one that another renderer shows.)
  auto shown = [this](const Sprite* sprite) {
    return std::any_of(items_.begin(), items_.end(),
                       [sprite](const Item& i) { return i.sprite && i.sprite->sprite == sprite; });
  };
  for (const Item& item : items_)
    if (item.sprite)
      for (const SpriteRenderer::Choice& choice : item.sprite->mayShow)
        if (choice.sprite && !shown(choice.sprite)) graphics_.Forget(*choice.sprite);
}

void RenderSystem::PrepareChoices(const Camera& camera) {
  for (const Item& item : items_) {
    if (!item.sprite) continue;
    for (const SpriteRenderer::Choice& choice : item.sprite->mayShow) {
      Quad quad;
      if (choice.sprite && choice.sprite != item.sprite->sprite &&
          SpriteQuad(*item.sprite, *choice.sprite, camera, quad, choice.scale))
        graphics_.Prepare(*choice.sprite, quad);
    }
  }
}

void RenderSystem::PrepareLater(Transform& node, const Camera* camera) {
  // What is in memory already (drawn now) is passed over by Prepare.
  for (const auto& owned : node.Object().Components()) {
    Component* c = owned.get();
    auto* s = dynamic_cast<SpriteRenderer*>(c);
    auto* p = dynamic_cast<ParticleRenderer*>(c);
    if (s && camera) {
      Quad quad;
      if (s->sprite && SpriteQuad(*s, *s->sprite, *camera, quad, {1, 1}, true)) graphics_.Prepare(*s->sprite, quad);
    } else if (p && camera) {
      for (const Sprite* sprite : p->sprites) {
        if (!sprite) continue;
        const SDL_Point raster = ParticleRaster(*p, sprite, camera->PixelsPerUnit());
        if (raster.x <= 0 || raster.y <= 0) continue;
        Quad quad;
        quad.dst = {0, 0, static_cast<float>(raster.x), static_cast<float>(raster.y)};
        quad.tint = p->startColor;
        quad.material = p->GetMaterial().get();
        graphics_.Prepare(*sprite, quad, raster, p->mayFlash);
      }
    } else if (auto* layer = dynamic_cast<ScreenLayer*>(c)) {
      layer->PrepareHidden(graphics_);
    }
  }
  for (Transform* child : node.Children()) PrepareLater(*child, camera);
}

SDL_Point RenderSystem::ParticleRaster(const ParticleRenderer& renderer, const Sprite* sprite, float pixelsPerUnit) {
  // Every particle is drawn from the raster of its largest size, so a burst
  // that shrinks rasterises once.
  const float largest = std::max(renderer.startSize, renderer.endSize) * pixelsPerUnit;
  float aspect = 1;
  if (sprite && sprite->Valid()) {
    const Vec2 s = sprite->WorldSize();
    if (s.y > 0) aspect = s.x / s.y;
  }
  return {static_cast<int>(std::ceil(largest * aspect)), static_cast<int>(std::ceil(largest))};
}

void RenderSystem::DrawSprite(const SpriteRenderer& renderer, const Camera& camera) {
  Quad quad;
  if (SpriteQuad(renderer, camera, quad)) graphics_.DrawSprite(*renderer.sprite, quad);
}

bool RenderSystem::SpriteQuad(const SpriteRenderer& renderer, const Camera& camera, Quad& quad) const {
  return SpriteQuad(renderer, *renderer.sprite, camera, quad);
}

bool RenderSystem::SpriteQuad(const SpriteRenderer& renderer, const Sprite& sprite, const Camera& camera, Quad& quad,
                              Vec2 scale, bool anywhere) const {
  const Affine2D m = renderer.GetTransform().LocalToWorld();
  const Pose pose = Decompose(m);
  const float ppu = camera.PixelsPerUnit();
  const Vec2 size{sprite.WorldSize().x * scale.x, sprite.WorldSize().y * scale.y};
  const float w = std::fabs(pose.sx) * size.x * ppu, h = pose.sy * size.y * ppu;
  if (w < 0.5f || h < 0.5f) return false;
  const bool mirrored = renderer.flipX != (pose.sx < 0);
  const Vec2 pivot = renderer.pivot.value_or(sprite.Pivot());
  // Fractions of the drawn rectangle from its top-left.
  const float fx = mirrored ? 1 - pivot.x : pivot.x;
  const float fy = renderer.flipY ? pivot.y : 1 - pivot.y;
  const Vec3 at = camera.WorldToScreenPoint(Vec3{m.tx, m.ty, m.tz});
  quad = Quad{};
  quad.dst = {at.x - fx * w, at.y - fy * h, w, h};
  if (!anywhere && OffScreen(quad.dst, static_cast<float>(graphics_.Width()), static_cast<float>(graphics_.Height())))
    return false;
  quad.pivot = {fx, fy};
  quad.rotation = pose.rotation;
  quad.flipX = mirrored;
  quad.flipY = renderer.flipY;
  quad.tint = renderer.color;
  quad.material = renderer.GetMaterial().get();
  if (renderer.seenFrom) {
    // The camera moving right shifts the picture left on screen; up, down.
    const Vec3 eye = camera.GetTransform().Position();
    const SpriteRenderer::CameraRange& r = *renderer.seenFrom;
    // A picture following the camera by a fraction moves by the rest, but
    // only from the frame after the camera moved: in that frame it moves as
    // a still picture does. So it may be off from where it settles by its
    // own share of the range, once as it starts (the camera placed before
    // it followed) and again in the frame after a move.
    const float rest = 1 - r.follows;
    const float scale = std::max(1.0f, std::fabs(rest)) * ppu;
    const float slackX = 2 * std::fabs(r.follows) * (r.hi.x - r.lo.x) * ppu;
    const float slackY = 2 * std::fabs(r.follows) * (r.hi.y - r.lo.y) * ppu;
    float ahead = std::max(r.hi.x - eye.x, 0.0f) * scale, behind = std::max(eye.x - r.lo.x, 0.0f) * scale;
    float above = std::max(r.hi.y - eye.y, 0.0f) * scale, below = std::max(eye.y - r.lo.y, 0.0f) * scale;
    if (rest < 0) ahead = behind = std::max(ahead, behind), above = below = std::max(above, below);
    quad.travel.left = ahead;
    quad.travel.right = behind;
    quad.travel.down = above;
    quad.travel.up = below;
    quad.travel.slackX = slackX;
    quad.travel.slackY = slackY;
    quad.travel.known = true;
  }
  return true;
}

void RenderSystem::DrawParticles(const ParticleRenderer& renderer, const Camera& camera) {
  const float ppu = camera.PixelsPerUnit();
  const Material* material = renderer.GetMaterial().get();
  const float sw = static_cast<float>(graphics_.Width()), sh = static_cast<float>(graphics_.Height());
  for (const ParticleRenderer::Particle& p : renderer.Particles()) {
    if (p.age >= p.life) continue;
    const float height = renderer.SizeOf(p) * ppu;
    if (height < 0.5f) continue;
    float width = height;
    if (p.sprite && p.sprite->Valid()) {
      const Vec2 s = p.sprite->WorldSize();
      width = height * s.x / s.y;
    }
    const Vec3 at = camera.WorldToScreenPoint(p.position);
    const SDL_Point raster = ParticleRaster(renderer, p.sprite, ppu);
    Quad quad;
    quad.dst = {at.x - width * 0.5f, at.y - height * 0.5f, width, height};
    if (OffScreen(quad.dst, sw, sh)) continue;
    quad.rotation = p.rotation;
    quad.tint = renderer.ColorOf(p);
    quad.material = material;
    if (p.sprite)
      graphics_.DrawSprite(*p.sprite, quad, raster);
    else
      graphics_.FillRect(quad);
  }
}

}  // namespace engine
