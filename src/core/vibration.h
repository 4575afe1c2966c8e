// The game's vibration: a short pulse on a death and on a coin picked up,
// felt only while the player's setting "vibrate" is 1.
#pragma once

namespace core {

// The pulse of a death: longer and stronger.
void VibrateDeath();
// The pulse of a coin: a brief tick.
void VibrateCoin();

}  // namespace core
