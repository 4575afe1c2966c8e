// The dressing room ("Menu_Characters"): the boxer on show in his look and a
// page of buttons per kind (hats, gloves, skins, colours, tattoos) under a
// tab each, what the player owns first and the rest after it, locked. The
// rules are the shop's (wardrobe_rules.h), so the two always agree:
// - a tap on an owned item puts it on at once (stored and saved);
// - a tap on an item not owned tries it on: the boxer wears it, marked as a
//   try-on, while the profile keeps the stored look; the look card shows its
//   price with a BUY button into the shop's buy panel, or how it is earned;
//   a buy from here also puts it on;
// - a tap on a colour tries it on and offers the rewarded video (gift code 4)
//   that puts it on when it pays out;
// - a tap the rules refuse (a tattoo while the tattoos are covered) is
//   answered with the shop's message and tries nothing on.
// One try-on at a time: the next tap replaces or ends it. Leaving takes it
// off. Back (the BACK button, Escape, the phone's Back key) first shuts an
// open buy panel, otherwise returns to the menu.
//
// Every button is made on the first frame from the catalogue; the order of a
// page changes only after a buy. Buttons are named as in the shop ("Hat 3",
// "Color 10"), tabs "Tab" + the kind ("TabHat").
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "data/create_items.h"
#include "engine/math.h"
#include "engine/scene/component.h"
#include "ui/common/gift_giver.h"

namespace engine {
class GameObject;
class Template;
namespace ui {
class Button;
class Image;
class Label;
class ScrollView;
}  // namespace ui
}  // namespace engine

namespace core {
class PlayItem;
}

namespace menu {

class PanelBuy;

// One kind's tab and page.
struct WardrobePage {
  std::string kind;                         // "Hat", "Gloves", "Skin", "Color", "Tatoo"
  std::string title;                        // the look card's title for the kind ("Hats")
  engine::ui::Button* tab = nullptr;        // opens the page; its image is tinted open or idle
  engine::GameObject* page = nullptr;       // shown while the tab is open
  engine::ui::ScrollView* scroll = nullptr;  // the page's scroll area
  engine::GameObject* grid = nullptr;       // the buttons, under the scroll area's content (a UIGridAutoFit)
};

// The look card: what the open page's item is and what it takes.
struct LookCard {
  engine::ui::Label* name = nullptr;      // the item's name, or the page's title
  engine::ui::Label* state = nullptr;     // worn, how it is earned, why not
  engine::GameObject* prices = nullptr;   // shown for an item for sale, in place of `state`
  engine::ui::Label* price = nullptr;     // coins
  engine::ui::Label* priceVideo = nullptr;  // video coins
  engine::ui::Button* buy = nullptr;      // opens the buy panel for the item tried on
  engine::ui::Button* watch = nullptr;    // offers the video for the colour tried on
};

class DressingRoom : public engine::Component, public hud::GiftGiver {
 public:
  // Tab order: hats, gloves, skins, colours, tattoos.
  static constexpr std::size_t kPages = 5;
  enum Page : std::size_t { kHats, kGloves, kSkins, kColours, kTattoos };

  std::array<WardrobePage, kPages> pages;
  const engine::Template* templateUI = nullptr;       // an item button with a ButtonBuy
  const engine::Template* templateUIColor = nullptr;  // a colour button: child 0 swatch, child 1 mark
  core::PlayItem* character = nullptr;                // the boxer on show
  PanelBuy* panelBuy = nullptr;
  engine::ui::Button* btnClosePanelBuy = nullptr;
  engine::ui::Button* btnBack = nullptr;
  LookCard card;
  engine::GameObject* tryOnTag = nullptr;   // over the boxer while a try-on runs
  engine::ui::Label* tryOnName = nullptr;   // on the tag: what he tries on
  engine::GameObject* tryOnMark = nullptr;  // laid over the button of the item tried on
  engine::ui::Label* textGold = nullptr;    // the balances
  engine::ui::Label* textVideo = nullptr;
  engine::Color tabOpen{1, 1, 1, 1};
  engine::Color tabIdle{1, 1, 1, 1};

  // Opens page `index` (a Page).
  void OpenPage(std::size_t index);
  // A tap on an item's button, by the wardrobe's rules.
  void TapItem(const data::CreateItems& item);
  // A tap on colour `index`: tried on (or, the stored one, nothing to try).
  void TapColor(int index);
  // Back: shuts the buy panel when it is open, else leaves for the menu.
  void BackPressed();
  // Gift code 4 paid out: the colour offered goes on.
  void GiveGift(ads::GiftCode code) override;

  // The page open now.
  std::size_t OpenPageIndex() const { return open_; }
  // Whether a try-on runs, and of what: kind and id (a colour's index).
  bool TryingOn() const { return !tryKind_.empty(); }
  std::string_view TryOnKind() const { return tryKind_; }
  int TryOnId() const { return tryId_; }

 protected:
  void FirstFrame() override;

 private:
  void BuildPage(WardrobePage& page);
  void Arrange(WardrobePage& page);
  void RefreshMarks(WardrobePage& page);
  void TryOn(std::string_view kind, int id, const std::string& name);
  void EndTryOn();
  void Bought(const data::CreateItems& item);
  void Leave();
  void ShowCard();
  void RefreshBalances();
  WardrobePage* PageOf(std::string_view kind);
  const data::CreateItems* ItemOf(std::string_view kind, int id) const;

  std::size_t open_ = kHats;
  std::string tryKind_;  // empty: no try-on
  int tryId_ = 0;
  int pendingColor_ = 0;  // the colour whose video was offered last
};

}  // namespace menu
