#include "scenes/menu_ring.h"

#include <string>

#include "core/boxer/boxer_animation.h"
#include "core/boxer/boxer_rig.h"
#include "core/boxer/play_item.h"
#include "core/screen_scale.h"
#include "data/catalogue.h"
#include "engine/anim/animator.h"
#include "engine/render/camera.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"

namespace scenes {
namespace {

using engine::GameObject;
using engine::Sprite;

// Drawing order of the world, back to front.
enum Order : int { kBackdrop = -100, kBackground = -60, kFarLayer = -50, kShadow = -5, kBoxer = 50 };

engine::SpriteRenderer& WorldSprite(engine::World& w, const char* name, const char* sprite, int order, engine::Vec3 pos,
                                    engine::Vec3 scale) {
  GameObject& o = w.CreateObject(name);
  o.GetTransform().SetLocalPosition(pos);
  o.GetTransform().SetLocalScale(scale);
  auto& sr = o.AddComponent<engine::SpriteRenderer>(Sprite::Get(sprite));
  sr.sortingOrder = order;
  return sr;
}

}  // namespace

core::PlayItem& BuildRing(engine::World& w, engine::Vec3 feet, float scale, engine::Transform** shadow) {
  auto& cam = w.CreateObject("Main Camera");
  cam.SetTag("MainCamera");
  cam.GetTransform().SetPosition({0, 0.6f, -10});
  cam.AddComponent<engine::Camera>().SetBackgroundColor({0.98f, 0.85f, 0.6f, 1});
  auto& fit = cam.AddComponent<core::ScreenScale>();
  fit.size = 5.8f;
  fit.screensize = {720, 1280};

  // The first target kind's scene, with its sky above and its ground below
  // the picture in the kind's colours, for screens taller than the picture.
  const auto& kinds = data::SharedCatalogue().listObject;
  const engine::Color sky = kinds.empty() ? engine::Color{1, 0.78f, 0.45f, 1} : kinds.front().colorTop;
  const engine::Color grass = kinds.empty() ? engine::Color{0.55f, 0.78f, 0.36f, 1} : kinds.front().colorBot;
  WorldSprite(w, "bot", "world/backdrop", kBackdrop, {0, 0.6f, 20}, {14, 16, 1}).color = grass;
  // Solid sky from behind the picture (-1) up to 13, above the top edge of
  // the tallest phone's view; a fade would let the grass tint the strip
  // above the picture.
  WorldSprite(w, "top", "world/backdrop", kBackdrop + 1, {0, 6, 20}, {14, 14, 1}).color = sky;
  const std::string meadow = kinds.empty() || kinds.front().BG.empty() ? "targets/wood/bg" : kinds.front().BG;
  WorldSprite(w, "BG", meadow.c_str(), kBackground, {0, 0.6f, 10}, {1.14f, 1, 1});
  WorldSprite(w, "Ground", "ui/white", kBackground - 1, {0, -9.5f, 10}, {180, 100, 1}).color = grass;
  WorldSprite(w, "clouds", "world/parallax_clouds", kFarLayer, {0, 4.2f, 5}, {2, 1.1f, 1}).color = {1, 1, 1, 0.9f};
  auto& under = WorldSprite(w, "Shadow", "fx/shadow", kShadow, {feet.x, feet.y + 0.05f, 0}, {scale, scale, 1});
  if (shadow) *shadow = &under.GetTransform();

  const auto& skins = data::SharedCatalogue().listSkin;
  const data::CreateSkin fallback;
  core::BoxerRig rig = core::BuildBoxerRig(w, nullptr, skins.empty() ? fallback : skins.front(), kBoxer);
  GameObject& boxer = *rig.root;
  boxer.SetName("MenuCharacter");
  boxer.GetTransform().SetLocalPosition(feet);
  boxer.GetTransform().SetLocalScale({scale, scale, 1});
  boxer.AddComponent<engine::Animator>(core::BoxerController());
  return core::AddLook(rig);
}

}  // namespace scenes
