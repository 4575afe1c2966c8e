/*
 * Builds the shop's sections from the catalogue one below the other, then answers taps on their
 * buttons. Init empties each grid, fills it and advances currentY, so the order of its Create
 * calls is the order on screen. Item taps reach Equip, which follows the verdict of JudgeTap and
 * either dresses the character, opens the buy panel or shows a message. Colour taps only make an
 * offer: the colour goes on later, when GiveGift calls EquipColor, which reads the choice from
 * tempColor.
 */
#include "ui/menu/item_select_manager.h"

#include <string>

#include "core/boxer/play_item.h"
#include "data/game_manager_data.h"
#include "engine/scene/game_object.h"
#include "engine/scene/template.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "ui/common/game_master_ui.h"
#include "ui/menu/button_buy.h"
#include "ui/menu/panel_buy.h"
#include "ui/menu/shop_messages.h"
#include "ui/menu/ui_grid_auto_fit.h"
#include "ui/menu/wardrobe_rules.h"

namespace menu {
namespace {

// The gap below every section but the skins'.
constexpr float kSectionGap = 100;

// Gives null for a null parent or an index past the last child, so callers can chain lookups and
// check only the final result.
engine::GameObject* ChildOf(engine::GameObject* parent, std::size_t index) {
  if (!parent) return nullptr;
  const auto& children = parent->GetTransform().Children();
  return index < children.size() ? &children[index]->Object() : nullptr;
}

// Places a section's panel (the grid's parent) at −y from the content's top.
void PlaceSection(engine::GameObject* grid, float y) {
  engine::Transform* section = grid ? grid->GetTransform().Parent() : nullptr;
  if (!section) return;
  auto& rect = engine::ui::RectOf(section->Object());
  rect.SetAnchoredPosition({rect.AnchoredPosition().x, -y});
}

// Call this after the buttons have been added, because totalSize is read right after the fitter
// runs. A missing grid or fitter counts as height 0, so the section then adds only its gap.
float FitGrid(engine::GameObject* grid) {
  auto* fit = grid ? grid->GetComponent<UIGridAutoFit>() : nullptr;
  if (!fit) return 0;
  fit->Active();
  return fit->totalSize;
}

}  // namespace

void SetHeight(engine::GameObject* panel, float height) {
  if (!panel) return;
  auto& rect = engine::ui::RectOf(*panel);
  rect.SetSize({rect.Size().x, height});
}

void ItemSelectManager::Wake() { RegisterInstance(engine::DuplicatePolicy::Replace); }

void ItemSelectManager::FirstFrame() {
  // Gift code 4 pays out through the shop while it lives.
  if (hud::GameMasterUI* overlay = hud::GameMasterUI::Instance()) overlay->SetGiftGiver(kColorGift, *this, *this);
  Init();
  if (btnClosePanelBuy) btnClosePanelBuy->onClick.AddListener([this] { ClosePanelBuy(); });
}

engine::GameObject* ItemSelectManager::TatooGrid() const { return ChildOf(tatooContainer, 1); }

// Meant to run once: currentY is not reset here, so a second call would place its sections below
// the first set. Without a store it returns before anything is destroyed.
void ItemSelectManager::Init() {
  const data::GameManagerData* store = data::GameManagerData::Instance();
  if (!store) return;
  for (engine::GameObject* grid : {hatContainer, glovesContainer, colorContainer, skinContainer, TatooGrid()})
    DestroyChild(grid);
  CreateButton(store->listItem, hatContainer);
  CreateButton(store->listGloves, glovesContainer);
  // Must come before CreateButtonColor, which ends in EquipColor and stores whatever tempColor
  // holds. Without this line the building of the shop would overwrite the player's colour with the
  // field's starting value.
  tempColor = store->GetItemSelect("Color");
  CreateButtonColor(store->listColor, colorContainer);
  CreateButtonSkin(store->listSkinShop, skinContainer);
  CreateButton(store->listTatoo, TatooGrid());
  // Comes after the tattoo buttons are made, since that call runs the fitter whose totalSize is
  // read here.
  if (const auto* fit = TatooGrid() ? TatooGrid()->GetComponent<UIGridAutoFit>() : nullptr)
    SetHeight(tatooContainer, fit->totalSize);
  RefreshTatoo();
  // The last gap is part of the total, so with tattoos listed the content ends 100 below their
  // grid.
  SetHeight(masterContainer, currentY);
}

// Destroyed children can still be listed afterwards, marked as being destroyed, so code that
// counts a grid's children has to skip them, as EquipColor does.
void ItemSelectManager::DestroyChild(engine::GameObject* container) {
  if (!container) return;
  for (engine::Transform* child : container->GetTransform().Children()) GetWorld().Destroy(child->Object());
}

void ItemSelectManager::CreateItemButtons(std::span<const data::CreateItems> theList, engine::GameObject* container,
                                          bool skin) {
  // Leaving here keeps currentY as it was, so a section without a list, grid or template leaves no
  // hole in the layout.
  if (theList.empty() || !container || !templateUI) return;
  PlaceSection(container, currentY);
  for (const data::CreateItems& item : theList) {
    engine::GameObject& button = GetWorld().Instantiate(*templateUI, &container->GetTransform());
    button.SetName(item.type + " " + std::to_string(item.id));  // "Hat 3": scripts and logs find it
    auto* click = button.GetComponent<engine::ui::Button>();
    auto* buy = button.GetComponent<ButtonBuy>();
    // The button's own copy of the item outlives any catalogue edit.
    const data::CreateItems* own = buy ? &buy->item : nullptr;
    if (buy) buy->item = item;
    // The listener keeps a pointer into the ButtonBuy of the same button, so a button without that
    // component gets no tap action.
    if (click && own) {
      if (skin)
        click->onClick.AddListener([this, own, container] { EquipSkin(*own, container); });
      else
        click->onClick.AddListener([this, own, container] { Equip(*own, container, own->type); });
    }
    // Runs after the item has been copied in, so that the marks are set for this item.
    if (buy) buy->Active();
  }
  // For example, a hat grid 400 high placed at 0 moves currentY to 500, so the gloves panel lands
  // at -500. A skin grid of the same height would add just 400.
  currentY += FitGrid(container) + (skin ? 0 : kSectionGap);
}

void ItemSelectManager::CreateButton(std::span<const data::CreateItems> theList, engine::GameObject* container) {
  CreateItemButtons(theList, container, false);
}

void ItemSelectManager::CreateButtonSkin(std::span<const data::CreateItems> theList, engine::GameObject* container) {
  CreateItemButtons(theList, container, true);
}

void ItemSelectManager::CreateButtonColor(std::span<const data::CreateColor> theList, engine::GameObject* container) {
  if (theList.empty() || !container || !templateUIColor) return;
  PlaceSection(container, currentY);
  for (const data::CreateColor& colour : theList) {
    engine::GameObject& button = GetWorld().Instantiate(*templateUIColor, &container->GetTransform());
    button.SetName("Color " + std::to_string(colour.index));
    if (engine::GameObject* swatch = ChildOf(&button, 0))
      if (auto* image = swatch->GetComponent<engine::ui::Image>()) image->color = colour.myColor;
    if (auto* click = button.GetComponent<engine::ui::Button>()) {
      // The index is copied because the listener runs long after the loop's reference into the
      // catalogue list has gone.
      const int index = colour.index;
      click->onClick.AddListener([this, index] { OfferColor(index); });
    }
  }
  currentY += FitGrid(container) + kSectionGap;
  // Needs the buttons in place: it sets their selected marks for the colour Init loaded. With an
  // empty colour list this point is not reached and no colour is applied.
  EquipColor();
}

// The menu:: prefix is required, since this member hides the free function of the same name.
void ItemSelectManager::OfferColor(int index) { menu::OfferColor(index, tempColor); }

// The container is used only to refresh marks after an item is put on; the verdict depends on the
// store, the item and the type.
void ItemSelectManager::Equip(const data::CreateItems& item, engine::GameObject* container, std::string_view type) {
  data::GameManagerData* store = data::GameManagerData::Instance();
  if (!store) return;
  const ItemTap tap = JudgeTap(*store, item, type);
  switch (tap.verdict) {
    case TapVerdict::Wear:
      // The store changes first, so that the character and the marks refreshed below follow the
      // new outfit.
      WearItem(*store, item, type);
      if (playItem) playItem->Active();
      RefeshChild(container);
      return;
    case TapVerdict::Buy:
      PanelBuy(item);
      return;
    // Both verdicts leave the store untouched and differ only in the message JudgeTap supplied.
    case TapVerdict::Earn:
    case TapVerdict::Refuse:
      ShopSay(tap.message);
      return;
  }
}

// The kind is fixed to "Skin" here, whatever the item's own type says.
void ItemSelectManager::EquipSkin(const data::CreateItems& item, engine::GameObject* container) {
  Equip(item, container, "Skin");
}

void ItemSelectManager::EquipColor() {
  data::GameManagerData* store = data::GameManagerData::Instance();
  if (!store) return;
  const int selected = PutOnColor(*store, tempColor);
  if (colorContainer) {
    // Counts only the buttons that stay, to match the position PutOnColor returns. If two samples
    // on their way out came first and were counted, a selected position of 3 would mark the button
    // at position 1.
    int i = 0;
    for (engine::Transform* child : colorContainer->GetTransform().Children()) {
      if (child->Object().IsBeingDestroyed()) continue;  // a designer's sample on its way out
      if (engine::GameObject* mark = ChildOf(&child->Object(), 1)) mark->SetActive(i == selected);
      ++i;
    }
  }
  if (playItem) playItem->Active();
}

void ItemSelectManager::GiveGift(ads::GiftCode code) {
  if (code == kColorGift) EquipColor();
}

void ItemSelectManager::RefeshChild(engine::GameObject* container) {
  if (!container) return;
  for (engine::Transform* child : container->GetTransform().Children())
    if (auto* buy = child->Object().GetComponent<ButtonBuy>()) buy->Active();
}

// A kind not listed here, such as "Color", does nothing; the colour marks are set by EquipColor.
void ItemSelectManager::RefreshKind(std::string_view type) {
  if (type == "Hat") RefeshChild(hatContainer);
  else if (type == "Gloves") RefeshChild(glovesContainer);
  else if (type == "Tatoo") RefeshChild(TatooGrid());
  else if (type == "Skin") RefeshChild(skinContainer);
}

void ItemSelectManager::RefreshTatoo() {
  const data::GameManagerData* store = data::GameManagerData::Instance();
  // The cover survives the clearing in Init because DestroyChild is given the tattoo grid, not the
  // whole section.
  engine::GameObject* cover = ChildOf(tatooContainer, 2);
  if (!store || !cover) return;
  cover->SetActive(TattoosLocked(*store));
}

void ItemSelectManager::PanelBuy(const data::CreateItems& item) {
  // The type is written menu::PanelBuy because inside this class the plain name means the method.
  if (auto* panel = panelBuy ? panelBuy->GetComponent<menu::PanelBuy>() : nullptr) panel->Open(item);
}

void ItemSelectManager::ClosePanelBuy() {
  if (auto* panel = panelBuy ? panelBuy->GetComponent<menu::PanelBuy>() : nullptr) panel->Close();
}

}  // namespace menu
