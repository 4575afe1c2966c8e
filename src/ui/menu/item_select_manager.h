// The menu's shop: one vertical scroll area with five sections built from the
// catalogue once, on the shop's first frame — hats, gloves, colours, skins
// and tattoos, from the top. Each entry is a button made from a template
// (ButtonBuy for items, a swatch for colours). Tapping an owned item puts it
// on at once; tapping an item not owned opens the buy panel, or says why it
// cannot be bought; tapping a colour offers a rewarded video (gift code 4)
// and the colour is put on only when the video pays out. Skins are never
// bought; the tattoo section stays covered until a second skin is owned.
//
// Layout, from the top of `masterContainer` (y downwards, `currentY` from
// its starting value): each section's panel is placed at −currentY, then
// currentY grows by its grid's height plus 100 (the skin grid adds no gap:
// the tattoo section follows it directly). A section with an empty list is
// skipped. The content's height is the final currentY.
//
// Contracts by child position: `tatooContainer` child 1 is the tattoo grid,
// child 2 the cover; a colour button's child 0 is its swatch image, child 1
// its selected mark. Each section grid carries a UIGridAutoFit, and its
// parent is the section's panel.
//
// Buttons are named after their kind and number ("Hat 3", "Color 10").
// No button is made or destroyed after the first frame; refreshing marks
// walks one section and allocates nothing. The newest shop always takes the
// registration.
#pragma once

#include <span>
#include <string_view>

#include "data/create_color.h"
#include "data/create_items.h"
#include "engine/scene/component.h"
#include "engine/scene/single_instance.h"
#include "ui/common/gift_giver.h"
#include "ui/menu/wardrobe_rules.h"

namespace engine {
class GameObject;
class Template;
namespace ui {
class Button;
}
}  // namespace engine

namespace core {
class PlayItem;
}

namespace menu {

class ItemSelectManager : public engine::Component,
                          public engine::SingleInstance<ItemSelectManager>,
                          public hud::GiftGiver {
 public:
  ItemSelectManager() = default;

  engine::GameObject* masterContainer = nullptr;  // the scroll area's content
  engine::GameObject* hatContainer = nullptr;     // section grids; each one's parent is its section
  engine::GameObject* glovesContainer = nullptr;
  engine::GameObject* skinContainer = nullptr;
  engine::GameObject* colorContainer = nullptr;
  engine::GameObject* tatooContainer = nullptr;   // the tattoo section: child 1 its grid, child 2 its cover
  const engine::Template* templateUI = nullptr;       // an item button with a ButtonBuy
  const engine::Template* templateUIColor = nullptr;  // a colour button: child 0 swatch, child 1 mark
  engine::GameObject* panelBuy = nullptr;             // carries the PanelBuy
  engine::ui::Button* btnClosePanelBuy = nullptr;
  core::PlayItem* playItem = nullptr;                 // the menu character
  float currentY = 0;  // running height of the layout; its starting value is the designer's
  int tempColor = 0;   // the colour last tapped, waiting for its video to pay out

  // The gift code whose payout puts on the offered colour.
  static constexpr ads::GiftCode kColorGift = menu::kColorGift;

  // Tap on a hat, gloves, tattoo or skin, by the wardrobe's rules
  // (wardrobe_rules.h): puts an owned item on, else offers to buy it, or says
  // why it cannot be bought.
  virtual void Equip(const data::CreateItems& item, engine::GameObject* container, std::string_view type);
  // Stores tempColor as the colour, marks its button and re-dresses the character.
  virtual void EquipColor();
  // Re-applies the marks of every button of one section grid.
  virtual void RefeshChild(engine::GameObject* container);
  // The same for the section of kind `type` ("Hat", "Gloves", "Tatoo", "Skin").
  void RefreshKind(std::string_view type);
  // Covers the tattoo section while fewer than two skins are owned.
  virtual void RefreshTatoo();
  // Gift code 4 paid out: the offered colour goes on.
  void GiveGift(ads::GiftCode code) override;

  // The tattoo section's grid (child 1 of tatooContainer), or null.
  engine::GameObject* TatooGrid() const;

 protected:
  void Wake() override;
  void FirstFrame() override;

 private:
  void Init();
  void DestroyChild(engine::GameObject* container);
  void CreateButton(std::span<const data::CreateItems> theList, engine::GameObject* container);
  void CreateButtonColor(std::span<const data::CreateColor> theList, engine::GameObject* container);
  void CreateButtonSkin(std::span<const data::CreateItems> theList, engine::GameObject* container);
  // The buttons of one item section; `skin` sends taps to EquipSkin.
  void CreateItemButtons(std::span<const data::CreateItems> theList, engine::GameObject* container, bool skin);
  void EquipSkin(const data::CreateItems& item, engine::GameObject* container);
  void PanelBuy(const data::CreateItems& item);
  void ClosePanelBuy();
  void OfferColor(int index);
};

// Sets the height of `panel`'s rectangle, keeping its width.
void SetHeight(engine::GameObject* panel, float height);

}  // namespace menu
