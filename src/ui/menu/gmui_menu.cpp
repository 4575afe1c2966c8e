/*
 * Runs the main menu by turning button presses into profile changes and then redrawing from the
 * profile. Wake fills in missing settings before anything reads them, and FirstFrame wires the
 * buttons, draws the stored scores, balances, tracks and switches, and leaves the rest to the
 * presses. An upgrade or a coin grant writes to the data manager first and calls the display
 * methods afterwards, so the labels show the stored result. The helpers at the top accept null,
 * which lets a scene leave out buttons, labels or whole panels.
 */
#include "ui/menu/gmui_menu.h"

#include <algorithm>

#include "audio/gm_audio.h"
#include "core/gm_scene.h"
#include "core/boxer/play_item.h"
#include "core/gmcore.h"
#include "data/create_status.h"
#include "data/game_manager_data.h"
#include "data/player_messages.h"
#include "engine/scene/game_object.h"
#include "engine/platform/links.h"
#include "engine/platform/settings_store.h"
#include "engine/tween/tween.h"
#include "engine/tween/ui_tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "ui/common/game_master_ui.h"
#include "ui/common/gm_animation.h"
#include "ui/menu/float_text.h"
#include "ui/menu/item_select_manager.h"

namespace menu {
namespace {

using engine::GameObject;
using engine::ui::Button;
using engine::ui::Label;

void Wire(Button* button, std::function<void()> action) {
  if (button) button->onClick.AddListener(std::move(action));
}

// The object at child `index` of `parent`, or null.
GameObject* ChildOf(GameObject* parent, std::size_t index) {
  // The bounds check returns null instead of asking the transform for a child it lacks. Since a
  // null parent also gives null, calls can be nested to walk down several levels without a test at
  // each one.
  if (!parent || index >= parent->GetTransform().ChildCount()) return nullptr;
  return &parent->GetTransform().Child(index).Object();
}

void SetActive(GameObject* o, bool active) {
  if (o) o->SetActive(active);
}

Label* LabelAt(GameObject* o) { return o ? o->GetComponent<Label>() : nullptr; }

void SetText(Label* label, const std::string& text) {
  if (label) label->SetText(text);
}

void Tint(Button* button, engine::Color color) {
  if (!button) return;
  if (auto* image = button->Object().GetComponent<engine::ui::Image>()) image->color = color;
}

void ScaleAtOnce(Button* button, engine::Vec3 scale) {
  if (button) button->GetTransform().SetLocalScale(scale);
}

}  // namespace

// The pointer leads into the data manager's own catalogue, so the caller does not own it.
const data::CreateStatus* TrackOf(std::string_view name) {
  auto* store = data::GameManagerData::Instance();
  if (!store) return nullptr;
  if (name == "Timer") return &store->statusTimer;
  if (name == "Body") return &store->statusBody;
  return nullptr;
}

void GMUI_Menu::Wake() {
  auto& settings = engine::SettingsStore::Get();
  // Readers in this class fall back to 0, which means off, so a fresh profile needs an explicit 1
  // to start with everything on. Testing HasKey first keeps a 0 the player has chosen.
  for (const char* key : {"sound", "music", "vibrate"})
    if (!settings.HasKey(key)) settings.SetInt(key, 1);
  RegisterInstance(engine::DuplicatePolicy::KeepFirst);
}

void GMUI_Menu::FirstFrame() {
  if (auto* gameCore = core::GMCORE::Instance()) gameCore->SetStatus(core::GMCORE::GameStatus::BeforeGameStart);
  GameObject* panels[] = {panShop, panStatus, panSettings, panHighScore};
  // PulsePanel finds its entry by panel pointer, so the order here is free, but a panel left out
  // of this list would open without a pulse.
  for (std::size_t i = 0; i < pulses_.size(); ++i) pulses_[i].panel = panels[i];

  Wire(btnStart, [] {
    // The press shows at once: the curtain draws shut while the run loads.
    if (auto* overlay = hud::GameMasterUI::Instance()) overlay->CloseCurtain(kPlayCurtain);
    if (auto* scenes = core::GM_Scene::Instance()) scenes->startScene();
  });
  Wire(btnShop, [this] { SwitchPannel(panShop, btnShop); });
  Wire(btnStatus, [this] { SwitchPannel(panStatus, btnStatus); });
  Wire(btnSettings, [this] { SwitchPannel(panSettings, btnSettings); });
  Wire(btnHighScore, [this] { SwitchPannel(panHighScore, btnHighScore); });
  Wire(btnPanVideo, [this] { OfferVideoCoin(); });
  Wire(btnStatusTemp, [this] { PanStatusOpen(); });
  Wire(btnMusic, [this] { ButtonToggle("music", btnMusic); });
  Wire(btnVibrate, [this] { ButtonToggle("vibrate", btnVibrate); });
  Wire(btnGift, [this] { OpenGift(true); });
  Wire(btnGiftClose, [this] { OpenGift(false); });
  Wire(btnCharacters, [] {
    if (auto* scenes = core::GM_Scene::Instance()) scenes->characterScense();
  });

  HighScorePannel();
  RefeshGold();
  StatusPannel("Timer");
  StatusPannel("Body");
  ShowSetting("music", btnMusic);
  ShowSetting("vibrate", btnVibrate);

  Wire(btnStatusTimer, [this] { SetStatus("Timer"); });
  Wire(btnStatusBody, [this] { SetStatus("Body"); });
}

void GMUI_Menu::RefeshGold() {
  auto* store = data::GameManagerData::Instance();
  if (!store) return;
  SetText(textGold, std::to_string(store->GetGold(data::CoinKind::Coins)));
  SetText(textVideo, std::to_string(store->GetGold(data::CoinKind::VideoCoins)));
}

void GMUI_Menu::SetGoldVideo() {
  if (auto* store = data::GameManagerData::Instance()) {
    // The amount is a change, not a new balance: true adds it, while SetStatus passes false to
    // take a price away. The limit is tested before the grant, so 19 becomes 20 and at 20 the
    // player gets the message.
    if (store->GetGold(data::CoinKind::VideoCoins) < kMaxVideoCoins) store->SetGold(data::CoinKind::VideoCoins, 1, true);
    else Message("Only get 20 video coin!");
  }
  RefeshGold();
}

void GMUI_Menu::HighScorePannel() {
  auto* store = data::GameManagerData::Instance();
  if (!store) return;
  const int high = store->GetHighScore();
  SetText(textHighScore, std::to_string(high));
  engine::ui::Image* cups[] = {cup1, cup2, cup3};
  for (std::size_t i = 0; i < kCupScores.size(); ++i) {
    // Reaching a score exactly wins its cup: a high score of 250 uncovers cup1 and cup2 and leaves
    // cup3 covered. A missing cup is skipped without stopping the later ones.
    if (!cups[i] || high < kCupScores[i]) continue;
    cups[i]->color = engine::Color::White();
    SetActive(ChildOf(&cups[i]->Object(), 0), false);
  }
}

// Redraws one track panel from the stored level and changes nothing in the profile, so it can be
// called at any time. An unknown name or an unassigned panel leaves the display as it is.
void GMUI_Menu::StatusPannel(std::string_view name) {
  const data::CreateStatus* track = TrackOf(name);
  GameObject* panel = name == "Timer" ? objTimer : name == "Body" ? objBody : nullptr;
  if (!track || !panel) return;
  GameObject* lines = ChildOf(panel, 1);
  GameObject* upgrade = ChildOf(panel, 2);
  Label* cost = LabelAt(ChildOf(ChildOf(upgrade, 1), 0));
  // The coin beside the price; a track at its end costs nothing more.
  GameObject* coin = ChildOf(ChildOf(upgrade, 1), 1);
  Button* button = upgrade ? upgrade->GetComponent<Button>() : nullptr;
  const int count = static_cast<int>(track->status.size());
  // An empty track has to leave here: the clamp below would get an upper bound of -1, under its
  // lower bound of 0, and there would be no entry to index.
  if (count == 0) {
    SetText(LabelAt(ChildOf(lines, 0)), track->title);
    SetText(LabelAt(ChildOf(lines, 1)), track->description);
    SetText(cost, "Max");
    SetActive(coin, false);
    if (button) button->interactable = false;
    return;
  }
  // A level stored beyond the track's last one (the catalogue was shortened
  // after the profile was saved) shows as the last level.
  const int level = std::clamp(data::GameManagerData::Instance()->GetStatusLevel(name), 0, count - 1);
  const data::StatusInfo& entry = track->status[static_cast<std::size_t>(level)];
  // The number in brackets is the entry's own id, not its position in the track.
  SetText(LabelAt(ChildOf(lines, 0)), track->title + " [" + std::to_string(entry.id) + "]");
  SetText(LabelAt(ChildOf(lines, 1)),
          entry.status != 0 ? track->description + " " + FloatText(entry.status) + "%" : track->description);
  SetText(cost, std::to_string(entry.cost));
  SetActive(coin, level != count - 1);
  // The last entry's cost is never charged, so "Max" replaces it. With four entries, level 2 still
  // shows a price and level 3 shows "Max" with the button disabled.
  if (level == count - 1) {
    SetText(cost, "Max");
    if (button) button->interactable = false;
  }
}

// Buys the next level of a track. Both refusals come before any write, so a refused press leaves
// the profile untouched.
void GMUI_Menu::SetStatus(std::string_view name) {
  auto* store = data::GameManagerData::Instance();
  const data::CreateStatus* track = TrackOf(name);
  if (!store || !track) return;
  const int count = static_cast<int>(track->status.size());
  const int level = store->GetStatusLevel(name);
  // At or beyond the last level nothing more can be bought.
  if (level >= count - 1) {
    Message("Already is max level");
    return;
  }
  // The price of moving up is held by the level being left: going from level 1 to level 2 costs
  // what entry 1 says. A negative stored level is read as 0 to keep the index valid.
  const int cost = track->status[static_cast<std::size_t>(std::max(level, 0))].cost;
  if (store->GetGold(data::CoinKind::Coins) < cost) {
    Message("Not enough gold");
    return;
  }
  {
    // The price and the level (and the skin a Body level gives) are one save.
    data::GameManagerData::Step step(*store);
    store->SetGold(data::CoinKind::Coins, cost, false);
    store->SetStatusLevel(name);
  }
  // The redraw reads the profile again, so it has to follow the block above.
  RefeshGold();
  StatusPannel(name);
  if (name == "Body") RefreshShopAfterBody();
}

// Closes all four panels and then opens one, so pressing the tab of the open panel keeps it open
// and only repeats the pulse.
void GMUI_Menu::SwitchPannel(GameObject* obj, Button* btn) {
  for (GameObject* panel : {panStatus, panShop, panSettings, panHighScore}) SetActive(panel, false);
  // Every tab loses its mark, so only the open panel's tab shows as open.
  for (Button* tab : {btnShop, btnStatus, btnSettings, btnHighScore}) {
    if (tab) SetActive(ChildOf(&tab->Object(), 0), false);
    Tint(tab, colorDeactive);
  }
  // This must follow the loop, which has just cleared the same tab along with the others.
  Tint(btn, colorActive);
  if (btn) SetActive(ChildOf(&btn->Object(), 0), true);
  SetActive(obj, true);
  PulsePanel(obj);
}

void GMUI_Menu::PulsePanel(GameObject* obj) {
  if (!obj) return;
  Pulse* pulse = nullptr;
  for (Pulse& p : pulses_)
    if (p.panel == obj) pulse = &p;
  if (!pulse) return;
  // A pulse grows from the panel's scale at rest: one still running is
  // dropped and the new one starts where it started, so fast presses never
  // leave the panel larger.
  if (!pulse->grow.IsRunning() && !pulse->settle.IsRunning()) pulse->rest = obj->GetTransform().LocalScale();
  pulse->grow.Kill();
  pulse->settle.Kill();
  const float s = pulse->rest.x;
  // The growth shrinks as the resting scale rises: 1 peaks at 1.05, 0.5 at 0.6 and 2 at 2.025. The
  // resting x must not be 0, and it is used for y as well, so a panel is expected to have equal x
  // and y scales.
  const float peak = s + 0.05f / s;
  obj->GetTransform().SetLocalScale({s, s, 1});
  pulse->grow = engine::tween::LocalScale(*obj, {peak, peak, 1}, 0.15f);
  // The delay equals the length of the growth, so the two tweens run one after the other, 0.3
  // seconds in all. Change both times together or they will overlap on the same scale.
  pulse->settle = engine::tween::LocalScale(*obj, {s, s, 1}, 0.15f).SetDelay(0.15f);
}

// The flag still holds the old state while the branches run and flips at the end, without waiting
// for the slide. For a panel 400 high, closing moves it to y 200 and opening to y -200.
void GMUI_Menu::PanStatusOpen() {
  if (!panInfo) return;
  auto& rect = engine::ui::RectOf(*panInfo);
  const float h = rect.Size().y;
  if (panStatusOpen) {
    BlurScreen(false);
    engine::tween::AnchoredPosition(rect, {0, h * 0.5f}, 0.5f);
    ScaleAtOnce(btnShop, {0, 0, 0});
    ScaleAtOnce(btnStatus, {0, 0, 0});
    Banner(false);
  } else {
    BlurScreen(true);
    engine::tween::AnchoredPosition(rect, {0, h * -0.5f}, 0.5f);
    if (engine::links::IsReachable()) {
      SetActive(panConnect, false);
      ScaleAtOnce(btnShop, {kOnlineTabScale, kOnlineTabScale, 0});
      ScaleAtOnce(btnStatus, {kOnlineTabScale, kOnlineTabScale, 0});
      Banner(true);
    } else {
      // Offline the two tabs are not scaled up, so after an earlier closing they stay at zero, out
      // of sight, with panConnect shown instead.
      SetActive(panConnect, true);
    }
  }
  panStatusOpen = !panStatusOpen;
}

void GMUI_Menu::ButtonToggle(std::string_view command, Button* obj) {
  auto& settings = engine::SettingsStore::Get();
  const int v = settings.GetInt(command, 0);
  if (v != 0 && v != 1) return;
  // Stored before ShowSetting, which reads the value back from the settings. From here on v is the
  // old value, so 0 means the switch has just been turned on.
  settings.SetInt(command, v == 0 ? 1 : 0);
  ShowSetting(command, obj);
  // The music follows its switch at once, not at the next scene.
  if (command == "music")
    if (auto* player = audio::GMAudio::Instance()) {
      if (v == 0 && !player->IsLooping("ThemeSound")) player->Play("ThemeSound");
      else player->Stop("ThemeSound");
    }
}

void GMUI_Menu::ShowSetting(std::string_view command, Button* obj) {
  if (!obj) return;
  const int v = engine::SettingsStore::Get().GetInt(command, 0);
  // A value other than 0 or 1 leaves the button's picture and label as they were, just as
  // ButtonToggle refuses to flip it.
  if (v != 0 && v != 1) return;
  auto* image = obj->Object().GetComponent<engine::ui::Image>();
  if (image) image->sprite = v == 1 ? spriteOn : spriteOff;
  SetText(LabelAt(ChildOf(&obj->Object(), 0)), v == 1 ? "On" : "Off");
}

void GMUI_Menu::GiveGift(ads::GiftCode code) {
  // Other gift codes are ignored here. This code matches the one OfferVideoCoin passes to the
  // overlay.
  if (code == ads::GiftCode::VideoCoin) SetGoldVideo();
}

void GMUI_Menu::RefreshSkin() {
  ItemSelectManager* shop = ItemSelectManager::Instance();
  // The shop's character comes first, and characterLook serves when there is no shop or it has no
  // character.
  core::PlayItem* look = shop && shop->playItem ? shop->playItem : characterLook;
  if (look) look->Active();
}

void GMUI_Menu::RefreshShopAfterBody() {
  RefreshSkin();
  if (ItemSelectManager* shop = ItemSelectManager::Instance()) {
    shop->RefeshChild(shop->skinContainer);
    shop->RefreshTatoo();
  }
}

void GMUI_Menu::Message(const std::string& text) { data::PlayerMessages::Show(text); }

void GMUI_Menu::OpenGift(bool open) {
  if (auto* panels = hud::GM_Animation::Instance()) panels->OpenPanel(panGift, open, 0.5f, true);
}

void GMUI_Menu::BlurScreen(bool active) {
  if (auto* panels = hud::GM_Animation::Instance()) panels->Blur(active);
}

void GMUI_Menu::Banner(bool show) {
  auto* overlay = hud::GameMasterUI::Instance();
  if (!overlay) return;
  if (show) overlay->ShowBanner();
  else overlay->HideBanner();
}

void GMUI_Menu::OfferVideoCoin() {
  // Only makes the offer. The coin is added when GiveGift is called with the same code.
  if (auto* overlay = hud::GameMasterUI::Instance()) overlay->BottomShow(ads::GiftCode::VideoCoin);
}

}  // namespace menu
