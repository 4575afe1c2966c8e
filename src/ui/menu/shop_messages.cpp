/*
 * Passes the shop's text to the player messages as a string of its own.
 */
#include "ui/menu/shop_messages.h"

#include <string>

#include "data/player_messages.h"

namespace menu {

void ShopSay(std::string_view text) { data::PlayerMessages::Show(std::string(text)); }

}  // namespace menu
