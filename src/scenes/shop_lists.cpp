#include "scenes/shop_lists.h"

#include "engine/render/sprite.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/grid_layout.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_view.h"
#include "scenes/shop_widgets.h"
#include "scenes/widget_kit.h"
#include "ui/menu/item_select_manager.h"
#include "ui/menu/panel_buy.h"
#include "ui/menu/shop_messages.h"
#include "ui/menu/ui_grid_auto_fit.h"

namespace scenes {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec2;
using engine::ui::Image;
using engine::ui::RectOf;

constexpr float kHeading = 64;        // a section's title band, above its grid
constexpr Vec2 kItemCell = kShopItemCell;
constexpr Vec2 kColorCell = kShopColorCell;
constexpr int kItemColumns = 4;
constexpr int kColorColumns = 5;
constexpr Color kHeadingInk{0.17f, 0.11f, 0.18f, 1};
constexpr Color kHintInk{0.42f, 0.33f, 0.45f, 1};

// A section under the content: a title band (child 0) just above the
// section's top, in the gap the shop leaves between sections, and a grid
// (child 1) of `columns` cells of `cell` from the section's top down, with
// `bottom` room under its last row. Returns the grid.
GameObject& Section(engine::World& w, GameObject& content, const char* name, const char* title, const char* hint,
                    int columns, Vec2 cell, float bottom = 0) {
  GameObject& section = engine::ui::CreateElement(w, name, &content.GetTransform());
  auto& rect = RectOf(section);
  rect.SetAnchors({0, 1}, {1, 1});
  rect.SetPivot({0.5f, 1});
  rect.SetSizeDelta({0, 0});
  rect.SetAnchoredPosition({0, 0});
  GameObject& band = engine::ui::CreateElement(w, "Heading", &section.GetTransform());
  auto& bandRect = RectOf(band);
  bandRect.SetAnchors({0, 1}, {1, 1});
  bandRect.SetPivot({0.5f, 0});
  bandRect.SetSizeDelta({0, kHeading});
  bandRect.SetAnchoredPosition({0, 0});
  auto& heading = kit::Text(w, "Title", &band.GetTransform(), title, 36, {0, 0.5f}, {24, 0}, {260, kHeading},
                            kHeadingInk);
  heading.SetBold(true);
  heading.SetAlignment(engine::ui::Alignment::MiddleLeft);
  if (hint) {
    auto& small = kit::Text(w, "Hint", &band.GetTransform(), hint, 24, {1, 0.5f}, {-24, 0}, {340, kHeading}, kHintInk);
    small.SetAlignment(engine::ui::Alignment::MiddleRight);
  }
  const float width = RectOf(content).Size().x;
  GameObject& grid = engine::ui::CreateElement(w, "Grid", &section.GetTransform());
  auto& gridRect = RectOf(grid);
  gridRect.SetAnchors({0, 1}, {0, 1});
  gridRect.SetPivot({0, 1});
  gridRect.SetSizeDelta({width, 0});
  gridRect.SetAnchoredPosition({0, 0});
  auto& layout = grid.AddComponent<engine::ui::GridLayout>();
  layout.cellSize = cell;
  layout.columnCount = columns;
  layout.padding.bottom = bottom;
  layout.childAlignment = engine::ui::Alignment::UpperCenter;
  grid.AddComponent<menu::UIGridAutoFit>().numCol = columns;
  return grid;
}

// Child 2 of the tattoo section: it lies over the grid (the section's own
// height is the grid's) with a lock and what unlocks the tattoos.
void TattooCover(engine::World& w, GameObject& section) {
  GameObject& cover = engine::ui::CreateElement(w, "Cover", &section.GetTransform());
  RectOf(cover).Stretch();
  // Dims the grid and catches the taps meant for it.
  cover.AddComponent<Image>(engine::Sprite::Get("ui/white")).color = {0.17f, 0.11f, 0.18f, 0.8f};
  kit::Picture(w, "Lock", &cover.GetTransform(), "ui/lock", {0.5f, 0.5f}, {0, 44}, {72, 84});
  auto& text = kit::Text(w, "Why", &cover.GetTransform(), menu::kTattoosLocked, 28,
                         {0.5f, 0.5f}, {0, -36}, {600, 50}, engine::Color{1, 0.97f, 0.9f, 1});
  text.SetBold(true);
}

}  // namespace

ShopLists BuildShopLists(engine::World& w, GameObject& area, core::PlayItem* character) {
  GameObject& viewport = engine::ui::CreateElement(w, "ShopScroll", &area.GetTransform());
  RectOf(viewport).Stretch();
  PressCatcher(viewport);
  auto& scroll = viewport.AddComponent<engine::ui::ScrollView>();
  GameObject& content = engine::ui::CreateElement(w, "ShopContent", &viewport.GetTransform());
  auto& contentRect = RectOf(content);
  contentRect.SetAnchors({0, 1}, {1, 1});
  contentRect.SetPivot({0.5f, 1});
  contentRect.SetSizeDelta({0, RectOf(area).Size().y});
  scroll.content = &contentRect;

  // On an object of its own: the shop panel starts hidden, and the shop
  // builds its sections when the menu starts, not when the panel opens.
  auto& shop = w.CreateObject("ItemSelectManager").AddComponent<menu::ItemSelectManager>();
  shop.masterContainer = &content;
  shop.currentY = kHeading + 12;  // room for the first heading
  shop.hatContainer = &Section(w, content, "Hats", "Hats", nullptr, kItemColumns, kItemCell);
  shop.glovesContainer = &Section(w, content, "Gloves", "Gloves", nullptr, kItemColumns, kItemCell);
  shop.colorContainer =
      &Section(w, content, "Colours", "Colours", "a video for each change", kColorColumns, kColorCell);
  // The tattoos follow the skins with no gap: the skin grid keeps room for
  // their heading under its last row.
  shop.skinContainer =
      &Section(w, content, "Skins", "Skins", "Body upgrades, daily gift", kItemColumns, kItemCell, kHeading + 12);
  // The tattoo section itself is the container: child 0 its heading, child 1
  // its grid, child 2 the cover over the grid while tattoos are locked.
  GameObject& tattoos = Section(w, content, "Tattoos", "Tattoos", nullptr, kItemColumns, kItemCell).GetTransform().Parent()->Object();
  shop.tatooContainer = &tattoos;
  TattooCover(w, tattoos);
  shop.templateUI = &ShopItemButton();
  shop.templateUIColor = &ShopColorButton();
  shop.playItem = character;

  engine::ui::Canvas* canvas = RectOf(area).GetCanvas();
  engine::ui::Button* close = nullptr;
  menu::PanelBuy& panel = BuildBuyPanel(w, canvas ? canvas->GetTransform() : area.GetTransform(), close);
  shop.panelBuy = &panel.Object();
  shop.btnClosePanelBuy = close;
  // The bought item's button loses its lock mark at once (it is not put on).
  menu::ItemSelectManager* owner = &shop;
  panel.bought = [owner](const data::CreateItems& item) { owner->RefreshKind(item.type); };
  return {shop, scroll, panel};
}

}  // namespace scenes
