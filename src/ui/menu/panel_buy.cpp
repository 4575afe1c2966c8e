/*
 * Shows one item with its two prices and carries out the purchase. Open fills the panel through
 * Active, which copies the item to tempItem, and everything after that works from this copy. Both
 * buttons lead to Buy with their own coin kind and price; it checks ownership, then the balance,
 * and charges before BuyCompleted grants the item.
 */
#include "ui/menu/panel_buy.h"

#include <string>

#include "data/game_manager_data.h"
#include "engine/render/sprite.h"
#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "ui/common/gm_animation.h"
#include "ui/menu/shop_messages.h"

namespace menu {

void PanelBuy::Active(const data::CreateItems& item) {
  tempItem = item;
  if (sprite) {
    sprite->sprite = item.sprite.empty() ? nullptr : engine::Sprite::Get(item.sprite);
    engine::ui::RectOf(sprite->Object()).SetSize(item.sizeUIonPanel);
  }
  if (textTitle) textTitle->SetText(item.name);
  // One action per button, however often the panel was opened before.
  for (engine::ui::Button* b : {buyNormal, buyVideo})
    if (b) b->onClick.RemoveAllListeners();
  if (textNormal) textNormal->SetText("");
  if (textVideo) textVideo->SetText("");
  if (buyNormal) buyNormal->onClick.AddListener([this] { BuyNormal(); });
  if (buyVideo) buyVideo->onClick.AddListener([this] { BuyVideo(); });
  if (textNormal) textNormal->SetText(std::to_string(item.price));
  if (textVideo) textVideo->SetText(std::to_string(item.priceVideo));
}

void PanelBuy::BuyNormal() { Buy(data::CoinKind::Coins, tempItem.price); }

void PanelBuy::BuyVideo() { Buy(data::CoinKind::VideoCoins, tempItem.priceVideo); }

void PanelBuy::Buy(data::CoinKind coinKind, int price) {
  data::GameManagerData* store = data::GameManagerData::Instance();
  if (!store) return;
  if (store->GetListItemAva(tempItem.type).Contains(tempItem.id)) {
    // Owned since the panel opened: nothing is charged, nothing more to buy.
    ShopSay(kAlreadyOwned);
    Close();
    return;
  }
  // A balance equal to the price is enough: 500 coins buy an item priced 500, while 499 are
  // refused.
  if (store->GetGold(coinKind) < price) {
    ShopSay(kBuyFailed);
    return;
  }
  // The price and the item are one save.
  data::GameManagerData::Step step(*store);
  // The step opened above lives until Buy returns, so it spans this charge as well as the grant
  // and the WriteData call in BuyCompleted.
  store->SetGold(coinKind, price, false);
  BuyCompleted();
}

void PanelBuy::BuyCompleted() {
  data::GameManagerData* store = data::GameManagerData::Instance();
  ShopSay(kBuySuccess);
  if (store) {
    store->SetListItemAva(tempItem.id, tempItem.type);
    store->WriteData();
  }
  if (refreshGold) refreshGold();
  // Called after the item is on the owned list, so the receiver can already put it on or refresh
  // its marks.
  if (bought) bought(tempItem);
  Close();
}

void PanelBuy::Open(const data::CreateItems& item) {
  open_ = true;
  if (hud::GM_Animation* panels = hud::GM_Animation::Instance())
    panels->OpenPanel(&Object(), true, kOpenTime, false);
  else
    Object().SetActive(true);
  Active(item);
}

void PanelBuy::Close() {
  // Falls as soon as closing starts, so IsOpen is already false while the panel is still
  // shrinking.
  open_ = false;
  if (hud::GM_Animation* panels = hud::GM_Animation::Instance())
    panels->OpenPanel(&Object(), false, kOpenTime, false);
  else
    Object().SetActive(false);
}

}  // namespace menu
