#include "core/parallax_layer.h"

#include <cmath>

#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"

namespace core {

void ParallaxLayer::Move(float deltaX, float deltaY) {
  const engine::Vec3 p = GetTransform().LocalPosition();
  GetTransform().SetLocalPosition({p.x - parallaxFactor * deltaX, p.y - parallaxFactor * deltaY, p.z});
}

void ParallaxLayer::SeenFrom(float left, float right) {
  // Far enough up and down that every row of a tile is kept.
  constexpr float kAnyHeight = 1e4f;
  const engine::Transform& t = GetTransform();
  for (std::size_t i = 0; i < t.ChildCount(); ++i)
    if (auto* sr = t.Child(i).Object().GetComponent<engine::SpriteRenderer>())
      sr->seenFrom = engine::SpriteRenderer::CameraRange{{left, -kAnyHeight}, {right, kAnyHeight}, parallaxFactor};
}

void ParallaxLayer::FirstFrame() {
  engine::Transform& t = GetTransform();
  if (parallaxFactor < 0) {
    const float k = std::fabs(parallaxFactor * 1.1f) + 1;
    const engine::Vec3 s = t.LocalScale();
    t.SetLocalScale({s.x * k, s.y * k, s.z});
  }
  // Counted once: the copies join the children as the loop runs.
  const std::size_t originals = t.ChildCount();
  for (std::size_t i = 0; i < originals; ++i) {
    engine::GameObject& child = t.Child(i).Object();
    const engine::SpriteRenderer* sr = child.GetComponent<engine::SpriteRenderer>();
    if (!sr) continue;  // a tile needs a renderer to know its width
    const auto b = sr->Bounds();
    const engine::Vec3 at{b.center.x + b.extents.x * child.GetTransform().LocalScale().x, b.center.y, 0};
    engine::GameObject& copy = GetWorld().Clone(child, &t);
    // The copy keeps the world values as its local values, as the layer's
    // tiles are laid out in its own space.
    copy.GetTransform().SetLocalPosition(at);
    copy.GetTransform().SetLocalRotation(0);
    listBG.push_back({&child, &copy, true});
  }
}

void ParallaxLayer::Tick() {
  const engine::Camera* camera = engine::Camera::Main();
  if (!camera) return;
  const float c = camera->GetTransform().Position().x;
  constexpr float kMargin = 2;
  auto setX = [](engine::GameObject* tile, float x) {
    const engine::Vec3 p = tile->GetTransform().Position();
    tile->GetTransform().SetPosition({x, p.y, 0});
  };
  for (BackGround& pair : listBG) {
    const float x1 = pair.BG1->GetTransform().Position().x;
    const float x2 = pair.BG2->GetTransform().Position().x;
    if (pair.isBG1) {
      if (c > x2 + kMargin) {
        setX(pair.BG1, x2 + std::fabs(x2 - x1));
        pair.isBG1 = false;
      } else if (c < x1 - kMargin) {
        setX(pair.BG2, x1 - std::fabs(x1 - x2));
        pair.isBG1 = false;
      }
    } else {
      if (c > x1 + kMargin) {
        setX(pair.BG2, x1 + std::fabs(x1 - x2));
        pair.isBG1 = true;
      } else if (c < x2 - kMargin) {
        setX(pair.BG1, x2 - std::fabs(x2 - x1));
        pair.isBG1 = true;
      }
    }
  }
}

}  // namespace core
