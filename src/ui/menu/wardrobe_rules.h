// The rules of choosing a look, shared by the menu's shop and the dressing
// room so the two always agree: what a tap on an item leads to, when the
// tattoos are open, how an item that is not sold is earned, and how a colour
// is changed (only through a watched video, gift code 4).
//
// A tap on a hat, gloves, tattoo or skin:
// - the tattoos are refused with kTattoosLocked while fewer than two skins
//   are owned (the only skin then is the first one, which shows no tattoo);
// - an owned item is worn (the kind's selection, saved);
// - a skin not owned is earned, never bought: kUpgradeBody for skins 0 to 3
//   (the "Body" track's level n gives skin n), kSkinNotForSell above;
// - another item not owned is for sale unless its video price is 9999
//   (kNotSell).
#pragma once

#include <string>
#include <string_view>

#include "ads/gift_code.h"
#include "data/create_items.h"

namespace data {
class GameManagerData;
}

namespace menu {

// What a tap on an item leads to.
enum class TapVerdict {
  Wear,    // owned: it goes on
  Buy,     // for sale: the buy panel
  Earn,    // not sold: got another way (a "Body" upgrade, the daily reward); `message` says so
  Refuse,  // cannot be chosen now; `message` says why
};

struct ItemTap {
  TapVerdict verdict = TapVerdict::Refuse;
  std::string_view message;  // for Earn and Refuse: the shop's words
};

// The gift code whose payout puts on the offered colour.
inline constexpr ads::GiftCode kColorGift = ads::GiftCode::Colour;

// True while fewer than two skins are owned: the tattoos are covered.
bool TattoosLocked(const data::GameManagerData& store);
// What a tap on `item` (of kind `type`: "Hat", "Gloves", "Tatoo", "Skin") leads to.
ItemTap JudgeTap(const data::GameManagerData& store, const data::CreateItems& item, std::string_view type);
// For an item whose verdict is Earn: how the player gets it, in a line.
std::string HowEarned(const data::CreateItems& item);
// Puts on an owned item: it becomes the selection of kind `type` (saved).
void WearItem(data::GameManagerData& store, const data::CreateItems& item, std::string_view type);
// Offers the rewarded video that puts on colour `index` and notes it in
// `pending`; the overlay refuses the offer silently while it is busy.
void OfferColor(int index, int& pending);
// The video paid out, or the shop is built: stores `pending` as the colour
// (clamped and saved) unless that colour is stored already; answers the
// stored colour.
int PutOnColor(data::GameManagerData& store, int pending);

}  // namespace menu
