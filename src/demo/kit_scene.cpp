// The Kit contact sheet. Everything is laid out on a 720 x 1280 sheet (the
// reference screen, canvas units, y up) centred in the canvas, so the pages
// look the same on any phone shape.
//
// Sprite pages: a title band, then kKitColumns x kKitRows cards, each with the
// sprite fitted to its picture area (proportions kept) over a mid-dark card
// (white pictures meant for tinting and dark silhouettes both stay visible),
// the file name under it and its folder in a dimmer line.
//
// Dressed pages: one row per skin, kKitLooksPerSkin boxers per row. The
// boxers are real rigs in the world (the interface draws after the world, so
// their cards are world sprites behind them and only the captions are
// interface labels). Each look wears the next hat, gloves and tattoo of the
// catalogue and the next body colour, so together the pages show every hat,
// glove pair, tattoo and colour worn. The last page ends with the colour
// list and each colour's tattoo ink.
#include "demo/kit_scene.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <system_error>
#include <vector>

#include "core/boxer/play_item.h"
#include "data/catalogue.h"
#include "engine/platform/files.h"
#include "engine/scene/game_object.h"
#include "engine/scene/handle.h"
#include "engine/platform/log.h"
#include "engine/render/camera.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/platform/summary.h"
#include "engine/scene/time.h"
#include "engine/ui/canvas.h"
#include "engine/ui/grid_layout.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "engine/scene/world.h"
#include "core/boxer/boxer_rig.h"

namespace demo {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Sprite;
using engine::SpriteRenderer;
using engine::Vec2;
using engine::Vec3;
using engine::World;
using engine::ui::Alignment;
using engine::ui::Image;
using engine::ui::Label;
using engine::ui::RectOf;

constexpr Vec2 kSheet{720, 1280};
constexpr float kTitleBand = 104;   // title height at the top of every page
constexpr float kMargin = 12;

constexpr Color kBackground{0.10f, 0.09f, 0.15f, 1};
constexpr Color kCard{0.31f, 0.29f, 0.41f, 1};
constexpr Color kTitleInk{1.0f, 0.84f, 0.31f, 1};
constexpr Color kTextInk{0.96f, 0.95f, 1.0f, 1};
constexpr Color kDimInk{0.76f, 0.73f, 0.88f, 1};
constexpr Color kWarnInk{1.0f, 0.35f, 0.35f, 1};

// Where the sheet lies in the canvas, and the camera that draws the world
// part, for placing boxers under interface captions.
struct Layout {
  World& world;
  engine::ui::Canvas& canvas;
  engine::Camera& camera;
  Vec2 sheetOrigin;  // canvas point of the sheet's bottom-left corner

  // The world point shown at sheet point `p`.
  Vec3 ToWorld(Vec2 p) const {
    const Vec2 screen = canvas.CanvasToScreen(sheetOrigin + p);
    return camera.ScreenToWorldPoint({screen.x, screen.y, 0});
  }
  // World units per sheet unit.
  float WorldPerSheetUnit() const { return ToWorld({0, 1}).y - ToWorld({0, 0}).y; }
};

// An element of `parent` with its bottom-left corner at `min` (parent's own
// bottom-left coordinates) and of `size`.
GameObject& Box(World& world, const std::string& name, GameObject& parent, Vec2 min, Vec2 size) {
  GameObject& o = engine::ui::CreateElement(world, name, &parent.GetTransform());
  auto& rect = RectOf(o);
  rect.SetAnchors({0, 0}, {0, 0});
  rect.SetPivot({0, 0});
  rect.SetSizeDelta(size);
  rect.SetAnchoredPosition(min);
  return o;
}

Label& Text(World& world, GameObject& parent, Vec2 min, Vec2 size, const std::string& text, float fontSize,
            Alignment alignment, Color color, bool bold = false) {
  GameObject& o = Box(world, "Label", parent, min, size);
  auto& label = o.AddComponent<Label>(text);
  label.SetFontSize(fontSize);
  label.SetAlignment(alignment);
  label.SetWrap(false);
  label.SetBold(bold);
  label.color = color;
  label.raycastTarget = false;
  return label;
}

// Shrinks a one-line label until it fits its width (long file names).
void FitWidth(Label& label, float width, float smallest) {
  while (label.FontSize() > smallest && label.PreferredWidth() > width) label.SetFontSize(label.FontSize() - 1);
}

Image& Fill(GameObject& o, Color color) {
  auto& image = o.AddComponent<Image>(Sprite::Get("ui/white"));
  image.color = color;
  image.raycastTarget = false;
  return image;
}

// The title band: a heading on the left, the page number on the right, and a
// line of detail under the heading.
void TitleBand(World& world, GameObject& page, const std::string& heading, const std::string& detail, int pageIndex,
               int pageCount) {
  GameObject& band = Box(world, "Title", page, {0, kSheet.y - kTitleBand}, {kSheet.x, kTitleBand});
  Fill(band, {0.16f, 0.14f, 0.24f, 1});
  Text(world, band, {18, 44}, {520, 54}, heading, 42, Alignment::MiddleLeft, kTitleInk, true);
  Label& sub = Text(world, band, {18, 8}, {684, 34}, detail, 22, Alignment::MiddleLeft, kDimInk);
  FitWidth(sub, 684, 14);
  Text(world, band, {520, 44}, {182, 54}, std::to_string(pageIndex + 1) + " / " + std::to_string(pageCount), 40,
       Alignment::MiddleRight, kTextInk, true);
}

std::string Folder(const std::string& id) {
  const auto slash = id.rfind('/');
  return slash == std::string::npos ? std::string() : id.substr(0, slash);
}

std::string Stem(const std::string& id) {
  const auto slash = id.rfind('/');
  return slash == std::string::npos ? id : id.substr(slash + 1);
}

// One page of sprite cards: ids[first, last).
void BuildSpritePage(World& world, GameObject& page, const std::vector<std::string>& ids, std::size_t first,
                     std::size_t last, int pageIndex, int pageCount) {
  // The folders on the page, in order, for the title's detail line.
  std::string folders;
  std::string previous;
  for (std::size_t i = first; i < last; ++i) {
    std::string top = Folder(ids[i]);
    if (top == previous) continue;
    if (!folders.empty()) folders += "  ·  ";
    folders += top.empty() ? "(top)" : top;
    previous = std::move(top);
  }
  TitleBand(world, page, "Sprites " + std::to_string(first + 1) + "–" + std::to_string(last) + " of " +
                             std::to_string(ids.size()),
            folders, pageIndex, pageCount);

  const float gridTop = kSheet.y - kTitleBand - 8;
  GameObject& grid = Box(world, "Grid", page, {0, kMargin}, {kSheet.x, gridTop - kMargin});
  auto& layout = grid.AddComponent<engine::ui::GridLayout>();
  constexpr float kSpacing = 8;
  const Vec2 area{kSheet.x - 2 * kMargin, gridTop - kMargin};
  layout.cellSize = {(area.x - kSpacing * (kKitColumns - 1)) / kKitColumns,
                     (area.y - kSpacing * (kKitRows - 1)) / kKitRows};
  layout.spacing = {kSpacing, kSpacing};
  layout.padding = {kMargin, kMargin, 0, 0};
  layout.columnCount = kKitColumns;
  layout.childAlignment = Alignment::UpperLeft;
  const Vec2 cell = layout.cellSize;

  constexpr float kNameLine = 24, kFolderLine = 18, kInset = 6;
  for (std::size_t i = first; i < last; ++i) {
    const std::string& id = ids[i];
    GameObject& card = engine::ui::CreateElement(world, "Cell " + id, &grid.GetTransform());
    Fill(card, kCard);
    RectOf(card).SetSizeDelta(cell);
    // Children are placed from the card's bottom-left: the grid gives the
    // card its size, and a Box anchored at (0, 0) follows it.
    const Sprite* sprite = Sprite::Get(id);
    const float pictureBottom = kInset + kNameLine + kFolderLine;
    GameObject& picture = Box(world, "Picture", card, {kInset, pictureBottom},
                              {cell.x - 2 * kInset, cell.y - pictureBottom - kInset});
    auto& image = picture.AddComponent<Image>(sprite);
    image.preserveAspect = true;
    image.raycastTarget = false;
    Label& name = Text(world, card, {2, kInset + kFolderLine}, {cell.x - 4, kNameLine}, Stem(id), 21,
                       Alignment::MiddleCenter, sprite->Valid() ? kTextInk : kWarnInk, true);
    FitWidth(name, cell.x - 6, 13);
    Label& folder = Text(world, card, {2, kInset}, {cell.x - 4, kFolderLine},
                         sprite->Valid() ? Folder(id) : "unreadable", 16, Alignment::MiddleCenter, kDimInk);
    FitWidth(folder, cell.x - 6, 11);
  }
}

// One look of a dressed boxer: which catalogue entries it wears.
struct Look {
  const data::CreateSkin* skin = nullptr;
  const data::CreateColor* color = nullptr;
  const data::CreateItems* hat = nullptr;
  const data::CreateItems* gloves = nullptr;
  const data::CreateItems* tattoo = nullptr;
};

// The records of a list that stand for something worn (id 0 is "nothing").
std::vector<const data::CreateItems*> Worn(const std::vector<data::CreateItems>& list) {
  std::vector<const data::CreateItems*> out;
  for (const auto& item : list)
    if (item.id != 0) out.push_back(&item);
  return out;
}

// Puts the look on a freshly built rig through the character look itself, so
// the sheet shows exactly what the game shows.
void Dress(core::BoxerRig& rig, const Look& look) {
  core::LookChoice choice;
  choice.skin = look.skin->id;
  choice.color = look.color ? look.color->index : 0;
  choice.hat = look.hat ? look.hat->id : 0;
  choice.gloves = look.gloves ? look.gloves->id : 0;
  choice.tattoo = look.tattoo ? look.tattoo->id : 0;
  core::AddLook(rig).Wear(choice, core::LookLists::Of(data::SharedCatalogue()));
}

// The world box around every drawn picture under `root`.
SpriteRenderer::Box DrawnBox(GameObject& root) {
  std::vector<SpriteRenderer*> renderers;
  root.GetComponentsInChildren(renderers);
  Vec3 lo{1e9f, 1e9f, 0}, hi{-1e9f, -1e9f, 0};
  for (const SpriteRenderer* r : renderers) {
    if (!r->sprite) continue;
    const auto b = r->Bounds();
    lo = {std::min(lo.x, b.Min().x), std::min(lo.y, b.Min().y), 0};
    hi = {std::max(hi.x, b.Max().x), std::max(hi.y, b.Max().y), 0};
  }
  if (lo.x > hi.x) return {root.GetTransform().Position(), {}};
  return {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
}

std::string Hex(Color c) {
  auto byte = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
  char text[16];
  std::snprintf(text, sizeof text, "%02X%02X%02X", byte(c.r), byte(c.g), byte(c.b));
  return text;
}

// A world picture stretched over the sheet rectangle [min, min + size].
SpriteRenderer& WorldCard(const Layout& layout, GameObject& parent, Vec2 min, Vec2 size, Color color, int order) {
  GameObject& o = layout.world.CreateObject("Card", &parent.GetTransform());
  const Vec3 a = layout.ToWorld(min), b = layout.ToWorld(min + size);
  o.GetTransform().SetLocalPosition({(a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f, 1});
  auto& r = o.AddComponent<SpriteRenderer>(Sprite::Get("world/backdrop"));
  const Vec2 unit = r.sprite->WorldSize();
  o.GetTransform().SetLocalScale({(b.x - a.x) / unit.x, (b.y - a.y) / unit.y, 1});
  r.color = color;
  r.sortingOrder = order;
  return r;
}

// One page of dressed boxers: `looks` in rows of kKitLooksPerSkin; on the last
// page the colour list fills the rows left over.
void BuildDressedPage(const Layout& layout, GameObject& page, GameObject& worldPage, const std::vector<Look>& looks,
                      const data::Catalogue& catalogue, bool withColours, int pageIndex, int pageCount) {
  World& world = layout.world;
  TitleBand(world, page, "Dressed boxers",
            "colour tints the skin of skins 0–3, never clothes · ink by colour · skin 0 wears no tattoo",
            pageIndex, pageCount);

  const float top = kSheet.y - kTitleBand - 8;
  const float rowHeight = (top - kMargin - 8 * (kKitSkinsPerPage - 1)) / kKitSkinsPerPage;
  const float cardWidth = (kSheet.x - 2 * kMargin - 8 * (kKitLooksPerSkin - 1)) / kKitLooksPerSkin;
  constexpr float kCaption = 84;  // three lines under each boxer
  constexpr float kStage = 10;    // room between the feet and the caption

  struct Placed {
    core::BoxerRig rig;
    SpriteRenderer::Box box;  // at scale 1
    Vec2 cardMin;
  };
  std::vector<Placed> placed;
  for (std::size_t i = 0; i < looks.size(); ++i) {
    const Look& look = looks[i];
    const int row = static_cast<int>(i) / kKitLooksPerSkin, column = static_cast<int>(i) % kKitLooksPerSkin;
    const Vec2 cardMin{kMargin + column * (cardWidth + 8), top - (row + 1) * rowHeight - row * 8};
    WorldCard(layout, worldPage, cardMin, {cardWidth, rowHeight}, kCard, -100);
    // The floor the boxer stands on: the lower band of the card.
    WorldCard(layout, worldPage, cardMin, {cardWidth, kCaption + kStage}, {0.18f, 0.16f, 0.25f, 1}, -99);

    core::BoxerRig rig = core::BuildBoxerRig(world, &worldPage.GetTransform(), *look.skin, 0);
    Dress(rig, look);
    placed.push_back({rig, DrawnBox(*rig.root), cardMin});

    GameObject& caption = Box(world, "Caption", page, cardMin, {cardWidth, kCaption});
    Label& who = Text(world, caption, {10, 56}, {cardWidth - 48, 26},
                      look.skin->name + "  (skin " + std::to_string(look.skin->id) + ")", 22, Alignment::MiddleLeft,
                      kTextInk, true);
    FitWidth(who, cardWidth - 48, 14);
    if (look.color) {
      GameObject& swatch = Box(world, "Colour", caption, {cardWidth - 34, 58}, {22, 22});
      auto& image = swatch.AddComponent<Image>(Sprite::Get("ui/swatch"));
      image.color = look.color->myColor;
      image.raycastTarget = false;
    }
    // Skins above 3 are drawn untinted; their colour still picks the tattoo ink.
    const std::string colour = look.color ? "colour " + std::to_string(look.color->index) : "no colour";
    Label& hat = Text(world, caption, {10, 30}, {cardWidth - 20, 24},
                      (look.hat ? look.hat->name : std::string("no hat")) + "  ·  " + colour, 19,
                      Alignment::MiddleLeft, kDimInk);
    FitWidth(hat, cardWidth - 20, 12);
    Label& rest = Text(world, caption, {10, 6}, {cardWidth - 20, 24},
                       (look.gloves ? look.gloves->name : std::string("bare fists")) + "  ·  " +
                           (look.tattoo ? look.tattoo->name : std::string("no tattoo")),
                       19, Alignment::MiddleLeft, kDimInk);
    FitWidth(rest, cardWidth - 20, 12);
  }

  // One scale for the whole page, the largest at which every boxer (hat
  // included) fits its stage, so sizes compare across the page.
  const float perUnit = layout.WorldPerSheetUnit();
  const float stageHeight = (rowHeight - kCaption - kStage - 8) * perUnit;
  const float stageWidth = (cardWidth - 16) * perUnit;
  float scale = 1e9f;
  for (const Placed& p : placed) {
    if (p.box.extents.y <= 0 || p.box.extents.x <= 0) continue;
    scale = std::min({scale, stageHeight / (2 * p.box.extents.y), stageWidth / (2 * p.box.extents.x)});
  }
  if (scale > 1e8f) scale = 1;
  for (const Placed& p : placed) {
    // The boxer's feet stand on the stage line, his box centred across.
    const Vec3 floor = layout.ToWorld({p.cardMin.x + cardWidth * 0.5f, p.cardMin.y + kCaption + kStage});
    const Vec3 offset = (p.box.center - p.rig.root->GetTransform().Position()) * scale;
    const float feet = (p.box.Min().y - p.rig.root->GetTransform().Position().y) * scale;
    p.rig.root->GetTransform().SetLocalScale({scale, scale, 1});
    p.rig.root->GetTransform().SetLocalPosition({floor.x - offset.x, floor.y - feet, 0});
    // A soft shadow under the feet.
    GameObject& shadow = world.CreateObject("Shadow", &worldPage.GetTransform());
    shadow.GetTransform().SetLocalPosition({floor.x, floor.y, 0.5f});
    shadow.GetTransform().SetLocalScale({0.5f * scale, 0.5f * scale, 1});
    shadow.AddComponent<SpriteRenderer>(Sprite::Get("fx/shadow")).sortingOrder = -50;
  }

  if (!withColours) return;
  // The colour list in the rows the boxers left free.
  const int rowsUsed = static_cast<int>((looks.size() + kKitLooksPerSkin - 1) / kKitLooksPerSkin);
  const float bottom = kMargin;
  const float height = top - rowsUsed * (rowHeight + 8) - bottom;
  if (height < 120) return;
  GameObject& band = Box(world, "Colours", page, {kMargin, bottom}, {kSheet.x - 2 * kMargin, height});
  Fill(band, kCard);
  Text(world, band, {16, height - 50}, {kSheet.x - 2 * kMargin - 32, 40}, "Body colours", 30, Alignment::MiddleLeft,
       kTitleInk, true);
  Text(world, band, {16, height - 80}, {kSheet.x - 2 * kMargin - 32, 28},
       "the mark on each swatch is the tattoo ink drawn over it", 20, Alignment::MiddleLeft, kDimInk);
  const auto& colours = catalogue.listColor;
  constexpr int kPerRow = 7;
  const float pitch = (kSheet.x - 2 * kMargin - 32) / kPerRow;
  const float swatch = std::min(pitch - 14, 76.0f);
  for (std::size_t i = 0; i < colours.size(); ++i) {
    const int r = static_cast<int>(i) / kPerRow, c = static_cast<int>(i) % kPerRow;
    const Vec2 min{16 + c * pitch + (pitch - swatch) * 0.5f, height - 100 - (r + 1) * (swatch + 44)};
    GameObject& s = Box(world, "Swatch", band, {min.x, min.y + 30}, {swatch, swatch});
    auto& image = s.AddComponent<Image>(Sprite::Get("ui/swatch"));
    image.color = colours[i].myColor;
    image.raycastTarget = false;
    // The tattoo ink over this colour, as a small paw on the swatch.
    GameObject& ink = Box(world, "Ink", s, {swatch * 0.28f, swatch * 0.28f}, {swatch * 0.44f, swatch * 0.44f});
    auto& inkImage = ink.AddComponent<Image>(Sprite::Get("items/tattoos/tattoo_01"));
    inkImage.preserveAspect = true;
    inkImage.color = colours[i].isLight ? Color::Black() : Color::White();
    inkImage.raycastTarget = false;
    Text(world, band, {min.x - 10, min.y + 4}, {swatch + 20, 24},
         std::to_string(colours[i].index) + (colours[i].isLight ? " light" : " dark"), 18, Alignment::MiddleCenter,
         kTextInk, true);
    Label& hex = Text(world, band, {min.x - 10, min.y - 16}, {swatch + 20, 20}, "#" + Hex(colours[i].myColor), 15,
                      Alignment::MiddleCenter, kDimInk);
    FitWidth(hex, swatch + 20, 11);
  }
}

// The looks shown: every skin kKitLooksPerSkin times; look k wears the k-th
// worn hat, gloves and tattoo and the k-th colour (each list cycled), so the
// items and colours all appear.
std::vector<Look> Looks(const data::Catalogue& catalogue) {
  const auto hats = Worn(catalogue.listItem), gloves = Worn(catalogue.listGloves), tattoos = Worn(catalogue.listTatoo);
  std::vector<Look> looks;
  std::size_t k = 0;
  for (const auto& skin : catalogue.listSkin)
    for (int n = 0; n < kKitLooksPerSkin; ++n, ++k) {
      Look look;
      look.skin = &skin;
      if (!catalogue.listColor.empty()) look.color = &catalogue.listColor[k % catalogue.listColor.size()];
      if (!hats.empty()) look.hat = hats[k % hats.size()];
      if (!gloves.empty()) look.gloves = gloves[k % gloves.size()];
      if (!tattoos.empty()) look.tattoo = tattoos[k % tattoos.size()];
      looks.push_back(look);
    }
  return looks;
}

// Shows page (frame / kKitFramesPerPage) mod the page count.
class KitPager : public engine::Component {
 public:
  struct Page {
    engine::Ref<GameObject> ui;
    engine::Ref<GameObject> world;  // null for sprite pages
  };
  std::vector<Page> pages;

  void Show(std::size_t index) {
    for (std::size_t i = 0; i < pages.size(); ++i) {
      if (GameObject* o = pages[i].ui.Get()) o->SetActive(i == index);
      if (GameObject* o = pages[i].world.Get()) o->SetActive(i == index);
    }
    shown_ = index;
  }

 protected:
  void Tick() override {
    if (pages.empty()) return;
    const auto frame = std::max<std::int64_t>(0, engine::time::Frame());
    const auto index = static_cast<std::size_t>(frame / kKitFramesPerPage) % pages.size();
    if (index != shown_) Show(index);
  }

 private:
  std::size_t shown_ = static_cast<std::size_t>(-1);
};

void BuildKit(World& world) {
  engine::ui::AddInterfaceSystems(world);

  GameObject& cameraObject = world.CreateObject("Main Camera");
  cameraObject.SetTag("MainCamera");
  cameraObject.GetTransform().SetLocalPosition({0, 0, -10});
  auto& camera = cameraObject.AddComponent<engine::Camera>();
  camera.SetOrthographicSize(5);
  camera.SetBackgroundColor(kBackground);

  GameObject& canvasObject = world.CreateObject("Canvas");
  auto& canvas = canvasObject.AddComponent<engine::ui::Canvas>();
  RectOf(canvasObject);
  const Vec2 canvasSize = canvas.Size();
  GameObject& sheet = engine::ui::CreateElement(world, "Sheet", &canvasObject.GetTransform());
  RectOf(sheet).Place({0.5f, 0.5f}, {0, 0}, kSheet);
  const Layout layout{world, canvas, camera, (canvasSize - kSheet) * 0.5f};

  const std::vector<std::string> ids = KitSpriteIds();
  const data::Catalogue& catalogue = data::SharedCatalogue();
  const std::vector<Look> looks = Looks(catalogue);

  constexpr std::size_t kPerPage = kKitColumns * kKitRows;
  const std::size_t spritePages = (ids.size() + kPerPage - 1) / kPerPage;
  const std::size_t looksPerPage = kKitSkinsPerPage * kKitLooksPerSkin;
  const std::size_t lookPages = (looks.size() + looksPerPage - 1) / looksPerPage;
  // The colour list needs a free row on the last dressed page, or a page of its own.
  const bool colourRowFree = lookPages > 0 && looks.size() % looksPerPage != 0 &&
                             looks.size() % looksPerPage <= looksPerPage - kKitLooksPerSkin;
  const std::size_t colourPages = colourRowFree ? 0 : 1;
  const int pageCount = static_cast<int>(spritePages + lookPages + colourPages);

  auto& pager = world.CreateObject("Kit Pager").AddComponent<KitPager>();
  int index = 0;
  for (std::size_t p = 0; p < spritePages; ++p, ++index) {
    GameObject& page = engine::ui::CreateElement(world, "Sprite Page " + std::to_string(p + 1), &sheet.GetTransform());
    RectOf(page).Stretch();
    BuildSpritePage(world, page, ids, p * kPerPage, std::min(ids.size(), (p + 1) * kPerPage), index, pageCount);
    pager.pages.push_back({engine::Ref<GameObject>(&page), {}});
  }
  for (std::size_t p = 0; p < lookPages + colourPages; ++p, ++index) {
    GameObject& page = engine::ui::CreateElement(world, "Dressed Page " + std::to_string(p + 1), &sheet.GetTransform());
    RectOf(page).Stretch();
    GameObject& worldPage = world.CreateObject("Dressed Boxers " + std::to_string(p + 1));
    const std::size_t first = std::min(looks.size(), p * looksPerPage);
    const std::size_t last = std::min(looks.size(), first + looksPerPage);
    const std::vector<Look> onPage(looks.begin() + static_cast<std::ptrdiff_t>(first),
                                   looks.begin() + static_cast<std::ptrdiff_t>(last));
    BuildDressedPage(layout, page, worldPage, onPage, catalogue, p + 1 == lookPages + colourPages, index, pageCount);
    pager.pages.push_back({engine::Ref<GameObject>(&page), engine::Ref<GameObject>(&worldPage)});
  }
  pager.Show(0);

  engine::summary::Set("kitPages", static_cast<long long>(pageCount));
  engine::summary::Set("kitSprites", static_cast<long long>(ids.size()));
  engine::log::Info("Kit: " + std::to_string(ids.size()) + " sprites and " + std::to_string(looks.size()) +
                    " dressed boxers on " + std::to_string(pageCount) + " pages of " +
                    std::to_string(kKitFramesPerPage) + " frames");
}

}  // namespace

std::vector<std::string> KitSpriteIds() {
  namespace fs = std::filesystem;
  std::set<std::string> ids;
  for (const fs::path& root : engine::files::AssetRoots()) {
    const fs::path art = root / "art";
    std::error_code ec;
    if (!fs::is_directory(art, ec)) continue;
    for (fs::recursive_directory_iterator it(art, ec), end; !ec && it != end; it.increment(ec)) {
      if (!it->is_regular_file(ec) || it->path().extension() != ".svg") continue;
      fs::path id = it->path().lexically_relative(art);
      id.replace_extension();
      ids.insert(id.generic_string());
    }
    if (ec) engine::log::Warning("Kit: cannot list " + art.string() + ": " + ec.message());
  }
  // Grouped by folder (a folder's own files before its subfolders), then by name.
  std::vector<std::string> out(ids.begin(), ids.end());
  std::sort(out.begin(), out.end(), [](const std::string& a, const std::string& b) {
    const std::string fa = Folder(a), fb = Folder(b);
    return fa != fb ? fa < fb : Stem(a) < Stem(b);
  });
  return out;
}

void RegisterKit() { World::RegisterScene("Kit", BuildKit); }

}  // namespace demo
