// The shop's words to the player, and the one way they are said: the
// overlay's message dialog of the scene (through the data layer's player
// messages), or only the log when the scene has none.
#pragma once

#include <string_view>

namespace menu {

inline constexpr std::string_view kNotSell = "This item not sell";
inline constexpr std::string_view kSkinNotForSell = "This item not for sell";
inline constexpr std::string_view kUpgradeBody = "Please upgrade your body to unlock it";
inline constexpr std::string_view kBuyFailed = "Buy Failed";
inline constexpr std::string_view kBuySuccess = "Buy Success";
inline constexpr std::string_view kAlreadyOwned = "The item already have.";
// On the tattoos' cover, and the answer to a tap on a tattoo while they are covered.
inline constexpr std::string_view kTattoosLocked = "Own a second skin to unlock the tattoos";

// Shows `text` in the overlay's dialog.
void ShopSay(std::string_view text);

}  // namespace menu
