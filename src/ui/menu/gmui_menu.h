// The controller of the main menu ("Menu"): wires every button of the menu on
// its first frame, switches between the shop, upgrade, settings and
// high-score panels, slides the information panel in and out over a blurred
// screen, shows the coin and video-coin balances and the high score with its
// three cups, runs the two upgrade tracks "Timer" and "Body", flips the music
// and vibration settings, and grants one video coin per watched video (at
// most 20). Every number it shows lives in the profile (GameManagerData).
//
// Layout contracts, by child position:
// - a track panel (objTimer, objBody): child 1's child 0 is the title line,
//   child 1's child 1 the effect line; child 2 is the upgrade button and its
//   child 1's child 0 the cost label;
// - each cup image: child 0 covers it until the cup is won;
// - each tab button: an image tinted by the switch; child 0 marks the open tab;
// - each setting button: its image shows spriteOn / spriteOff; child 0 holds
//   the "On" / "Off" label.
//
// Beyond the bare rules, so that the menu never shows something untrue: a
// switch of panels clears the open mark of every tab, not only the shop's
// and the upgrades'; the setting buttons show the stored state from the
// first frame; the music button stops or starts the theme at once; a track
// level stored beyond its catalogue's last level shows and refuses as the
// last one, changing nothing stored.
//
// One per menu scene; the first one woken registers as the instance.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "engine/math.h"
#include "engine/scene/component.h"
#include "engine/scene/single_instance.h"
#include "engine/tween/tween_system.h"
#include "ui/common/gift_giver.h"

namespace engine {
class GameObject;
class Sprite;
namespace ui {
class Button;
class Image;
class Label;
class RectTransform;
}  // namespace ui
}  // namespace engine

namespace core {
class PlayItem;
}

namespace data {
struct CreateStatus;
}

namespace menu {

class GMUI_Menu : public engine::Component, public engine::SingleInstance<GMUI_Menu>, public hud::GiftGiver {
 public:
  engine::ui::Button* btnStart = nullptr;
  engine::ui::Button* btnShop = nullptr;
  engine::ui::Button* btnStatus = nullptr;
  engine::ui::Button* btnStatusTemp = nullptr;
  engine::ui::Button* btnSettings = nullptr;
  engine::ui::Button* btnHighScore = nullptr;
  engine::ui::Button* btnPanVideo = nullptr;
  engine::ui::Button* btnGift = nullptr;
  engine::ui::Button* btnGiftClose = nullptr;
  engine::GameObject* panShop = nullptr;
  engine::GameObject* panStatus = nullptr;
  engine::GameObject* panSettings = nullptr;
  engine::GameObject* panHighScore = nullptr;
  engine::GameObject* panInfo = nullptr;   // a UI element; slides vertically by its height
  engine::GameObject* panGift = nullptr;
  engine::GameObject* panConnect = nullptr;
  engine::Color colorActive{0, 0, 0, 1};
  engine::Color colorDeactive{0, 0, 0, 1};
  engine::ui::Button* btnMusic = nullptr;
  engine::ui::Button* btnVibrate = nullptr;
  const engine::Sprite* spriteOn = nullptr;
  const engine::Sprite* spriteOff = nullptr;
  engine::ui::Label* textHighScore = nullptr;
  engine::ui::Label* textGold = nullptr;
  engine::ui::Label* textVideo = nullptr;
  engine::ui::Image* cup1 = nullptr;
  engine::ui::Image* cup2 = nullptr;
  engine::ui::Image* cup3 = nullptr;
  engine::GameObject* objTimer = nullptr;
  engine::ui::Button* btnStatusTimer = nullptr;
  engine::GameObject* objBody = nullptr;
  engine::ui::Button* btnStatusBody = nullptr;
  bool panStatusOpen = false;
  // Opens the dressing room ("Menu_Characters").
  engine::ui::Button* btnCharacters = nullptr;
  // The menu character's look, refreshed after a "Body" upgrade (the shop's
  // own character, ItemSelectManager.playItem, when the shop has one).
  core::PlayItem* characterLook = nullptr;

  // High scores that win cup1, cup2 and cup3.
  static constexpr std::array<int, 3> kCupScores{150, 250, 350};
  // Seconds the curtain takes to shut after PLAY, within the run's loading wait.
  static constexpr float kPlayCurtain = 0.5f;
  // The scale the shop and upgrade tabs pop in at when the sheet opens online.
  static constexpr float kOnlineTabScale = 1.2f;
  // Most video coins the video gift fills up to.
  static constexpr int kMaxVideoCoins = 20;

  // Shows the coin and video-coin balances of the profile.
  void RefeshGold();
  // Grants one video coin while the balance is below 20, else tells the
  // player "Only get 20 video coin!"; shows the balances either way.
  void SetGoldVideo();
  // The overlay's grant of gift 3, one video coin (SetGoldVideo).
  void GiveGift(ads::GiftCode code) override;

 protected:
  void Wake() override;
  void FirstFrame() override;

 private:
  // A switched panel, the scale its pulse starts from and returns to, and
  // the pulse's two tweens.
  struct Pulse {
    engine::GameObject* panel = nullptr;
    engine::Vec3 rest{1, 1, 1};
    engine::Tween grow, settle;
  };

  void SetStatus(std::string_view name);
  void StatusPannel(std::string_view name);
  void HighScorePannel();
  void SwitchPannel(engine::GameObject* obj, engine::ui::Button* btn);
  void PanStatusOpen();
  void ButtonToggle(std::string_view command, engine::ui::Button* obj);
  void RefreshSkin();
  // Shows the stored state of a setting on its button.
  void ShowSetting(std::string_view command, engine::ui::Button* obj);
  void PulsePanel(engine::GameObject* obj);
  // The overlay and the panel animation of the scene, when they exist.
  static void Message(const std::string& text);
  void OpenGift(bool open);
  void BlurScreen(bool active);
  void Banner(bool show);
  void OfferVideoCoin();
  // After a "Body" upgrade: the character's look, the skin buttons' marks and
  // the tattoo section follow the new skin.
  void RefreshShopAfterBody();

  std::array<Pulse, 4> pulses_;
};

// The track of `name` ("Timer" or "Body") in the data manager's catalogue;
// null for any other name or without a data manager.
const data::CreateStatus* TrackOf(std::string_view name);

}  // namespace menu
