// The interface half of the Gallery, in the lower half of the reference
// screen (canvas y 0 … 640, y up):
//   a rich-text label with bold, three colours (one half clear) and inline
//   sprites from a sprite set (a coin icon and score digits);
//   two filled bars, one filled from the left and one from the right;
//   a 3 x 2 grid of buttons whose clicks name the last one pressed;
//   a running tween: a knob sliding to and fro on a switch track and a badge
//   that keeps popping.
#include "demo/gallery_widgets.h"

#include <string>
#include <vector>

#include "engine/render/sprite.h"
#include "engine/scene/sequence.h"
#include "engine/scene/world.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_system.h"
#include "engine/tween/ui_tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/grid_layout.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

namespace demo {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Sprite;
using engine::Vec2;
using engine::World;
using engine::ui::Alignment;
using engine::ui::Image;
using engine::ui::Label;
using engine::ui::RectOf;

constexpr Color kInk{0.10f, 0.08f, 0.16f, 1};

// An element at `anchor` of its parent (pivot there too), offset and sized.
GameObject& Element(World& world, const char* name, GameObject& parent, Vec2 anchor, Vec2 position, Vec2 size) {
  return engine::ui::CreateElement(world, name, &parent.GetTransform(), anchor, position, size);
}

Image& AddImage(GameObject& o, const char* sprite, Color color = Color::White()) {
  auto& image = o.AddComponent<Image>(sprite ? Sprite::Get(sprite) : nullptr);
  image.color = color;
  return image;
}

Label& AddLabel(GameObject& o, const std::string& text, float size, Alignment alignment, Color color) {
  auto& label = o.AddComponent<Label>(text);
  label.SetFontSize(size);
  label.SetAlignment(alignment);
  label.color = color;
  return label;
}

// A label filling `parent`.
Label& Caption(World& world, GameObject& parent, const std::string& text, float size, Alignment alignment,
               Color color = Color::White()) {
  GameObject& o = engine::ui::CreateElement(world, "Text", &parent.GetTransform());
  RectOf(o).Stretch();
  return AddLabel(o, text, size, alignment, color);
}

// Slides a knob between two anchored positions and pops a badge, for ever.
class GalleryMotion : public engine::Component {
 public:
  engine::Ref<engine::ui::RectTransform> knob;
  engine::Ref<GameObject> badge;
  Vec2 left, right;

 protected:
  void FirstFrame() override { StartSequence(Run()); }

 private:
  engine::Sequence Run() {
    for (;;) {
      if (auto* k = knob.Get()) engine::tween::AnchoredPosition(*k, right, 0.8f).SetEase(engine::Ease::InOutSine);
      if (auto* b = badge.Get()) {
        engine::tween::LocalScale(*b, {1.25f, 1.25f, 1}, 0.4f).SetEase(engine::Ease::OutQuad);
        engine::tween::LocalScale(*b, {1, 1, 1}, 0.4f).SetDelay(0.4f).SetEase(engine::Ease::InQuad);
      }
      co_await engine::WaitSeconds{1.0f};
      if (auto* k = knob.Get()) engine::tween::AnchoredPosition(*k, left, 0.8f).SetEase(engine::Ease::InOutSine);
      co_await engine::WaitSeconds{1.0f};
    }
  }
};

void BuildRichText(World& world, GameObject& area) {
  GameObject& box = Element(world, "Rich Text", area, {0.5f, 1}, {0, -20}, {680, 124});
  AddImage(box, "ui/white", {0.06f, 0.05f, 0.12f, 0.78f}).raycastTarget = false;
  GameObject& textObject = Element(world, "Rich Text Label", box, {0.5f, 0.5f}, {0, 0}, {650, 116});
  Label& label = AddLabel(textObject,
                          "<b>Bold</b> and plain, <color=#FF6B3D>orange</color>, <color=#4FC3F7>sky blue</color>, "
                          "<color=#FFD54F80>half-clear gold</color>\n"
                          "Coins <sprite=0> <b><color=#FFD54F>x42</color></b>   score <sprite=1><sprite=2><sprite=3>"
                          "   <i>unknown tag</i>",
                          30, Alignment::MiddleLeft, Color::White());
  label.SetSpriteSet(std::vector<std::string>{"ui/icons/coin", "ui/digits/digit_4", "ui/digits/digit_0",
                                              "ui/digits/digit_7"});
}

void BuildBars(World& world, GameObject& area) {
  const struct {
    const char* name;
    float y;
    float fill;
    engine::ui::FillOrigin origin;
    Color color;
    const char* caption;
  } bars[] = {
      {"Bar Left", -178, 0.65f, engine::ui::FillOrigin::Left, {0.35f, 0.85f, 0.35f, 1}, "fill 65% from the left"},
      {"Bar Right", -236, 0.35f, engine::ui::FillOrigin::Right, {1.0f, 0.55f, 0.25f, 1}, "fill 35% from the right"},
  };
  for (const auto& b : bars) {
    GameObject& back = Element(world, b.name, area, {0, 1}, {20, b.y}, {420, 42});
    RectOf(back).SetPivot({0, 0.5f});
    AddImage(back, "ui/bar_back");
    GameObject& fill = Element(world, "Fill", back, {0.5f, 0.5f}, {0, 0}, {404, 30});
    Image& image = AddImage(fill, "ui/bar_fill", b.color);
    image.type = engine::ui::ImageType::Filled;
    image.fillOrigin = b.origin;
    image.fillAmount = b.fill;
    GameObject& caption = Element(world, "Caption", area, {0, 1}, {456, b.y}, {250, 42});
    RectOf(caption).SetPivot({0, 0.5f});
    AddLabel(caption, b.caption, 24, Alignment::MiddleLeft, Color::White());
  }
}

void BuildButtonGrid(World& world, GameObject& area) {
  GameObject& panel = Element(world, "Button Grid", area, {0, 0}, {20, 20}, {440, 330});
  RectOf(panel).SetPivot({0, 0});
  AddImage(panel, "ui/white", {0.06f, 0.05f, 0.12f, 0.78f});
  auto& grid = panel.AddComponent<engine::ui::GridLayout>();
  grid.cellSize = {130, 96};
  grid.spacing = {10, 14};
  grid.padding = {15, 15, 70, 20};
  grid.columnCount = 3;
  grid.childAlignment = Alignment::UpperCenter;

  // The heading sits in the grid's top margin; it is no child of the grid.
  GameObject& heading = Element(world, "Grid Heading", area, {0, 0}, {20, 300}, {440, 50});
  RectOf(heading).SetPivot({0, 0});
  Label& last = AddLabel(heading, "Grid of buttons: tap one", 26, Alignment::MiddleCenter, Color::White());

  const char* sprites[] = {"ui/button_primary_small", "ui/button_secondary_small", "ui/button_green_small",
                           "ui/button_red_small",     "ui/button_purple_small",    "ui/button_primary_small"};
  engine::Ref<Label> lastRef(&last);
  for (int i = 0; i < 6; ++i) {
    const std::string name = "Grid Button " + std::to_string(i + 1);
    GameObject& cell = engine::ui::CreateElement(world, name, &panel.GetTransform());
    AddImage(cell, sprites[i]).preserveAspect = true;
    auto& button = cell.AddComponent<engine::ui::Button>();
    Caption(world, cell, "<b>" + std::to_string(i + 1) + "</b>", 38, Alignment::MiddleCenter);
    button.onClick.AddListener([lastRef, i] {
      if (Label* l = lastRef.Get()) l->SetText("Last pressed: <b><color=#FFD54F>" + std::to_string(i + 1) + "</color></b>");
    });
  }
  // The last cell is not pressable: it shows the disabled look.
  engine::GameObject& off = panel.GetTransform().Child(5).Object();
  off.GetComponent<engine::ui::Button>()->interactable = false;
}

void BuildTween(World& world, GameObject& area) {
  GameObject& box = Element(world, "Tween", area, {1, 0}, {-20, 20}, {230, 330});
  RectOf(box).SetPivot({1, 0});
  AddImage(box, "ui/white", {0.06f, 0.05f, 0.12f, 0.78f});
  GameObject& heading = Element(world, "Tween Heading", box, {0.5f, 1}, {0, -14}, {220, 40});
  AddLabel(heading, "Tweens", 26, Alignment::MiddleCenter, Color::White());

  GameObject& track = Element(world, "Switch Track", box, {0.5f, 1}, {0, -66}, {180, 84});
  AddImage(track, "ui/switch_track", {0.30f, 0.75f, 0.95f, 1});
  GameObject& knob = Element(world, "Switch Knob", track, {0.5f, 0.5f}, {-46, 0}, {76, 76});
  AddImage(knob, "ui/switch_knob");

  GameObject& badge = Element(world, "Badge", box, {0.5f, 0}, {0, 30}, {130, 130});
  AddImage(badge, "ui/level_badge");
  Caption(world, badge, "<b>7</b>", 52, Alignment::MiddleCenter, kInk);

  auto& motion = box.AddComponent<GalleryMotion>();
  motion.knob = engine::Ref<engine::ui::RectTransform>(&RectOf(knob));
  motion.badge = engine::Ref<GameObject>(&badge);
  motion.left = {-46, 0};
  motion.right = {46, 0};
}

}  // namespace

void BuildGalleryWidgets(World& world, GameObject& canvasObject) {
  // The widgets need the press router and the tween runner; the scene adds
  // them when the program has not (builders run outside the frame's phases).
  engine::ui::AddInterfaceSystems(world);
  if (!world.GetSystem<engine::TweenSystem>()) world.AddSystem<engine::TweenSystem>();

  if (!canvasObject.GetComponent<engine::ui::Canvas>()) canvasObject.AddComponent<engine::ui::Canvas>();
  RectOf(canvasObject);
  // The lower half of the reference screen.
  GameObject& area = engine::ui::CreateElement(world, "Widgets", &canvasObject.GetTransform());
  RectOf(area).SetAnchors({0, 0}, {1, 0});
  RectOf(area).SetPivot({0.5f, 0});
  RectOf(area).SetSizeDelta({0, 640});
  RectOf(area).SetAnchoredPosition({0, 0});

  BuildRichText(world, area);
  BuildBars(world, area);
  BuildButtonGrid(world, area);
  BuildTween(world, area);
}

}  // namespace demo
