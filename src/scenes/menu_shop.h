// Where the shop mounts its contents into the menu: the shop panel's content
// area, empty and the size of the panel, handed to the shop's builder while
// the "Menu" scene is being built.
#pragma once

#include "scenes/shop_lists.h"

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace core {
class PlayItem;
}

namespace menu {
class GMUI_Menu;
}

namespace scenes {

struct ShopMount {
  engine::World& world;
  engine::GameObject& area;       // the shop panel's content area (a UI element, 650 x 670)
  menu::GMUI_Menu& menu;          // the menu controller (balances, messages)
  core::PlayItem& character;      // the menu character's look (on his rig root)
};

// Builds the shop's lists into `mount.area`; answers them, for the menu to
// place the buy panel among its layers.
ShopLists BuildMenuShop(const ShopMount& mount);

}  // namespace scenes
