// What grants one kind of rewarded-video gift once the overlay has seen the
// video paid out: the HUD for 1 (continue the run) and 2 (free coins), the
// main menu for 3 (a video coin), the shop or the dressing room for 4 (put on
// the offered colour).
// The scene that builds both registers the giver with its overlay
// (GameMasterUI::SetGiftGiver); a code with no giver grants nothing.
#pragma once

#include "ads/gift_code.h"

namespace hud {

class GiftGiver {
 public:
  virtual ~GiftGiver() = default;
  // Grants the gift `code`, one of the codes this giver was registered for.
  virtual void GiveGift(ads::GiftCode code) = 0;
};

}  // namespace hud
