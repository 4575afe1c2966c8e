#include "scenes/menu_shop.h"

namespace scenes {

// The shop's item lists mount here as they are built.
void BuildMenuShop(const ShopMount&) {}

}  // namespace scenes
