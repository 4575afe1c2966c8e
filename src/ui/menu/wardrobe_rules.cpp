#include "ui/menu/wardrobe_rules.h"

#include "data/game_manager_data.h"
#include "ui/common/game_master_ui.h"
#include "ui/menu/shop_messages.h"
#include "ui/menu/ui_daily_reward.h"

namespace menu {
namespace {

constexpr std::string_view kSkin = "Skin";
constexpr std::string_view kTattoo = "Tatoo";
// Skins up to this id come from the "Body" track, one per level.
constexpr int kLastBodySkin = 3;

bool DailyPrize(const data::CreateItems& item) {
  return (item.type == kSkin && item.id == UIDailyReward::kItemSkin) ||
         (item.type == "Hat" && item.id == UIDailyReward::kItemHat);
}

}  // namespace

bool TattoosLocked(const data::GameManagerData& store) { return store.GetListItemAva(kSkin).Count() < 2; }

ItemTap JudgeTap(const data::GameManagerData& store, const data::CreateItems& item, std::string_view type) {
  if (type == kTattoo && TattoosLocked(store)) return {TapVerdict::Refuse, kTattoosLocked};
  if (store.GetListItemAva(type).Contains(item.id)) return {TapVerdict::Wear, {}};
  if (type == kSkin) return {TapVerdict::Earn, item.id > kLastBodySkin ? kSkinNotForSell : kUpgradeBody};
  if (item.priceVideo == data::kNotForSale) return {TapVerdict::Earn, kNotSell};
  return {TapVerdict::Buy, {}};
}

std::string HowEarned(const data::CreateItems& item) {
  if (DailyPrize(item)) return "The prize of day 8 of the daily reward";
  if (item.type == kSkin && item.id <= kLastBodySkin)
    return "Unlocked by the BODY upgrade, level " + std::to_string(item.id);
  return "Not for sale";
}

void WearItem(data::GameManagerData& store, const data::CreateItems& item, std::string_view type) {
  store.SetItemSelect(item.id, type);
}

void OfferColor(int index, int& pending) {
  if (hud::GameMasterUI* overlay = hud::GameMasterUI::Instance()) overlay->BottomShow(kColorGift);
  pending = index;
}

int PutOnColor(data::GameManagerData& store, int pending) {
  // The colour already stored, and within range, is not written again: the
  // shop puts the worn colour on each time it is built, and that is no
  // player action. A stored colour out of range is put right and saved.
  const bool stored = store.playInfo.MyData.selectColor == pending && store.GetItemSelect("Color") == pending;
  if (!stored) store.SetItemSelect(pending, "Color");
  return store.GetItemSelect("Color");
}

}  // namespace menu
