// The gifts a rewarded video can pay, as the code the overlay keeps on offer
// (`giftRecived`) and hands to the giver of that gift: the values are the
// stored codes, 0 meaning no gift on offer.
#pragma once

namespace ads {

enum class GiftCode : int {
  None = 0,
  Continue = 1,   // the run goes on after a death (the HUD)
  FreeCoins = 2,  // the free coins of a game over (the HUD)
  VideoCoin = 3,  // one video coin (the main menu)
  Colour = 4,     // put on the colour on offer (the shop)
};

}  // namespace ads
