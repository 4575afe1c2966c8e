// One item button of the shop: the item's picture with a lock mark while the
// item is not owned and a worn mark while it is the kind's selection. The
// marks follow the profile only when Active() runs (when the button is made
// and whenever the shop refreshes its section).
#pragma once

#include "data/create_items.h"
#include "engine/scene/component.h"

namespace engine {
class GameObject;
class Sprite;
namespace ui {
class Image;
}
}  // namespace engine

namespace menu {

class ButtonBuy : public engine::Component {
 public:
  ButtonBuy() = default;

  data::CreateItems item;               // the catalogue item; set when the button is made
  engine::GameObject* equip = nullptr;   // worn mark
  engine::GameObject* lockUI = nullptr;  // lock mark
  engine::ui::Image* sprite = nullptr;   // the item's picture

  // Shows the item's picture at its shop size and the marks: the lock while
  // not owned (the worn mark then stays as it was); owned, no lock and the
  // worn mark exactly when it is the kind's selection. Allocates nothing
  // once the picture is known.
  void Active();

 private:
  const engine::Sprite* picture_ = nullptr;  // `item.sprite` resolved
  std::string pictureId_;                     // what picture_ was resolved from
};

}  // namespace menu
