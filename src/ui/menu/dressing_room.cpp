/*
 * Runs the shop screen where items and colours are tried on, bought and worn. Each page fills its
 * grid with buttons from the catalogue, and a tap is judged against the profile: it wears the
 * item, previews it on the character or is refused with a message. A preview lives only in
 * tryKind_ and tryId_, while wearing, buying and the video gift change the profile. Handlers alter
 * that state first and then call ShowCard, which rebuilds the card from it, so a new path that
 * skips this call leaves the card stale.
 */
#include "ui/menu/dressing_room.h"

#include <algorithm>
#include <span>
#include <vector>

#include "core/boxer/look_lists.h"
#include "core/boxer/play_item.h"
#include "core/gm_scene.h"
#include "data/game_manager_data.h"
#include "engine/scene/game_object.h"
#include "engine/scene/template.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_view.h"
#include "ui/common/game_master_ui.h"
#include "ui/menu/button_buy.h"
#include "ui/menu/panel_buy.h"
#include "ui/menu/shop_messages.h"
#include "ui/menu/ui_grid_auto_fit.h"
#include "ui/menu/wardrobe_rules.h"

namespace menu {
namespace {

// Kind names are compared as plain text across pages, catalogue lists, selections and button
// names, so the spelling has to match everywhere.
constexpr std::string_view kColor = "Color";
constexpr std::string_view kTattoo = "Tatoo";
constexpr std::string_view kTattooNeedsSkin = "Tattoos show on every skin but the first";
// Room under the last row of a page, canvas units.
constexpr float kPageBottom = 16;

void Show(engine::GameObject* o, bool shown) {
  if (o) o->SetActive(shown);
}

void Show(engine::ui::Button* b, bool shown) {
  if (b) b->Object().SetActive(shown);
}

void Say(engine::ui::Label* label, std::string_view text) {
  if (label) label->SetText(text);
}

// Indices count from 0 and names from 1: index 0 reads "Colour 1".
std::string ColourName(int index) { return "Colour " + std::to_string(index + 1); }

// The catalogue list of an item kind; empty for colours and unknown kinds.
std::span<const data::CreateItems> ListOf(const data::GameManagerData& store, std::string_view kind) {
  if (kind == "Hat") return store.listItem;
  if (kind == "Gloves") return store.listGloves;
  if (kind == "Skin") return store.listSkinShop;
  if (kind == kTattoo) return store.listTatoo;
  return {};
}

}  // namespace

// Pages are built before OpenPage at the end, which shows the first one and fills the card. The
// try-on tag and mark start hidden because nothing is being tried on yet.
void DressingRoom::FirstFrame() {
  if (hud::GameMasterUI* overlay = hud::GameMasterUI::Instance()) overlay->SetGiftGiver(kColorGift, *this, *this);
  for (std::size_t i = 0; i < pages.size(); ++i) {
    if (pages[i].tab) pages[i].tab->onClick.AddListener([this, i] { OpenPage(i); });
    BuildPage(pages[i]);
  }
  if (panelBuy) {
    panelBuy->bought = [this](const data::CreateItems& item) { Bought(item); };
    panelBuy->refreshGold = [this] { RefreshBalances(); };
  }
  if (btnClosePanelBuy)
    btnClosePanelBuy->onClick.AddListener([this] {
      if (panelBuy) panelBuy->Close();
    });
  if (btnBack) btnBack->onClick.AddListener([this] { BackPressed(); });
  if (card.buy)
    card.buy->onClick.AddListener([this] {
      const data::CreateItems* item = TryingOn() ? ItemOf(tryKind_, tryId_) : nullptr;
      const data::GameManagerData* store = data::GameManagerData::Instance();
      // Only what the rules put up for sale reaches the panel.
      if (item && store && panelBuy && JudgeTap(*store, *item, item->type).verdict == TapVerdict::Buy)
        panelBuy->Open(*item);
    });
  if (card.watch)
    card.watch->onClick.AddListener([this] {
      // The reward comes back later through GiveGift, which reads pendingColor_ and not tryId_;
      // tapping another swatch in between changes only tryId_.
      if (tryKind_ == kColor) OfferColor(tryId_, pendingColor_);
    });
  Show(tryOnTag, false);
  Show(tryOnMark, false);
  RefreshBalances();
  OpenPage(kHats);
}

// Makes one button per catalogue entry, sorts and marks them, then sizes the scroll content. The
// names given here, such as "Hat 3" or "Color 2", are what TryOn searches for to place its mark.
void DressingRoom::BuildPage(WardrobePage& page) {
  const data::GameManagerData* store = data::GameManagerData::Instance();
  if (!store || !page.grid) return;
  engine::World& world = GetWorld();
  if (page.kind == kColor) {
    if (!templateUIColor) return;
    for (const data::CreateColor& colour : store->listColor) {
      engine::GameObject& button = world.Instantiate(*templateUIColor, &page.grid->GetTransform());
      button.SetName("Color " + std::to_string(colour.index));
      const auto& children = button.GetTransform().Children();
      // The template's child order matters: the first child is the swatch painted here, the second
      // the selection mark that RefreshMarks switches.
      if (!children.empty())
        if (auto* swatch = children[0]->Object().GetComponent<engine::ui::Image>()) swatch->color = colour.myColor;
      const int index = colour.index;
      if (auto* click = button.GetComponent<engine::ui::Button>()) click->onClick.AddListener([this, index] {
          TapColor(index);
        });
    }
  } else {
    if (!templateUI) return;
    for (const data::CreateItems& item : ListOf(*store, page.kind)) {
      engine::GameObject& button = world.Instantiate(*templateUI, &page.grid->GetTransform());
      button.SetName(item.type + " " + std::to_string(item.id));
      auto* buy = button.GetComponent<ButtonBuy>();
      if (!buy) continue;
      buy->item = item;
      // The handler points at the button's own copy of the item, so the pointer holds as long as
      // that ButtonBuy does and does not depend on the catalogue list.
      const data::CreateItems* own = &buy->item;
      if (auto* click = button.GetComponent<engine::ui::Button>())
        click->onClick.AddListener([this, own] { TapItem(*own); });
    }
    Arrange(page);
  }
  RefreshMarks(page);
  // The content is as tall as the grid as drawn (it is scaled to the width).
  if (auto* fit = page.grid->GetComponent<UIGridAutoFit>()) {
    fit->Active();
    engine::Transform* content = page.grid->GetTransform().Parent();
    if (content) {
      auto& rect = engine::ui::RectOf(content->Object());
      // The width is kept. A totalSize of 1200 drawn at a y scale of 0.5 gives a height of 1200 ×
      // 0.5 + 16 = 616.
      rect.SetSize({rect.Size().x, fit->totalSize * page.grid->GetTransform().LocalScale().y + kPageBottom});
    }
  }
}

// Moves owned items ahead of locked ones and keeps the present order within each group. With 0 and
// 3 owned out of 0 to 4 the order becomes 0, 3, 1, 2, 4; buying 2 then gives 0, 3, 2, 1, 4.
// Colours are left out because RefreshMarks finds them by position.
void DressingRoom::Arrange(WardrobePage& page) {
  const data::GameManagerData* store = data::GameManagerData::Instance();
  if (!store || !page.grid || page.kind == kColor) return;
  // Both groups are collected before anything moves, since SetSiblingIndex reorders the very list
  // being walked.
  std::vector<engine::Transform*> owned, locked;
  for (engine::Transform* child : page.grid->GetTransform().Children()) {
    const auto* buy = child->Object().GetComponent<ButtonBuy>();
    const bool has = buy && store->GetListItemAva(buy->item.type).Contains(buy->item.id);
    (has ? owned : locked).push_back(child);
  }
  std::size_t at = 0;
  for (auto* group : {&owned, &locked})
    for (engine::Transform* child : *group) child->SetSiblingIndex(at++);
}

void DressingRoom::RefreshMarks(WardrobePage& page) {
  const data::GameManagerData* store = data::GameManagerData::Instance();
  if (!store || !page.grid) return;
  if (page.kind == kColor) {
    const int selected = store->GetItemSelect("Color");
    int i = 0;
    for (engine::Transform* child : page.grid->GetTransform().Children()) {
      const auto& parts = child->Children();
      // Compares the swatch's position with the selected index, so listColor must be ordered by
      // index from 0 and the swatches must stay in that order.
      if (parts.size() > 1) parts[1]->Object().SetActive(i == selected);
      ++i;
    }
    return;
  }
  for (engine::Transform* child : page.grid->GetTransform().Children())
    if (auto* buy = child->Object().GetComponent<ButtonBuy>()) buy->Active();
}

// Switching pages does not end a try-on: the character keeps the previewed look, while the card
// describes the opened page and returns to the tried item when its page is opened again.
void DressingRoom::OpenPage(std::size_t index) {
  if (index >= pages.size()) return;
  open_ = index;
  for (std::size_t i = 0; i < pages.size(); ++i) {
    Show(pages[i].page, i == index);
    if (pages[i].tab)
      if (auto* image = pages[i].tab->Object().GetComponent<engine::ui::Image>())
        image->color = i == index ? tabOpen : tabIdle;
  }
  ShowCard();
}

void DressingRoom::TapItem(const data::CreateItems& item) {
  data::GameManagerData* store = data::GameManagerData::Instance();
  if (!store) return;
  const ItemTap tap = JudgeTap(*store, item, item.type);
  switch (tap.verdict) {
    case TapVerdict::Wear:
      // The profile changes before EndTryOn has the character dress again, so he comes out in the
      // new item and not the old one.
      WearItem(*store, item, item.type);
      EndTryOn();
      if (WardrobePage* page = PageOf(item.type)) RefreshMarks(*page);
      break;
    case TapVerdict::Buy:
    case TapVerdict::Earn:
      TryOn(item.type, item.id, item.name);
      break;
    case TapVerdict::Refuse:
      ShopSay(tap.message);
      // A refused tap skips ShowCard: a try-on already under way and its card stay as they were.
      return;
  }
  ShowCard();
}

// Only previews: the store is const here, and a colour is put on nowhere but in GiveGift.
void DressingRoom::TapColor(int index) {
  const data::GameManagerData* store = data::GameManagerData::Instance();
  if (!store) return;
  if (index == store->GetItemSelect("Color"))
    EndTryOn();  // his own colour: nothing to try on
  else
    TryOn(kColor, index, ColourName(index));
  ShowCard();
}

void DressingRoom::TryOn(std::string_view kind, int id, const std::string& name) {
  const data::GameManagerData* store = data::GameManagerData::Instance();
  if (!store) return;
  tryKind_ = kind;
  tryId_ = id;
  // Each preview starts from the stored look and replaces one part, so trying gloves after a hat
  // shows the gloves with the hat he really wears.
  core::LookChoice look = core::StoredLook(*store);
  if (kind == "Hat") look.hat = id;
  else if (kind == "Gloves") look.gloves = id;
  else if (kind == "Skin") look.skin = id;
  else if (kind == kTattoo) look.tattoo = id;
  else if (kind == kColor) look.color = id;
  if (character) character->Wear(look, core::LookLists::Of(*store));
  Show(tryOnTag, true);
  Say(tryOnName, name);
  // The mark goes over the button of what he tries on.
  WardrobePage* page = PageOf(kind);
  if (!tryOnMark || !page || !page->grid) return;
  const std::string button = std::string(kind) + " " + std::to_string(id);
  for (engine::Transform* child : page->grid->GetTransform().Children()) {
    if (child->Object().Name() != button) continue;
    tryOnMark->GetTransform().SetParent(child, false);
    // Being last also keeps the button's own children at their indices, which RefreshMarks relies
    // on for the colour swatches.
    tryOnMark->GetTransform().SetAsLastSibling();
    // Square, just inside the button's cell (an item's card, a colour's ring).
    const engine::Vec2 cell = engine::ui::RectOf(child->Object()).Size();
    // Leaves 6 units on each side along the shorter edge: a 200 × 260 cell gets a mark of 188 ×
    // 188.
    const float side = std::min(cell.x, cell.y) - 12;
    engine::ui::RectOf(*tryOnMark).Place({0.5f, 0.5f}, {0, 0}, {side, side});
    tryOnMark->SetActive(true);
  }
}

// Drops the preview without touching the profile. The mark is only hidden and remains a child of
// the last button tried until TryOn moves it. The card is not redrawn here; callers that stay on
// the screen do that themselves.
void DressingRoom::EndTryOn() {
  tryKind_.clear();
  tryId_ = 0;
  if (character) character->Active();
  Show(tryOnTag, false);
  Show(tryOnMark, false);
}

void DressingRoom::Bought(const data::CreateItems& item) {
  data::GameManagerData* store = data::GameManagerData::Instance();
  if (!store) return;
  // Bought here, it goes on at once.
  WearItem(*store, item, item.type);
  EndTryOn();
  if (WardrobePage* page = PageOf(item.type)) {
    // Arrange asks the store what is owned, so the purchase must be recorded before this callback
    // runs for the button to move up among the owned ones.
    Arrange(*page);
    RefreshMarks(*page);
  }
  ShowCard();
}

// Acts only on the colour gift registered in FirstFrame; other codes change nothing.
void DressingRoom::GiveGift(ads::GiftCode code) {
  data::GameManagerData* store = data::GameManagerData::Instance();
  if (code != kColorGift || !store) return;
  PutOnColor(*store, pendingColor_);
  EndTryOn();
  RefreshMarks(pages[kColours]);
  ShowCard();
}

// With the buy panel open, the first press closes just the panel and the next one leaves the room.
void DressingRoom::BackPressed() {
  if (panelBuy && panelBuy->IsOpen()) {
    panelBuy->Close();
    return;
  }
  Leave();
}

void DressingRoom::Leave() {
  EndTryOn();  // nothing tried on is kept
  if (core::GM_Scene* scenes = core::GM_Scene::Instance()) scenes->menuScene();
}

// Resets the card to its plain form, then fills it for one of three cases in order: the item being
// tried on from this page, a page-wide notice for colours or locked tattoos, or what is worn now.
void DressingRoom::ShowCard() {
  const data::GameManagerData* store = data::GameManagerData::Instance();
  if (!store) return;
  const WardrobePage& page = pages[open_];
  Show(card.buy, false);
  Show(card.watch, false);
  Show(card.prices, false);
  if (card.state) card.state->Object().SetActive(true);
  // Skin 0 shows no tattoos, so on that skin the tattoo page explains this where it would
  // otherwise say how to earn one or that it is worn.
  const bool tattooHidden = page.kind == kTattoo && store->GetItemSelect("Skin") == 0;
  if (tryKind_ == page.kind) {
    if (page.kind == kColor) {
      Say(card.name, ColourName(tryId_));
      Say(card.state, "Watch a video to put this colour on");
      Show(card.watch, true);
      return;
    }
    const data::CreateItems* item = ItemOf(tryKind_, tryId_);
    if (!item) return;
    Say(card.name, item->name);
    // Judged anew at every redraw, so the price row and buy button follow the profile as it is
    // now, not as it was when the item was tapped.
    const ItemTap tap = JudgeTap(*store, *item, item->type);
    if (tap.verdict == TapVerdict::Buy) {
      if (card.state) card.state->Object().SetActive(false);
      Show(card.prices, true);
      Say(card.price, std::to_string(item->price));
      Say(card.priceVideo, std::to_string(item->priceVideo));
      Show(card.buy, true);
    } else {
      // Kept in a named string because the view passed to Say must not outlive its text.
      const std::string earned = HowEarned(*item);
      Say(card.state, tattooHidden ? kTattooNeedsSkin : std::string_view(earned));
    }
    return;
  }
  if (page.kind == kColor) {
    Say(card.name, page.title);
    Say(card.state, "A video for each change");
    return;
  }
  if (page.kind == kTattoo && TattoosLocked(*store)) {
    Say(card.name, page.title);
    Say(card.state, kTattoosLocked);
    return;
  }
  const int worn = store->GetItemSelect(page.kind);
  const data::CreateItems* item = ItemOf(page.kind, worn);
  // Falls back to the page title when the selected id is not in the catalogue list.
  Say(card.name, item ? std::string_view(item->name) : std::string_view(page.title));
  // Tattoo 0 is exempt from the skin notice and reads "Worn" even on the first skin.
  Say(card.state, tattooHidden && worn != 0 ? kTattooNeedsSkin : std::string_view("Worn"));
}

// Runs on the first frame and again whenever the buy panel calls refreshGold; the labels do not
// follow the balances by themselves.
void DressingRoom::RefreshBalances() {
  const data::GameManagerData* store = data::GameManagerData::Instance();
  if (!store) return;
  Say(textGold, std::to_string(store->GetGold(data::CoinKind::Coins)));
  Say(textVideo, std::to_string(store->GetGold(data::CoinKind::VideoCoins)));
}

WardrobePage* DressingRoom::PageOf(std::string_view kind) {
  for (WardrobePage& page : pages)
    if (page.kind == kind) return &page;
  return nullptr;
}

// Gives null for colours too, since ListOf has no list for them; this keeps a tried colour from
// reaching the buy panel. The result points into the store's catalogue and is not a copy.
const data::CreateItems* DressingRoom::ItemOf(std::string_view kind, int id) const {
  const data::GameManagerData* store = data::GameManagerData::Instance();
  if (!store) return nullptr;
  for (const data::CreateItems& item : ListOf(*store, kind))
    if (item.id == id) return &item;
  return nullptr;
}

}  // namespace menu
