#include "scenes/menu_shop.h"

#include "scenes/shop_lists.h"
#include "ui/menu/gmui_menu.h"
#include "ui/menu/panel_buy.h"

namespace scenes {

ShopLists BuildMenuShop(const ShopMount& mount) {
  ShopLists lists = BuildShopLists(mount.world, mount.area, &mount.character);
  // A buy shows the new balances in the menu's counters.
  menu::GMUI_Menu* gmui = &mount.menu;
  lists.panelBuy.refreshGold = [gmui] { gmui->RefeshGold(); };
  return lists;
}

}  // namespace scenes
