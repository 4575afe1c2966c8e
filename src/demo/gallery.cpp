// The Gallery: a test bench scene that shows, on one screen, everything the
// renderer can draw. The upper half of the screen (world y 0 … 5 through a
// camera of size 5 at the origin) is the world part built here:
//   row 1  default material: a target piece, the boxer's head and its mirror
//          (negative x scale), a turned weapon;
//   row 2  the blink material on the same kind of pictures, and a stack of
//          coins ordered by sorting order and depth;
//   row 3  a particle burst replayed every second, and a row of pictures half
//          covered by a blur panel.
// Captions name each row. The lower half belongs to the interface widgets
// (gallery_widgets.h).
#include "demo/gallery.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/scene/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/fonts.h"
#include "engine/render/graphics.h"
#include "engine/render/material.h"
#include "engine/render/particle_renderer.h"
#include "engine/render/screen.h"
#include "engine/render/screen_layer.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/world.h"
#include "demo/gallery_widgets.h"

namespace demo {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Sprite;
using engine::SpriteRenderer;
using engine::Vec3;
using engine::World;

// Short labels drawn beside the rows, anchored at world points.
class GalleryCaptions : public engine::ScreenLayer {
 public:
  struct Caption {
    std::string text;
    Vec3 world;
  };
  std::vector<Caption> captions;

  void DrawScreen(engine::Graphics& graphics) override {
    const engine::Camera* camera = engine::Camera::Main();
    if (!camera) return;
    const int px = std::max(12, graphics.Height() / 48);
    TTF_Font* font = engine::Fonts::Get(px, engine::FontStyle::Bold);
    for (const Caption& c : captions) {
      const engine::TextRun& run = graphics.Text(font, c.text);
      const Vec3 at = camera->WorldToScreenPoint(c.world);
      // A dark shadow keeps the white text legible on any picture.
      graphics.DrawText(run, at.x + 2, at.y + 2, {0, 0, 0, 0.7f});
      graphics.DrawText(run, at.x, at.y, Color::White());
    }
  }
};

// Plays its object's burst again every `period` seconds.
class BurstReplay : public engine::Component {
 public:
  float period = 1.0f;

 protected:
  void FirstFrame() override { Replay(); }

 private:
  void Replay() {
    if (auto* burst = Object().GetComponent<engine::ParticleRenderer>()) burst->Play();
    Invoke(&BurstReplay::Replay, period);
  }
};

SpriteRenderer& AddSprite(World& world, const char* name, const char* sprite, Vec3 at, float scale = 1,
                          int order = 0) {
  GameObject& object = world.CreateObject(name);
  object.GetTransform().SetLocalPosition(at);
  object.GetTransform().SetLocalScale({scale, scale, 1});
  auto& renderer = object.AddComponent<SpriteRenderer>(Sprite::Get(sprite));
  renderer.sortingOrder = order;
  return renderer;
}

void BuildGallery(World& world) {
  GameObject& cameraObject = world.CreateObject("Main Camera");
  cameraObject.SetTag("MainCamera");
  cameraObject.GetTransform().SetLocalPosition({0, 0, -10});
  auto& camera = cameraObject.AddComponent<engine::Camera>();
  // Half-height 5 at the 720 x 1280 reference, widened on other aspect
  // ratios so the designed width always fits (as the game's camera does).
  const engine::Vec2 screen = engine::screen::Size();
  camera.SetOrthographicSize(std::max(5.0f, 5.0f * 720.0f * screen.y / (1280.0f * screen.x)));
  camera.SetBackgroundColor({0.16f, 0.13f, 0.24f, 1});

  // A backdrop behind the world half, so blur and flash have something to
  // stand out from.
  auto& backdrop = AddSprite(world, "Backdrop", "targets/wood/bg", {0, 2.6f, 5}, 1, -10);
  backdrop.GetTransform().SetLocalScale({0.64f, 0.4f, 1});

  // Row 1: the default material.
  AddSprite(world, "Piece", "targets/wood/piece_1", {-1.85f, 4.1f}, 1.1f);
  AddSprite(world, "Head", "boxer/skin_0/head", {-0.35f, 4.1f}, 1.1f);
  AddSprite(world, "Head Mirrored", "boxer/skin_0/head", {0.75f, 4.1f}, 1.1f)
      .GetTransform()
      .SetLocalScale({-1.1f, 1.1f, 1});
  AddSprite(world, "Weapon", "targets/wood/weapon", {2.0f, 4.1f}, 1.1f).GetTransform().SetLocalRotation(30);

  // Row 2: the blink material (a white flash of the same pictures).
  const engine::MaterialRef blink = engine::Material::Shared("blink");
  AddSprite(world, "Piece Blink", "targets/wood/piece_1", {-1.85f, 2.75f}, 1.1f).SetMaterial(blink);
  AddSprite(world, "Head Blink", "boxer/skin_0/head", {-0.35f, 2.75f}, 1.1f).SetMaterial(blink);
  // Sorting: order 1 in front of order 0; within order 0 the nearer (smaller
  // z) coin in front of the farther one.
  AddSprite(world, "Coin Front", "fx/coin", {0.85f, 2.75f}, 1.6f, 1);
  AddSprite(world, "Coin Back", "fx/coin", {1.3f, 2.75f, 0}, 1.6f, 0);
  AddSprite(world, "Coin Near", "fx/coin", {1.75f, 2.75f, -1}, 1.6f, 0);
  AddSprite(world, "Coin Blink", "fx/coin", {2.35f, 2.75f}, 1.6f, 0).SetMaterial(blink);

  // Row 3: a burst on the left …
  GameObject& burstObject = world.CreateObject("Burst");
  burstObject.GetTransform().SetLocalPosition({-1.8f, 1.2f});
  auto& burst = burstObject.AddComponent<engine::ParticleRenderer>();
  for (const char* id : {"fx/burst_wood_1", "fx/burst_wood_2", "fx/burst_wood_3", "fx/burst_star"})
    burst.sprites.push_back(Sprite::Get(id));
  burst.count = 16;
  burst.speedMin = 0.8f;
  burst.speedMax = 1.9f;
  burst.gravity = 2.5f;
  burst.lifetime = 0.9f;
  burst.startSize = 0.3f;
  burst.endSize = 0.14f;
  burst.endColor = {1, 1, 1, 0.2f};
  burst.playOnActivate = false;
  burstObject.AddComponent<BurstReplay>();

  // … and on the right a row of pictures, its right part seen through a blur
  // panel of the strongest blur, slightly tinted.
  const char* row[] = {"fx/coin", "targets/wood/piece_2", "fx/sparkle_star", "targets/wood/piece_3", "fx/coin"};
  for (int i = 0; i < 5; ++i)
    AddSprite(world, "Blur Row", row[i], {-0.45f + 0.72f * static_cast<float>(i), 1.2f}, 0.9f, 0);
  auto blur = engine::Material::Create("gallery blur", engine::Shader::Blur);
  blur->SetFloat("_Size", engine::kFullBlur);
  blur->SetColor("_Color", {0.8f, 0.85f, 1.0f, 1});
  auto& panel = AddSprite(world, "Blur Panel", "world/backdrop", {1.65f, 1.2f}, 1, 50);
  panel.GetTransform().SetLocalScale({2.3f, 1.3f, 1});
  panel.SetMaterial(blur);

  auto& captions = world.CreateObject("Captions").AddComponent<GalleryCaptions>();
  captions.captions = {{"default · mirrored · turned", {-2.7f, 4.95f}},
                       {"blink", {-2.7f, 3.55f}},
                       {"sorting order · depth", {0.45f, 3.55f}},
                       {"burst", {-2.7f, 1.95f}},
                       {"blur", {1.0f, 1.95f}}};

  // The interface half, in front of everything above.
  BuildGalleryWidgets(world, world.CreateObject("Canvas"));
}

}  // namespace

void RegisterGallery() { World::RegisterScene("Gallery", BuildGallery); }

}  // namespace demo
