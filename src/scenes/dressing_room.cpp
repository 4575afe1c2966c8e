#include "scenes/dressing_room.h"

#include <string>

#include "core/boxer/play_item.h"
#include "engine/render/sprite.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/ui/back_handler.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/grid_layout.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_view.h"
#include "scenes/managers.h"
#include "scenes/menu_ring.h"
#include "scenes/overlay.h"
#include "scenes/panel_animation.h"
#include "scenes/shop_widgets.h"
#include "scenes/widget_kit.h"
#include "ui/menu/character_turn.h"
#include "ui/menu/dressing_room.h"
#include "ui/menu/panel_buy.h"
#include "ui/menu/stage_fit.h"
#include "ui/menu/ui_grid_auto_fit.h"

namespace scenes {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Transform;
using engine::Vec2;
using engine::ui::Alignment;
using engine::ui::RectOf;
using namespace kit;

// The wardrobe's share of the screen's height, from the bottom edge: at
// least its 540 units on the shortest screens (720 x 1280 and 3 : 4), a
// row or more of buttons more on taller ones.
constexpr float kWardrobeShare = 0.44f;
constexpr float kWardrobeWidth = 700;
// The top bar and the title above the stage.
constexpr float kTopRoom = 236;
constexpr float kCardHeight = 118;
constexpr float kTabsTop = 150;  // from the wardrobe's top edge
constexpr Vec2 kTab{128, 100};
constexpr float kPagesTop = 252;
constexpr float kPagesBottom = 16;
constexpr int kItemColumns = 5;
constexpr int kColorColumns = 5;
constexpr Color kTabOpen{1, 0.62f, 0.18f, 1};
constexpr Color kTabIdle{0.62f, 0.56f, 0.7f, 1};
constexpr Color kCardTint{1, 0.93f, 0.8f, 1};
constexpr Color kTagTint{0.64f, 0.37f, 0.9f, 1};
// The boxer on show: feet to the top of the tallest hat, and both arms out,
// at scale 1 (world units).
constexpr Vec2 kFigure{1.9f, 2.5f};
constexpr float kLargest = 2.4f;

struct Kind {
  const char* kind;
  const char* title;    // the look card's title for the kind
  const char* caption;  // on the tab
  const char* icon;     // a picture of the kind on the tab
  Color tint = Color::White();
};
constexpr Kind kKinds[menu::DressingRoom::kPages] = {
    {"Hat", "Hats", "HATS", "items/hats/hat_02"},
    {"Gloves", "Gloves", "GLOVES", "items/gloves/gloves_01"},
    {"Skin", "Skins", "SKINS", "items/skins/skin_1"},
    {"Color", "Colours", "COLOURS", "ui/swatch", {0.96f, 0.45f, 0.32f, 1}},
    {"Tatoo", "Tattoos", "TATTOOS", "items/tattoos/tattoo_02"},
};

// The balances in one plate at the top right: coins, then video coins.
void Wallet(engine::World& w, Transform* parent, menu::DressingRoom& room) {
  engine::ui::Image& plate = Picture(w, "Wallet", parent, "ui/counter_plate", {1, 1}, {-20, -26}, {330, 68});
  Transform* p = &plate.GetTransform();
  Picture(w, "coin", p, "ui/icons/coin", {0, 0.5f}, {8, 0}, {62, 62});
  room.textGold = &Text(w, "textGold", p, "0", 34, {0, 0.5f}, {80, 2}, {92, 56}, kCream, Alignment::MiddleLeft);
  Picture(w, "video", p, "ui/icons/video_coin", {0, 0.5f}, {176, 0}, {62, 62});
  room.textVideo = &Text(w, "textVideo", p, "0", 34, {0, 0.5f}, {248, 2}, {76, 56}, kCream, Alignment::MiddleLeft);
  room.textGold->SetBold(true);
  room.textVideo->SetBold(true);
}

// The look card at the top of the wardrobe: name and state on the left (the
// prices in place of the state for an item for sale), BUY or WATCH on the
// right.
void Card(engine::World& w, Transform* wardrobe, menu::DressingRoom& room) {
  engine::ui::Image& card =
      Picture(w, "LookCard", wardrobe, "ui/panel_small", {0.5f, 1}, {0, -18}, {kWardrobeWidth - 40, kCardHeight});
  card.color = kCardTint;
  Transform* c = &card.GetTransform();
  menu::LookCard& look = room.card;
  look.name = &Text(w, "name", c, "", 34, {0, 1}, {26, -12}, {420, 48}, kInk, Alignment::MiddleLeft);
  look.name->SetBold(true);
  look.state = &Text(w, "state", c, "", 23, {0, 1}, {26, -58}, {440, 56}, kInk, Alignment::UpperLeft);
  look.state->SetWrap(true);
  GameObject& prices = engine::ui::CreateElement(w, "prices", c, {0, 1}, {20, -58}, {430, 52});
  Transform* p = &prices.GetTransform();
  Picture(w, "coin", p, "ui/icons/coin", {0, 0.5f}, {0, 0}, {48, 48});
  look.price = &Text(w, "price", p, "", 30, {0, 0.5f}, {54, 2}, {100, 48}, kInk, Alignment::MiddleLeft);
  Text(w, "or", p, "or", 24, {0, 0.5f}, {150, 2}, {40, 48}, kInk);
  Picture(w, "video", p, "ui/icons/video_coin", {0, 0.5f}, {194, 0}, {48, 48});
  look.priceVideo = &Text(w, "priceVideo", p, "", 30, {0, 0.5f}, {248, 2}, {100, 48}, kInk, Alignment::MiddleLeft);
  look.price->SetBold(true);
  look.priceVideo->SetBold(true);
  look.prices = &prices;
  look.buy = &LabelledButton(w, "btnBuyLook", c, "ui/button_green_small", "BUY", {1, 0.5f}, {-16, 0}, {180, 84});
  look.watch = &LabelledButton(w, "btnWatchColour", c, "ui/button_purple_small", "WATCH", {1, 0.5f}, {-16, 0},
                               {180, 84});
}

// A tab: the kit's tab picture (tinted by the room), a picture of its kind
// and the caption under it.
engine::ui::Button& Tab(engine::World& w, Transform* wardrobe, const Kind& kind, float x) {
  GameObject& e = engine::ui::CreateElement(w, std::string("Tab") + kind.kind, wardrobe, {0.5f, 1}, {x, -kTabsTop}, kTab);
  e.AddComponent<engine::ui::Image>(engine::Sprite::Get("ui/tab")).color = kTabIdle;
  auto& button = e.AddComponent<engine::ui::Button>();
  engine::ui::Image& icon = Picture(w, "icon", &e.GetTransform(), kind.icon, {0.5f, 1}, {0, -8}, {60, 56});
  icon.preserveAspect = true;
  icon.color = kind.tint;
  Text(w, "caption", &e.GetTransform(), kind.caption, 21, {0.5f, 0}, {0, 6}, {kTab.x - 6, 30}, kCream).SetBold(true);
  AddClick(button);
  return button;
}

// A page: a scroll area over the wardrobe's lower part, its content and the
// grid the room fills with buttons.
void Page(engine::World& w, Transform* area, menu::WardrobePage& page, bool colours) {
  GameObject& viewport = engine::ui::CreateElement(w, std::string("Page") + page.kind, area);
  RectOf(viewport).Stretch();
  PressCatcher(viewport);
  page.scroll = &viewport.AddComponent<engine::ui::ScrollView>();
  GameObject& content = engine::ui::CreateElement(w, "Content", &viewport.GetTransform());
  auto& contentRect = RectOf(content);
  contentRect.SetAnchors({0, 1}, {1, 1});
  contentRect.SetPivot({0.5f, 1});
  contentRect.SetSizeDelta({0, 0});
  page.scroll->content = &contentRect;
  const Vec2 cell = colours ? kShopColorCell : kShopItemCell;
  const int columns = colours ? kColorColumns : kItemColumns;
  GameObject& grid = engine::ui::CreateElement(w, "Grid", &content.GetTransform());
  auto& gridRect = RectOf(grid);
  gridRect.SetAnchors({0, 1}, {0, 1});
  gridRect.SetPivot({0, 1});
  gridRect.SetSizeDelta({cell.x * static_cast<float>(columns), 0});
  auto& layout = grid.AddComponent<engine::ui::GridLayout>();
  layout.cellSize = cell;
  layout.columnCount = columns;
  layout.childAlignment = Alignment::UpperCenter;
  grid.AddComponent<menu::UIGridAutoFit>().numCol = columns;
  page.page = &viewport;
  page.grid = &grid;
}

}  // namespace

void BuildDressingRoom(engine::World& w) {
  AddSceneManagers(w);
  Transform* shadow = nullptr;
  core::PlayItem& character = BuildRing(w, {0, -2.2f, 0}, 2.2f, &shadow);
  character.Object().AddComponent<menu::CharacterTurn>();

  auto& canvasObject = w.CreateObject("Canvas");
  canvasObject.AddComponent<engine::ui::Canvas>();
  Transform* canvas = &canvasObject.GetTransform();
  auto& room = canvasObject.AddComponent<menu::DressingRoom>();
  // Escape and the phone's Back key do what BACK does, once the overlay in
  // front has closed any dialog of its own.
  canvasObject.AddComponent<engine::ui::BackHandler>([&room] {
    room.BackPressed();
    return true;
  });
  room.character = &character;
  room.tabOpen = kTabOpen;
  room.tabIdle = kTabIdle;

  // Top bar: back to the menu, the balances; the title under them.
  GameObject& top = engine::ui::CreateElement(w, "TopBar", canvas);
  RectOf(top).Stretch();
  room.btnBack = &LabelledButton(w, "btnBack", &top.GetTransform(), "ui/button_primary_small", "BACK", {0, 1},
                                 {20, -20}, {170, 80});
  Wallet(w, &top.GetTransform(), room);
  auto& ribbon = Picture(w, "ribbon", &top.GetTransform(), "ui/ribbon", {0.5f, 1}, {0, -108}, {520, 120});
  Text(w, "title", &ribbon.GetTransform(), "DRESSING ROOM", 46, {0.5f, 0.5f}, {0, 8}, {470, 90}, kCream).SetBold(true);

  // The stage between the title and the wardrobe: the boxer stands on its
  // floor; the try-on tag sits in its top right corner, beside his head
  // (his punching arm is lower down).
  GameObject& stage = engine::ui::CreateElement(w, "Stage", canvas);
  auto& stageRect = RectOf(stage);
  stageRect.SetAnchors({0, kWardrobeShare}, {1, 1});
  stageRect.SetPivot({0.5f, 0});
  stageRect.SetAnchoredPosition({0, 10});
  stageRect.SetSizeDelta({0, -kTopRoom - 10});
  engine::ui::Image& tag = Picture(w, "TryOnTag", &stage.GetTransform(), "ui/panel_small", {1, 1}, {-16, -6},
                                   {236, 104});
  tag.color = kTagTint;
  room.tryOnTag = &tag.Object();
  Text(w, "label", &tag.GetTransform(), "TRYING ON", 22, {0.5f, 1}, {0, -12}, {210, 30}, kCream).SetBold(true);
  room.tryOnName = &Text(w, "name", &tag.GetTransform(), "", 28, {0.5f, 0}, {0, 14}, {214, 48}, kCream);
  room.tryOnName->SetBold(true);
  auto& fit = stage.AddComponent<menu::StageFit>();
  fit.stage = &stageRect;
  fit.figure = &character.GetTransform();
  fit.shadow = shadow;
  fit.figureSize = kFigure;
  fit.maxScale = kLargest;

  // The wardrobe along the bottom: the look card, the tabs, the pages.
  GameObject& wardrobe = engine::ui::CreateElement(w, "Wardrobe", canvas);
  auto& wardrobeRect = RectOf(wardrobe);
  wardrobeRect.SetAnchors({0.5f, 0}, {0.5f, kWardrobeShare});
  wardrobeRect.SetPivot({0.5f, 0});
  wardrobeRect.SetSizeDelta({kWardrobeWidth, 0});
  wardrobeRect.SetAnchoredPosition({0, 8});
  wardrobe.AddComponent<engine::ui::Image>(engine::Sprite::Get("ui/panel"));  // catches the presses between buttons
  Transform* wr = &wardrobe.GetTransform();
  Card(w, wr, room);
  GameObject& area = engine::ui::CreateElement(w, "Pages", wr);
  auto& areaRect = RectOf(area);
  areaRect.Stretch();
  areaRect.SetAnchoredPosition({0, -(kPagesTop - kPagesBottom) * 0.5f});
  areaRect.SetSizeDelta({-40, -kPagesTop - kPagesBottom});
  for (std::size_t i = 0; i < menu::DressingRoom::kPages; ++i) {
    menu::WardrobePage& page = room.pages[i];
    page.kind = kKinds[i].kind;
    page.title = kKinds[i].title;
    page.tab = &Tab(w, wr, kKinds[i], (static_cast<float>(i) - 2) * (kTab.x + 4));
    Page(w, &area.GetTransform(), page, i == menu::DressingRoom::kColours);
  }
  room.templateUI = &ShopItemButton();
  room.templateUIColor = &ShopColorButton();
  // The try-on mark, moved over the button of what he tries on.
  room.tryOnMark = &Picture(w, "TryOnMark", wr, "ui/try_on_frame", {0.5f, 0.5f}, {0, 0}, {150, 150}).Object();

  // The panels over everything: the pop of the buy panel, the buy panel, the overlay.
  BuildPanelAnimation(w, *canvas);
  engine::ui::Button* close = nullptr;
  room.panelBuy = &BuildBuyPanel(w, *canvas, close);
  room.btnClosePanelBuy = close;
  BuildOverlay(w);
}

}  // namespace scenes
