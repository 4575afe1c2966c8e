// The buy panel the shop opens over itself (a sub panel: it does not blur the
// screen) for a hat, a pair of gloves or a tattoo the player does not own
// and that is for sale: the item's picture, name and its two prices, with a
// button to pay each way, coins (`price`) or video coins (`priceVideo`).
//
// A buy is checked before anything is charged: an item already owned by the
// time the buy completes (a second press while the panel closes, or the same
// item reached another way) is answered "The item already have." and costs
// nothing; a balance below the price is answered "Buy Failed" and the panel
// stays open. A buy that goes through spends the price, adds the item to the
// owned list of its kind (not put on), saves, shows the new balances
// (refreshGold), tells the scene what was bought (bought: the shop refreshes
// the marks of the item's section, the dressing room puts it on) and closes
// the panel.
//
// Every opening (Active) binds each of the two buttons to exactly one action,
// so a panel opened many times buys once per press, and only the item it
// shows.
#pragma once

#include <functional>

#include "data/coin_kind.h"
#include "data/create_items.h"
#include "engine/scene/component.h"

namespace engine::ui {
class Button;
class Image;
class Label;
}  // namespace engine::ui

namespace menu {

class PanelBuy : public engine::Component {
 public:
  PanelBuy() = default;

  engine::ui::Image* sprite = nullptr;       // the item's picture
  engine::ui::Button* buyNormal = nullptr;   // pay with coins
  engine::ui::Button* buyVideo = nullptr;    // pay with video coins
  engine::ui::Label* textTitle = nullptr;    // the item's name
  engine::ui::Label* textNormal = nullptr;   // the coin price
  engine::ui::Label* textVideo = nullptr;    // the video-coin price
  data::CreateItems tempItem;                // the item shown; set by Active
  // Shows the new balances after a buy; the menu wires its balance labels here.
  std::function<void()> refreshGold;
  // Told of every buy that went through, before the panel closes.
  std::function<void(const data::CreateItems&)> bought;

  // Time the panel takes to open and to close, seconds.
  static constexpr float kOpenTime = 0.3f;

  // Fills the panel for `item` and binds the two buttons.
  void Active(const data::CreateItems& item);
  // Pops the panel open (a sub panel: no blur) and fills it for `item`.
  void Open(const data::CreateItems& item);
  // Shrinks the panel shut.
  void Close();
  // Between an Open and the next Close (a buy closes it too).
  bool IsOpen() const { return open_; }

 private:
  void BuyNormal();
  void BuyVideo();
  // Pays `price` from the counter of `coinKind` (coins or video coins) and grants
  // the item, after the ownership and balance checks.
  void Buy(data::CoinKind coinKind, int price);
  void BuyCompleted();

  bool open_ = false;
};

}  // namespace menu
