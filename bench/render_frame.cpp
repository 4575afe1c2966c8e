// One software-rendered 720 x 1280 frame as the game draws it headless: 200
// sprites of the game's art (with `turned`, a third of them turned and some
// mirrored), three rich-text labels on a canvas and, optionally, a
// full-screen blur backdrop at its strongest, as behind an open panel.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/render/camera.h"
#include "engine/render/graphics.h"
#include "engine/render/material.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"

namespace {

// Sprite `i` takes entry i % 8, so each of the eight pictures is drawn by 25 of the 200 sprites.
const char* const kArt[] = {"targets/wood/piece_1", "targets/wood/piece_2", "targets/ice/piece_3", "fx/coin",
                            "boxer/skin_0/head",    "boxer/skin_0/body",    "targets/sand/weapon", "fx/sparkle_star"};

struct Scene {
  SDL_Surface* surface = nullptr;
  SDL_Renderer* renderer = nullptr;
  std::unique_ptr<engine::Graphics> graphics;
  std::unique_ptr<engine::World> world;

  Scene(bool blur, bool labels, bool turned) {
    surface = SDL_CreateRGBSurfaceWithFormat(0, 720, 1280, 32, SDL_PIXELFORMAT_ARGB8888);
    renderer = SDL_CreateSoftwareRenderer(surface);
    // Handing over the surface selects the engine's own renderer; the constructor that takes a
    // width and height draws through SDL's instead.
    graphics = std::make_unique<engine::Graphics>(renderer, surface);
    world = std::make_unique<engine::World>();
    world->AddSystem<engine::RenderSystem>(*graphics);
    auto& cam = world->CreateObject("Main Camera");
    cam.SetTag("MainCamera");
    cam.AddComponent<engine::Camera>().SetOrthographicSize(5);
    for (int i = 0; i < 200; ++i) {
      auto& o = world->CreateObject("sprite");
      // Lays the sprites out in ten columns and twenty rows; i / 10 is meant as a whole-number
      // division. Sprite 57 is in column 7 of row 5, which puts it at x 1.42 and y -2.2, with
      // depth 57 % 3 = 0.
      o.GetTransform().SetLocalPosition({static_cast<float>(i % 10) * 0.56f - 2.5f,
                                         static_cast<float>(i / 10) * 0.5f - 4.7f, static_cast<float>(i % 3)});
      // A negative x scale mirrors the sprite. Every seventh one gets it, and those that are also
      // multiples of three, such as 21, are both mirrored and turned.
      o.GetTransform().SetLocalScale({turned && i % 7 == 0 ? -0.8f : 0.8f, 0.8f, 1});
      // The angle wraps at 360: sprite 33 gives 363 and so is set to 3. Sprite 0 gets an angle of
      // 0 and stays upright.
      if (turned && i % 3 == 0) o.GetTransform().SetLocalRotation(static_cast<float>(i * 11 % 360));
      auto& r = o.AddComponent<engine::SpriteRenderer>(engine::Sprite::Get(kArt[i % 8]));
      // Five sorting orders across eight pictures: as 5 and 8 share no factor, each picture turns
      // up in each order.
      r.sortingOrder = i % 5;
    }
    auto& canvasObject = engine::ui::CreateElement(*world, "Canvas", nullptr);
    canvasObject.AddComponent<engine::ui::Canvas>();
    if (blur) {
      auto& backdrop = engine::ui::CreateElement(*world, "Blur", &canvasObject.GetTransform());
      engine::ui::RectOf(backdrop).Stretch();
      // The image has no sprite of its own; the blur material set below gives it its look.
      auto& image = backdrop.AddComponent<engine::ui::Image>(nullptr);
      auto material = engine::Material::Create("bench blur", engine::Shader::Blur);
      material->SetFloat("_Size", 2.5f);
      material->SetColor("_Color", {0.6f, 0.6f, 0.7f, 1});
      image.material = material;
    }
    if (labels) {
      const char* texts[] = {"<b>Score</b> <color=#ffd23f>1234</color>", "Best <b>98765</b>",
                             "<color=#5ad1ff>Tap</color> left or <color=#ff7a3d>right</color> to punch"};
      for (int i = 0; i < 3; ++i) {
        auto& o = engine::ui::CreateElement(*world, "Label", &canvasObject.GetTransform());
        // The labels sit at -120, -210 and -300. Steps of 90 with boxes 80 high leave a gap of 10
        // between them.
        engine::ui::RectOf(o).Place({0.5f, 1}, {0, -120.0f - 90.0f * static_cast<float>(i)}, {680, 80});
        o.AddComponent<engine::ui::Label>(texts[i]).SetFontSize(48);
      }
    }
    for (int i = 0; i < 3; ++i) world->RunFrame(1.0f / 60);  // rasterise and lay out once
  }
  ~Scene() {
    // Taken down in reverse of how it was built: the render system in the world holds the
    // graphics, the graphics use the renderer and surface, and the renderer draws into the
    // surface.
    world.reset();
    graphics.reset();
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
  }
};

void BM_SoftwareFrame(benchmark::State& state) {
  Scene scene(state.range(0) != 0, state.range(1) != 0, state.range(2) != 0);
  for (auto _ : state) scene.world->RunFrame(1.0f / 60);
  // A rate counter is divided by the measured time, so 500 frames in two seconds read as 250.
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
// From the first row to the last, each drops one feature, so the gap between neighbouring rows is
// the cost of the blur, then the labels, then the turning and mirroring.
BENCHMARK(BM_SoftwareFrame)
    ->ArgNames({"blur", "labels", "turned"})
    ->Args({1, 1, 1})
    ->Args({0, 1, 1})
    ->Args({0, 0, 1})
    ->Args({0, 0, 0})
    ->Unit(benchmark::kMillisecond);

}  // namespace
