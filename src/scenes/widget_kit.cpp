#include "scenes/widget_kit.h"

#include "engine/game_object.h"
#include "engine/render/sprite.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "ui/menu/button_click.h"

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
  image.raycastTarget = false;
  return image;
}

engine::ui::Label& Text(engine::World& w, const char* name, engine::Transform* parent, std::string_view text,
                        float fontSize, Vec2 anchor, Vec2 pos, Vec2 size, engine::Color color,
                        engine::ui::Alignment align) {
  GameObject& e = engine::ui::CreateElement(w, name, parent, anchor, pos, size);
  auto& label = e.AddComponent<engine::ui::Label>(text);
  label.SetFontSize(fontSize);
  label.SetAlignment(align);
  label.color = color;
  label.raycastTarget = false;
  return label;
}

engine::ui::Button& LabelledButton(engine::World& w, const char* name, engine::Transform* parent, const char* sprite,
                                   std::string_view caption, Vec2 anchor, Vec2 pos, Vec2 size) {
  GameObject& e = engine::ui::CreateElement(w, name, parent, anchor, pos, size);
  e.AddComponent<engine::ui::Image>(Sprite::Get(sprite));
  auto& button = e.AddComponent<engine::ui::Button>();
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
  if (!button.Object().GetComponent<menu::ButtonClick>()) button.Object().AddComponent<menu::ButtonClick>();
}

}  // namespace scenes::kit
