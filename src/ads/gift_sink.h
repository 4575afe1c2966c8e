// The overlay's side of the rewarded-video gift: what the advertising façade
// needs of the overlay that offers gifts (`GameMasterUI`, which keeps the code
// of the gift on offer and grants it) and shows messages to the player.
//
// The overlay implements this interface and registers itself when it becomes
// its scene's instance. The registration answers null once the registering
// object is destroyed, so a façade never reaches the overlay of an unloaded
// scene. While none is registered, the façade logs at info level what it
// would have handed over or shown, and sees no gift on offer.
#pragma once

#include <string>

#include "ads/gift_code.h"
#include "engine/scene/handle.h"

namespace ads {

class GiftSink {
 public:
  virtual ~GiftSink() = default;

  // The gift on offer (`giftRecived`), GiftCode::None when there is none.
  virtual GiftCode GiftRecived() const = 0;
  // Sets the gift on offer; the façade sets GiftCode::None to withdraw an offer.
  virtual void SetGiftRecived(GiftCode code) = 0;
  // Grants the gift on offer, clears the code and saves the profile.
  virtual void AdsGift() = 0;
  // Shows a message to the player.
  virtual void DialogShow(const std::string& text) = 0;

  // Makes `sink` the overlay that gifts go to while `owner` lives (usually
  // the overlay component itself); replaces an earlier registration.
  static void Register(GiftSink& sink, const engine::Tracked& owner);
  // Clears the registration if `sink` holds it.
  static void Unregister(const GiftSink& sink);
  // The registered overlay, or null when none is registered or its owner is gone.
  static GiftSink* Current();
};

}  // namespace ads
