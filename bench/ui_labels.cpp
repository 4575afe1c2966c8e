// The interface's text on the software renderer at 720 x 1280: three
// rich-text labels (bold, colours, an inline sprite, a wrapped line) and the
// canvas layout pass around them.
//   Steady    the labels do not change: layout pass and drawing of cached runs.
//   Changing  every frame each label gets a new text: parse, lay out, render
//             new glyph runs and draw (the score label of a run in play).
//   LayoutOnly  parse and lay out the three texts with the real font, no drawing.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/render/fonts.h"
#include "engine/render/graphics.h"
#include "engine/render/screen.h"
#include "engine/scene/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"

namespace {

using engine::ui::Label;

const char* const kTexts[3] = {
    "<b>Score</b> <color=#FFD54F>1234</color>",
    "Coins <sprite=0> <b><color=#FFD54F>x42</color></b> and a longer line that wraps inside its box",
    "<color=#FF6B3D>Game over</color>\n<b>Best</b> 987",
};

struct Scene {
  Scene() {
    surface = SDL_CreateRGBSurfaceWithFormat(0, 720, 1280, 32, SDL_PIXELFORMAT_ARGB8888);
    renderer = SDL_CreateSoftwareRenderer(surface);
    graphics = std::make_unique<engine::Graphics>(renderer, surface);
    engine::screen::SetSize(720, 1280);
    auto& canvasObject = world.CreateObject("Canvas");
    canvas = &canvasObject.AddComponent<engine::ui::Canvas>();
    for (int i = 0; i < 3; ++i) {
      auto& o = engine::ui::CreateElement(world, "Label" + std::to_string(i), &canvasObject.GetTransform());
      engine::ui::RectOf(o).Place({0.5f, 1}, {0, -100.0f - 300.0f * i}, {600, 200});
      labels[i] = &o.AddComponent<Label>(kTexts[i]);
      labels[i]->SetFontSize(44);
      labels[i]->SetSpriteSet(std::vector<std::string>{"ui/icons/coin"});
    }
  }
  ~Scene() {
    graphics.reset();
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
  }
  void Draw() {
    canvas->DrawScreen(*graphics);
    SDL_RenderFlush(renderer);
  }

  SDL_Surface* surface = nullptr;
  SDL_Renderer* renderer = nullptr;
  std::unique_ptr<engine::Graphics> graphics;
  engine::World world;
  engine::ui::Canvas* canvas = nullptr;
  Label* labels[3] = {};
};

void BM_ThreeLabelsSteady(benchmark::State& state) {
  Scene scene;
  scene.Draw();
  for (auto _ : state) scene.Draw();
  state.SetItemsProcessed(state.iterations() * 3);
}
BENCHMARK(BM_ThreeLabelsSteady);

void BM_ThreeLabelsChangingEveryFrame(benchmark::State& state) {
  Scene scene;
  std::string text[3];
  int n = 0;
  for (auto _ : state) {
    ++n;
    for (int i = 0; i < 3; ++i) {
      text[i] = std::string(kTexts[i]) + " " + std::to_string(n);
      scene.labels[i]->SetText(text[i]);
    }
    scene.Draw();
  }
  state.SetItemsProcessed(state.iterations() * 3);
}
BENCHMARK(BM_ThreeLabelsChangingEveryFrame);

void BM_ThreeLabelsLayoutOnly(benchmark::State& state) {
  Scene scene;
  int n = 0;
  for (auto _ : state) {
    ++n;
    for (Label* label : scene.labels) {
      label->SetText(n % 2 ? "<b>Score</b> <color=#FFD54F>1234</color> again" : "<b>Score</b> 1234");
      benchmark::DoNotOptimize(label->LineCount());
    }
  }
  state.SetItemsProcessed(state.iterations() * 3);
}
BENCHMARK(BM_ThreeLabelsLayoutOnly);

}  // namespace
