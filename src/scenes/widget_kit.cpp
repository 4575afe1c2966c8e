/*
 * Builds the small interface pieces the scenes share. Each builder creates an element under the
 * given parent, adds its components and returns the main one by reference, so the caller can go on
 * adjusting it. The buttons and the switch are put together from Picture and Text, whose images
 * and labels let presses through to the button beneath, and end with AddClick.
 */
#include "scenes/widget_kit.h"

#include <algorithm>

#include "engine/render/sprite.h"
#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/contrast.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "ui/menu/button_click.h"
#include "ui/menu/toggle_controller.h"

namespace scenes::kit {

using engine::GameObject;
using engine::Sprite;
using engine::Vec2;

std::vector<std::string> DigitIds() {
  std::vector<std::string> ids;
  for (int d = 0; d <= 9; ++d) ids.push_back("ui/digits/digit_" + std::to_string(d));
  return ids;
}

engine::ui::Image& Picture(engine::World& w, const char* name, engine::Transform* parent, const char* sprite,
                           Vec2 anchor, Vec2 pos, Vec2 size) {
  GameObject& e = engine::ui::CreateElement(w, name, parent, anchor, pos, size);
  auto& image = e.AddComponent<engine::ui::Image>(sprite ? Sprite::Get(sprite) : nullptr);
  // An icon laid over a button, as in IconButton, must leave the press to the button's own image.
  image.raycastTarget = false;
  return image;
}

engine::ui::Label::Outline EdgeFor(engine::Color color, float fontSize) {
  if (engine::ui::RelativeLuminance(color) < 0.4f) return {};
  // At size 24 the fourteenth is about 1.7, so the floor of 2 holds; at 42 the edge is 3 wide.
  return {kInk, std::max(2.0f, fontSize / 14)};
}

engine::ui::Label& Text(engine::World& w, const char* name, engine::Transform* parent, std::string_view text,
                        float fontSize, Vec2 anchor, Vec2 pos, Vec2 size, engine::Color color,
                        engine::ui::Alignment align) {
  GameObject& e = engine::ui::CreateElement(w, name, parent, anchor, pos, size);
  auto& label = e.AddComponent<engine::ui::Label>(text);
  label.SetFontSize(fontSize);
  label.SetAlignment(align);
  label.color = color;
  // Worked out once, from the colour and size given here; a caller that recolours the label later
  // must set the outline again.
  label.SetOutline(EdgeFor(color, fontSize));
  label.raycastTarget = false;
  return label;
}

engine::ui::Button& LabelledButton(engine::World& w, const char* name, engine::Transform* parent, const char* sprite,
                                   std::string_view caption, Vec2 anchor, Vec2 pos, Vec2 size) {
  GameObject& e = engine::ui::CreateElement(w, name, parent, anchor, pos, size);
  e.AddComponent<engine::ui::Image>(Sprite::Get(sprite));
  auto& button = e.AddComponent<engine::ui::Button>();
  // The caption is 42% of the button's height: 96 high gives a size of about 40. It has to stay
  // the first child, since BuildBuyPanel finds the price label as child 0.
  auto& text = Text(w, "label", &e.GetTransform(), caption, size.y * 0.42f, {0.5f, 0.5f}, {0, 4}, size, kCream);
  text.SetBold(true);
  AddClick(button);
  return button;
}

engine::ui::Button& IconButton(engine::World& w, const char* name, engine::Transform* parent, const char* round,
                               const char* icon, Vec2 anchor, Vec2 pos, float size) {
  GameObject& e = engine::ui::CreateElement(w, name, parent, anchor, pos, {size, size});
  e.AddComponent<engine::ui::Image>(Sprite::Get(round));
  auto& button = e.AddComponent<engine::ui::Button>();
  Picture(w, "icon", &e.GetTransform(), icon, {0.5f, 0.5f}, {0, 2}, {size * 0.6f, size * 0.6f});
  AddClick(button);
  return button;
}

void AddClick(engine::ui::Button& button) {
  // A second call on the same button adds nothing, so it never carries two ButtonClick components.
  if (!button.Object().GetComponent<menu::ButtonClick>()) button.Object().AddComponent<menu::ButtonClick>();
}

menu::ToggleController& Switch(engine::World& w, const char* name, engine::Transform* parent, const char* command,
                               const char* onIcon, const char* offIcon, Vec2 anchor, Vec2 pos) {
  constexpr Vec2 kTrack{180, 84};
  GameObject& e = engine::ui::CreateElement(w, name, parent, anchor, pos, kTrack);
  auto& track = e.AddComponent<engine::ui::Image>(Sprite::Get("ui/switch_track"));
  auto& button = e.AddComponent<engine::ui::Button>();
  auto& sw = e.AddComponent<menu::ToggleController>();
  sw.command = command;
  sw.toggle = &engine::ui::RectOf(e);
  sw.toggleBgImage = &track;
  sw.onColorBg = {0.4f, 0.78f, 0.27f, 1};
  sw.offColorBg = {0.62f, 0.6f, 0.66f, 1};
  // The 76 high knob leaves this same 4 above and below it in the 84 high track.
  sw.handleOffset = 4;
  sw.speed = 2;  // a quarter of a second from end to end
  // The icon of each state sits at the end the knob leaves free.
  sw.onIcon = &Picture(w, "on", &e.GetTransform(), onIcon, {0.5f, 0.5f}, {-45, 0}, {52, 52}).Object();
  sw.offIcon = &Picture(w, "off", &e.GetTransform(), offIcon, {0.5f, 0.5f}, {45, 0}, {52, 52}).Object();
  // Made after the two icons, so that the knob lies in front of them.
  sw.handle = &Picture(w, "knob", &e.GetTransform(), "ui/switch_knob", {0.5f, 0.5f}, {0, 0}, {76, 76}).Object();
  // The capture refers to the component, not to the local name; it sits on the same object as the
  // button, so it outlives this call.
  button.onClick.AddListener([&sw] { sw.Switching(); });
  AddClick(button);
  return sw;
}

}  // namespace scenes::kit
