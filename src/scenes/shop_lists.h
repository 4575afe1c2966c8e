// The designer's layout of the menu's shop: a scroll area over the shop
// panel's content area holding the five sections (hats, gloves, colours,
// skins, tattoos — each a heading over a grid of buttons), the two button
// templates, the tattoo section's cover, and the buy panel, which pops over
// the whole menu. The sections' buttons themselves are made by the shop
// (ItemSelectManager) on its first frame, from the catalogue.
#pragma once

namespace engine {
class GameObject;
class World;
namespace ui {
class ScrollView;
}
}  // namespace engine

namespace core {
class PlayItem;
}

namespace menu {
class ItemSelectManager;
class PanelBuy;
}  // namespace menu

namespace scenes {

struct ShopLists {
  menu::ItemSelectManager& shop;
  engine::ui::ScrollView& scroll;
  menu::PanelBuy& panelBuy;
};

// Builds the shop into `area` (an interface element inside a canvas; the
// scroll area fills it) and the buy panel at the front of that canvas; the
// shop itself sits on a root object "ItemSelectManager", awake however the
// area is shown. `character` is the boxer the shop dresses.
ShopLists BuildShopLists(engine::World& world, engine::GameObject& area, core::PlayItem* character);

}  // namespace scenes
