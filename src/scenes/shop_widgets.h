// The pieces of the wardrobe that the menu's shop and the dressing room lay
// out alike: the item button (a card with the item's picture, its lock and
// worn marks), the colour button (a swatch and its selected ring), the
// invisible surface that lets a list be dragged between its buttons, and the
// buy panel.
#pragma once

#include "engine/math.h"

namespace engine {
class GameObject;
class Template;
class Transform;
class World;
namespace ui {
class Button;
class Image;
}  // namespace ui
}  // namespace engine

namespace menu {
class PanelBuy;
}

namespace scenes {

// The cells of the two buttons, in canvas units.
inline constexpr engine::Vec2 kShopItemCell{162.5f, 176};
inline constexpr engine::Vec2 kShopColorCell{130, 130};

// An invisible image on `o` that catches presses (a drag between buttons).
engine::ui::Image& PressCatcher(engine::GameObject& o);

// An item button: a ButtonBuy whose `sprite` is the picture on a card, its
// `lockUI` the lock (top right) and `equip` the worn mark (bottom right).
const engine::Template& ShopItemButton();
// A colour button: child 0 the swatch image (tinted with the colour), child 1
// the selected ring.
const engine::Template& ShopColorButton();

// The buy panel, hidden, at the front of `canvas`: its title, the item's
// picture, a button per price ("BuyCoins", "BuyVideo") and the close button
// "ClosePanelBuy", answered in `close`.
menu::PanelBuy& BuildBuyPanel(engine::World& w, engine::Transform& canvas, engine::ui::Button*& close);

}  // namespace scenes
