#include "scenes/menu_scene.h"

#include <string>

#include "data/game_manager_data.h"
#include "core/boxer/play_item.h"
#include "engine/scene/game_object.h"
#include "engine/render/sprite.h"
#include "engine/ui/back_handler.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "engine/scene/world.h"
#include "scenes/managers.h"
#include "scenes/overlay.h"
#include "scenes/panel_animation.h"
#include "scenes/menu_ring.h"
#include "scenes/menu_shop.h"
#include "scenes/widget_kit.h"
#include "ui/common/game_master_ui.h"
#include "ui/common/gm_animation.h"
#include "ui/menu/gmui_menu.h"
#include "ui/menu/menu_report.h"
#include "ui/menu/item_select_manager.h"
#include "ui/menu/panel_buy.h"
#include "ui/menu/ui_button_url.h"
#include "ui/menu/ui_daily_reward.h"

namespace scenes {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Sprite;
using engine::Transform;
using engine::Vec2;
using engine::ui::Alignment;
using engine::ui::Button;
using engine::ui::Image;
using engine::ui::Label;
using engine::ui::RectOf;
using namespace kit;

constexpr Color kTabActive{1, 0.62f, 0.18f, 1};
constexpr Color kTabIdle{0.62f, 0.56f, 0.7f, 1};
constexpr Color kCardTint{1, 0.93f, 0.8f, 1};
// The height of the information sheet; it slides by this much.
// The height of the information sheet; it slides by this much. Its lower edge
// stays above the promotion banner at the bottom of the screen.
constexpr float kSheetHeight = 1070;
// Coins of the daily reward's steps 0 to 6 (step 7 gives a skin and a hat).
const std::vector<int> kDailyGold = {20, 30, 40, 60, 80, 100, 150, 0};

// A plate with an icon and a number: the coin and video-coin balances.
Label& Balance(engine::World& w, const char* name, Transform* parent, const char* icon, float x) {
  Image& plate = Picture(w, name, parent, "ui/counter_plate", {0, 1}, {x, -24}, {200, 68});
  Picture(w, "icon", &plate.GetTransform(), icon, {0, 0.5f}, {10, 0}, {70, 70});
  // Between the icon and the plate's right end; seven digits still fit.
  Label& value = Text(w, "value", &plate.GetTransform(), "0", 38, {0.5f, 0.5f}, {40, 2}, {100, 60}, kCream);
  value.SetShrinkToFit(true);
  return value;
}

// A tab of the sheet: a tinted tab picture, its open mark (child 0) and an
// icon with a caption. A tab the menu shows at `shownScale` (the shop and
// upgrade tabs pop in at a larger scale) is built that much smaller, so that
// every tab rests at the same size on screen. The mark sits under the caption.
Button& Tab(engine::World& w, const char* name, Transform* parent, const char* icon, const char* caption, float x,
            float shownScale = 1) {
  const float k = 1 / shownScale;
  GameObject& e = engine::ui::CreateElement(w, name, parent, {0.5f, 1}, {x, -130}, {150 * k, 96 * k});
  auto& image = e.AddComponent<Image>(Sprite::Get("ui/tab"));
  image.color = kTabIdle;
  auto& button = e.AddComponent<Button>();
  // The mark's bar and arrow fill the lowest third of its picture.
  Picture(w, "mark", &e.GetTransform(), "ui/tab_mark", {0.5f, 0}, {0, 0}, {84 * k, 42 * k}).Object().SetActive(false);
  Picture(w, "icon", &e.GetTransform(), icon, {0.5f, 1}, {0, -6 * k}, {44 * k, 44 * k});
  Text(w, "caption", &e.GetTransform(), caption, 21 * k, {0.5f, 0}, {0, 19 * k}, {146 * k, 27 * k}).SetBold(true);
  AddClick(button);
  return button;
}

// A panel of the sheet's content area, filling it.
GameObject& SheetPanel(engine::World& w, const char* name, Transform* area) {
  GameObject& p = engine::ui::CreateElement(w, name, area);
  RectOf(p).Stretch();
  return p;
}

// An upgrade track card, by the child positions the menu reads: 0 the icon,
// 1 the title and effect lines, 2 the upgrade button with the cost label at
// its child 1's child 0.
GameObject& TrackCard(engine::World& w, const char* name, Transform* parent, const char* icon, float y,
                      const char* buttonName, Button*& upgrade) {
  Image& card = Picture(w, name, parent, "ui/panel_small", {0.5f, 1}, {0, y}, {620, 300});
  card.color = kCardTint;
  Transform* c = &card.GetTransform();
  Picture(w, "icon", c, icon, {0, 1}, {30, -40}, {110, 110});
  GameObject& lines = engine::ui::CreateElement(w, "lines", c, {0, 1}, {165, -30}, {430, 150});
  Text(w, "title", &lines.GetTransform(), "", 40, {0.5f, 1}, {0, 0}, {430, 54}, kInk, Alignment::MiddleLeft)
      .SetBold(true);
  Text(w, "effect", &lines.GetTransform(), "", 28, {0.5f, 1}, {0, -56}, {430, 90}, kInk, Alignment::UpperLeft);
  upgrade = &LabelledButton(w, buttonName, c, "ui/button_green", "UPGRADE", {0.5f, 0}, {0, 25}, {400, 110});
  auto& caption = RectOf(upgrade->GetTransform().Child(0).Object());
  caption.SetSize({220, 110});
  caption.SetAnchoredPosition({-80, 4});
  upgrade->GetTransform().Child(0).Object().GetComponent<Label>()->SetFontSize(40);
  Image& cost = Picture(w, "cost", &upgrade->GetTransform(), "ui/counter_plate", {1, 0.5f}, {-18, 4}, {150, 62});
  Label& price = Text(w, "value", &cost.GetTransform(), "0", 32, {0.5f, 0.5f}, {27, 0}, {84, 56}, kCream);
  price.SetBold(true);
  price.SetShrinkToFit(true);
  Picture(w, "coin", &cost.GetTransform(), "ui/icons/coin", {0, 0.5f}, {2, 0}, {50, 50});
  return card.Object();
}

// A setting row: icon, caption and the on/off button whose "On"/"Off" label
// (child 0) sits left of the switch picture.
Button& SettingRow(engine::World& w, const char* name, Transform* parent, const char* icon, const char* caption, float y) {
  Image& row = Picture(w, name, parent, "ui/panel_small", {0.5f, 1}, {0, y}, {620, 150});
  row.color = kCardTint;
  Picture(w, "icon", &row.GetTransform(), icon, {0, 0.5f}, {25, 0}, {80, 80});
  Text(w, "caption", &row.GetTransform(), caption, 34, {0, 0.5f}, {120, 0}, {210, 60}, kInk, Alignment::MiddleLeft)
      .SetBold(true);
  GameObject& e = engine::ui::CreateElement(w, std::string("btn") + name, &row.GetTransform(), {1, 0.5f}, {-30, 0},
                                            {180, 84});
  e.AddComponent<Image>(Sprite::Get("ui/toggle_on"));
  auto& button = e.AddComponent<Button>();
  Text(w, "state", &e.GetTransform(), "On", 34, {0, 0.5f}, {-75, 0}, {70, 60}, kInk).SetBold(true);
  AddClick(button);
  return button;
}

// A cup of the best-score panel with its cover (child 0) and threshold.
Image& Cup(engine::World& w, const char* name, Transform* parent, const char* kind, int score, float x) {
  Image& cup = Picture(w, name, parent, (std::string("ui/cup_") + kind).c_str(), {0.5f, 1}, {x, -340}, {180, 220});
  cup.color = {0.55f, 0.55f, 0.6f, 1};
  Picture(w, "cover", &cup.GetTransform(), (std::string("ui/cup_") + kind + "_cover").c_str(), {0.5f, 0.5f}, {0, 0},
          {180, 220});
  Text(w, "score", parent, std::to_string(score), 34, {0.5f, 1}, {x, -570}, {180, 50}).SetBold(true);
  return cup;
}

struct Sheet {
  GameObject* shopArea = nullptr;
};

Sheet BuildSheet(engine::World& w, Transform* canvas, menu::GMUI_Menu& m) {
  GameObject& sheet = engine::ui::CreateElement(w, "PanInfo", canvas, {0.5f, 1}, {0, kSheetHeight * 0.5f},
                                                {720, kSheetHeight});
  RectOf(sheet).SetPivot({0.5f, 0.5f});  // it slides by half its height either side of the screen's top
  Image& shade = sheet.AddComponent<Image>();
  shade.color = Color::Clear();  // catches the presses meant for the screen behind the sheet
  m.panInfo = &sheet;
  Transform* s = &sheet.GetTransform();

  Image& body = Picture(w, "Body", s, "ui/panel", {0.5f, 1}, {0, -222}, {700, 838});
  body.raycastTarget = true;

  m.btnShop = &Tab(w, "btnShop", s, "ui/icons/shop", "SHOP", -265, menu::GMUI_Menu::kOnlineTabScale);
  m.btnStatus = &Tab(w, "btnStatus", s, "ui/icons/upgrade", "UPGRADE", -90, menu::GMUI_Menu::kOnlineTabScale);
  m.btnSettings = &Tab(w, "btnSettings", s, "ui/icons/settings", "SETTINGS", 85);
  m.btnHighScore = &Tab(w, "btnHighScore", s, "ui/icons/trophy", "BEST", 250);
  // The shop and upgrade tabs appear, larger, when the sheet opens online.
  for (Button* tab : {m.btnShop, m.btnStatus}) tab->GetTransform().SetLocalScale({0, 0, 0});

  GameObject& area = engine::ui::CreateElement(w, "Content", s, {0.5f, 1}, {0, -250}, {650, 790});
  Transform* a = &area.GetTransform();

  // Shop: the shop's lists mount into its area.
  GameObject& shop = SheetPanel(w, "PanShop", a);
  Text(w, "title", &shop.GetTransform(), "SHOP", 46, {0.5f, 1}, {0, -22}, {600, 60}).SetBold(true);
  GameObject& shopArea = engine::ui::CreateElement(w, "ShopArea", &shop.GetTransform(), {0.5f, 0}, {0, 10}, {650, 670});
  m.panShop = &shop;

  // Upgrades.
  GameObject& status = SheetPanel(w, "PanStatus", a);
  Text(w, "title", &status.GetTransform(), "UPGRADES", 46, {0.5f, 1}, {0, -22}, {600, 60}).SetBold(true);
  m.objTimer = &TrackCard(w, "Timer", &status.GetTransform(), "ui/icons/timer", -100, "btnStatusTimer", m.btnStatusTimer);
  m.objBody = &TrackCard(w, "Body", &status.GetTransform(), "ui/icons/glove", -420, "btnStatusBody", m.btnStatusBody);
  m.panStatus = &status;

  // Settings.
  GameObject& settings = SheetPanel(w, "PanSettings", a);
  Text(w, "title", &settings.GetTransform(), "SETTINGS", 46, {0.5f, 1}, {0, -22}, {600, 60}).SetBold(true);
  m.btnMusic = &SettingRow(w, "Music", &settings.GetTransform(), "ui/icons/music_on", "MUSIC", -110);
  m.btnVibrate = &SettingRow(w, "Vibrate", &settings.GetTransform(), "ui/icons/vibrate_on", "VIBRATION", -280);
  // Our other games, on the web.
  Image& more = Picture(w, "More", &settings.GetTransform(), "ui/panel_small", {0.5f, 1}, {0, -450}, {620, 150});
  more.color = kCardTint;
  Picture(w, "icon", &more.GetTransform(), "ui/icons/play", {0, 0.5f}, {25, 0}, {80, 80});
  Text(w, "caption", &more.GetTransform(), "MORE GAMES", 34, {0, 0.5f}, {120, 0}, {230, 60}, kInk, Alignment::MiddleLeft)
      .SetBold(true);
  Button& link = LabelledButton(w, "btnMoreGames", &more.GetTransform(), "ui/button_purple_small", "VISIT", {1, 0.5f},
                                {-30, 0}, {200, 84});
  link.Object().AddComponent<menu::UI_ButtonURL>().URLlink = "https://games.knockouttower.app";
  m.spriteOn = Sprite::Get("ui/toggle_on");
  m.spriteOff = Sprite::Get("ui/toggle_off");
  m.panSettings = &settings;

  // Best score and its cups.
  GameObject& best = SheetPanel(w, "PanHighScore", a);
  Transform* b = &best.GetTransform();
  Text(w, "title", b, "BEST SCORE", 46, {0.5f, 1}, {0, -22}, {600, 60}).SetBold(true);
  Picture(w, "badge", b, "ui/level_badge", {0.5f, 1}, {0, -100}, {200, 200});
  // Inside the badge's round middle, six digits too.
  m.textHighScore = &Text(w, "textHighScore", b, "0", 64, {0.5f, 1}, {0, -155}, {130, 90}, kCream);
  m.textHighScore->SetBold(true);
  m.textHighScore->SetShrinkToFit(true);
  m.cup1 = &Cup(w, "cup1", b, "bronze", menu::GMUI_Menu::kCupScores[0], -200);
  m.cup2 = &Cup(w, "cup2", b, "silver", menu::GMUI_Menu::kCupScores[1], 0);
  m.cup3 = &Cup(w, "cup3", b, "gold", menu::GMUI_Menu::kCupScores[2], 200);
  Text(w, "hint", b, "Reach a score to win its cup", 30, {0.5f, 1}, {0, -660}, {600, 50});
  m.panHighScore = &best;

  // The settings panel is the one open when the sheet first comes down.
  for (GameObject* p : {m.panShop, m.panStatus, m.panHighScore}) p->SetActive(false);
  m.btnSettings->Object().GetComponent<Image>()->color = kTabActive;
  m.btnSettings->GetTransform().Child(0).Object().SetActive(true);
  m.colorActive = kTabActive;
  m.colorDeactive = kTabIdle;

  // The notice of a missing network, over the top of the content.
  // Opaque and tall enough to hide the panel title under it.
  Image& notice = Picture(w, "PanConnect", a, "ui/white", {0.5f, 1}, {0, 4}, {630, 104});
  notice.color = {0.93f, 0.3f, 0.25f, 1};
  Text(w, "text", &notice.GetTransform(), "No connection: the shop and upgrades open when you are online", 26,
       {0.5f, 0.5f}, {0, 0}, {600, 84}, kCream)
      .SetBold(true);
  notice.Object().SetActive(false);
  m.panConnect = &notice.Object();

  return {&shopArea};
}

// The gift panel: the eight steps of the daily reward, three to a row.
menu::UIDailyReward& BuildGift(engine::World& w, Transform* canvas, menu::GMUI_Menu& m) {
  GameObject& dim = engine::ui::CreateElement(w, "PanGift", canvas);
  RectOf(dim).Stretch();
  dim.AddComponent<Image>().color = Color::Clear();  // catches every press behind the panel; the blur dims
  Image& panel = Picture(w, "panel", &dim.GetTransform(), "ui/panel", {0.5f, 0.5f}, {0, -10}, {660, 900});
  panel.raycastTarget = true;
  Transform* p = &panel.GetTransform();
  Image& ribbon = Picture(w, "ribbon", p, "ui/ribbon", {0.5f, 1}, {0, -10}, {560, 130});
  Text(w, "title", &ribbon.GetTransform(), "DAILY REWARD", 50, {0.5f, 0.5f}, {0, 8}, {500, 100}, kCream).SetBold(true);
  Text(w, "hint", p, "Come back every day for a bigger prize", 28, {0.5f, 1}, {0, -150}, {600, 44});
  Label& claimHint = Text(w, "claim", p, menu::UIDailyReward::kHintClaim, 28, {0.5f, 1}, {0, -815}, {600, 44});

  // The reward panel's controller stays active while the panel is hidden, so
  // it shows the step (and the gift button) from the menu's first frame.
  auto& reward = engine::ui::CreateElement(w, "DailyReward", canvas).AddComponent<menu::UIDailyReward>();
  reward.textHint = &claimHint;
  for (int i = 0; i < 8; ++i) {
    const bool big = i == menu::UIDailyReward::kItemStep;
    const float x = big ? 85 : -205 + static_cast<float>(i % 3) * 205;
    const float y = -210 - static_cast<float>(i / 3) * 200;
    const Vec2 size = big ? Vec2{320, 180} : Vec2{150, 180};
    const std::string day = "DAY " + std::to_string(i + 1);
    GameObject* button = nullptr;
    if (!big) {
      GameObject& e = engine::ui::CreateElement(w, "Day" + std::to_string(i + 1), p, {0.5f, 1}, {x, y}, size);
      e.AddComponent<Image>(Sprite::Get("ui/day"));
      Text(w, "day", &e.GetTransform(), day, 26, {0.5f, 1}, {0, -8}, {134, 38}, kCream).SetBold(true);
      Text(w, "amount", &e.GetTransform(), "+" + std::to_string(kDailyGold[i]), 30, {0.5f, 0}, {0, 12}, {134, 36})
          .SetBold(true);
      Picture(w, "cover", &e.GetTransform(), "ui/day_cover", {0.5f, 0.5f}, {0, 0}, size);
      reward.claimedMark.push_back(
          &Picture(w, "claimed", &e.GetTransform(), "ui/day_claimed", {0.5f, 0.5f}, {0, 0}, size).Object());
      button = &e;
    } else {
      // The prize shows under the last step's cover, which is its child 0:
      // the card and the prize are drawn first, the button over them.
      Image& card = Picture(w, "Day8Card", p, "ui/day_big", {0.5f, 1}, {x, y}, size);
      Text(w, "day", &card.GetTransform(), day, 26, {0.5f, 1}, {0, -8}, {300, 38}, kCream).SetBold(true);
      Picture(w, "skin", &card.GetTransform(), "items/skins/skin_4", {0.5f, 0}, {-60, 20}, {100, 100}).preserveAspect =
          true;
      Picture(w, "hat", &card.GetTransform(), "items/hats/hat_13", {0.5f, 0}, {60, 30}, {110, 80}).preserveAspect = true;
      GameObject& e = engine::ui::CreateElement(w, "Day8", p, {0.5f, 1}, {x, y}, size);
      e.AddComponent<Image>().color = Color::Clear();
      Picture(w, "cover", &e.GetTransform(), "ui/day_big_cover", {0.5f, 0.5f}, {0, 0}, size);
      reward.claimedMark.push_back(
          &Picture(w, "claimed", &e.GetTransform(), "ui/day_big_claimed", {0.5f, 0.5f}, {0, 0}, size).Object());
      button = &e;
    }
    auto& b = button->AddComponent<Button>();
    b.disabledTint = {0.9f, 0.9f, 0.9f, 1};  // reached and claimed steps stay readable
    AddClick(b);
    reward.btnDay.push_back(&b);
  }
  reward.listGold = kDailyGold;
  m.btnGiftClose = &IconButton(w, "btnGiftClose", p, "ui/button_round_red", "ui/icons/close", {1, 1}, {-30, -20}, 96);
  m.panGift = &dim;
  reward.btnGift = m.btnGift;
  dim.SetActive(false);
  return reward;
}

}  // namespace

void BuildMenuScene(engine::World& w) {
  AddSceneManagers(w);
  core::PlayItem& character = BuildRing(w, {0, -2.1f, 0}, 1.6f);

  auto& canvasObject = w.CreateObject("Canvas");
  canvasObject.AddComponent<engine::ui::Canvas>();
  Transform* canvas = &canvasObject.GetTransform();
  auto& m = canvasObject.AddComponent<menu::GMUI_Menu>();
  m.characterLook = &character;

  // The screen under the sheet: title, play, gift and dressing room.
  GameObject& home = engine::ui::CreateElement(w, "Home", canvas);
  RectOf(home).Stretch();
  Transform* h = &home.GetTransform();
  Picture(w, "emblem", h, "ui/emblem", {0.5f, 1}, {0, -110}, {300, 244});
  Image& ribbon = Picture(w, "ribbon", h, "ui/ribbon", {0.5f, 1}, {0, -330}, {600, 140});
  Text(w, "title", &ribbon.GetTransform(), "KNOCKOUT TOWER", 54, {0.5f, 0.5f}, {0, 8}, {540, 100}, kCream)
      .SetBold(true);
  m.btnStart = &IconButton(w, "btnStart", h, "ui/button_play", "ui/icons/play", {0.5f, 0}, {0, 110}, 240);
  m.btnStart->GetTransform().Child(0).Object().SetActive(false);  // the play picture has its own triangle
  m.btnCharacters = &IconButton(w, "btnCharacters", h, "ui/button_round_purple", "ui/icons/glove", {0.5f, 0},
                                {-250, 165}, 130);
  Text(w, "caption", &m.btnCharacters->GetTransform(), "LOOKS", 28, {0.5f, 0}, {0, -40}, {160, 40}).SetBold(true);
  m.btnGift = &IconButton(w, "btnGift", h, "ui/button_round_green", "ui/icons/gift", {0.5f, 0}, {250, 165}, 130);
  Text(w, "caption", &m.btnGift->GetTransform(), "GIFT", 28, {0.5f, 0}, {0, -40}, {160, 40}).SetBold(true);

  // The shared blur lies over the home screen and behind the sheet and the
  // gift panel.
  hud::GM_Animation& panels = BuildPanelAnimation(w, *canvas);
  const Sheet sheet = BuildSheet(w, canvas, m);

  // The sheet's toggle stays in view in the top bar, open or closed.
  GameObject& top = engine::ui::CreateElement(w, "TopBar", canvas);
  RectOf(top).Stretch();
  m.btnStatusTemp = &LabelledButton(w, "btnStatusTemp", &top.GetTransform(), "ui/button_secondary_small", "MENU",
                                    {1, 1}, {-10, -18}, {180, 80});
  m.btnPanVideo = &IconButton(w, "btnPanVideo", &top.GetTransform(), "ui/button_round_green", "ui/icons/video_coin",
                              {0, 1}, {445, -20}, 76);
  // The balances stay in view over the sheet, and over the buy panel (put
  // just before them), so the player sees what he can afford.
  GameObject& balances = engine::ui::CreateElement(w, "Balances", canvas);
  RectOf(balances).Stretch();
  m.textGold = &Balance(w, "Gold", &balances.GetTransform(), "ui/icons/coin", 25);
  m.textVideo = &Balance(w, "Video", &balances.GetTransform(), "ui/icons/video_coin", 245);

  menu::UIDailyReward& reward = BuildGift(w, canvas, m);
  w.CreateObject("MenuReport").AddComponent<menu::MenuReport>().reward = &reward;
  const ShopLists shop = BuildMenuShop({w, *sheet.shopArea, m, character});
  shop.panelBuy.GetTransform().SetSiblingIndex(balances.GetTransform().SiblingIndex());

  // Escape and Back close the newest panel, then the sheet; with nothing
  // open they do nothing.
  CloseOnBack(shop.panelBuy.Object(), *shop.shop.btnClosePanelBuy, panels);
  CloseOnBack(*m.panGift, *m.btnGiftClose, panels);
  m.panInfo->AddComponent<engine::ui::BackHandler>([&m] {
    if (!m.panStatusOpen) return false;
    m.btnStatusTemp->Press();
    return true;
  });
  hud::GameMasterUI& overlay = BuildOverlay(w);
  overlay.SetGiftGiver(ads::GiftCode::VideoCoin, m, m);
  // The banner comes with the sheet: it goes under the sheet's lower edge.
  if (overlay.bannerVESK) RectOf(*overlay.bannerVESK).SetAnchoredPosition({0, 8});
}

}  // namespace scenes
