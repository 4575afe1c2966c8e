#include "scenes/main_tutorial.h"

#include "engine/render/material.h"
#include "engine/render/sprite.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "scenes/widget_kit.h"
#include "ui/hud/gm_tutorial.h"

namespace scenes {
namespace {

using engine::GameObject;

// An element centred on its parent, sized by the tutorial at each step.
GameObject& Centred(engine::World& w, const char* name, engine::Transform* parent) {
  GameObject& e = engine::ui::CreateElement(w, name, parent);
  engine::ui::RectOf(e).Place({0.5f, 0.5f}, {0, 0}, {1, 1});
  return e;
}

}  // namespace

hud::GMTutorial& BuildTutorial(engine::World& w) {
  GameObject& root = w.CreateObject("Tutorial");
  auto& canvas = root.AddComponent<engine::ui::Canvas>();
  canvas.scaleMode = engine::ui::ScaleMode::ConstantPixelSize;
  auto& tutorial = root.AddComponent<hud::GMTutorial>();
  // The parent of the halves is centred on the screen, so that a local x of
  // ±w ÷ 4 puts a half-screen element over the right or left half.
  GameObject& centre = engine::ui::CreateElement(w, "TutorialLayer", &root.GetTransform());
  engine::ui::RectOf(centre).Stretch();
  engine::ui::RectOf(centre).SetPivot({0.5f, 0.5f});
  engine::Transform* c = &centre.GetTransform();

  // The half not to tap: blurred, and it swallows the presses on it.
  GameObject& blur = Centred(w, "TutorialBlur", c);
  auto& blurImage = blur.AddComponent<engine::ui::Image>();
  blurImage.material = engine::Material::Create("TutorialBlur", engine::Shader::Blur);
  tutorial.BlurImage = &blur;

  // The half to tap.
  GameObject& zone = Centred(w, "TutorialTap", c);
  zone.AddComponent<engine::ui::Image>().color = engine::Color::Clear();
  zone.AddComponent<engine::ui::Button>();
  tutorial.tapZone = &zone;

  GameObject& plate = Centred(w, "TutorialPlate", c);
  auto& plateImage = plate.AddComponent<engine::ui::Image>(engine::Sprite::Get("ui/counter_plate"));
  plateImage.color = {0.42f, 0.3f, 0.62f, 0.94f};
  plateImage.raycastTarget = false;
  GameObject& text = Centred(w, "TutorialText", &plate.GetTransform());
  auto& label = text.AddComponent<engine::ui::Label>();
  label.color = {1, 0.88f, 0.42f, 1};
  label.SetWrap(true);
  // The coloured words keep their colour and get the edge that stands out
  // from it (a cream ring round BLACK, an ink one round WHITE); the rest of
  // the text its ink outline.
  label.SetOutline({kit::kInk, 2.5f});
  label.SetTagEdges(kit::kCream, kit::kInk, 3.5f);
  tutorial.textTutorial = &label;
  tutorial.textPlate = &plate;

  // The finger's tip (the top centre of its picture) rests on the holder's
  // point; the star sits at its right.
  GameObject& holder = engine::ui::CreateElement(w, "TouchObject", c);
  engine::ui::RectOf(holder).Place({0, 0}, {0, 0}, {1, 1});
  GameObject& finger = engine::ui::CreateElement(w, "TouchImage", &holder.GetTransform());
  engine::ui::RectOf(finger).Place({0.5f, 0.5f}, {0, 0}, {128, 128});
  engine::ui::RectOf(finger).SetPivot({0.5f, 1});
  finger.AddComponent<engine::ui::Image>(engine::Sprite::Get("ui/finger")).raycastTarget = false;
  GameObject& star = engine::ui::CreateElement(w, "Star", &finger.GetTransform());
  auto& starRect = engine::ui::RectOf(star);
  starRect.SetAnchors({1.0f, 0.35f}, {1.55f, 0.9f});
  starRect.SetSizeDelta({0, 0});
  auto& starImage = star.AddComponent<engine::ui::Image>(engine::Sprite::Get("ui/tutorial_star"));
  starImage.raycastTarget = false;
  tutorial.TouchObject = &holder;
  tutorial.TouchImage = &finger;
  tutorial.star = &starImage;
  return tutorial;
}

}  // namespace scenes
