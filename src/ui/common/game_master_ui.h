// The overlay every scene carries above its own interface: a black backdrop
// that fades in and out in steps of 0.05 alpha every 0.05 s (half = 0.4,
// full = 1.0), four overlay panels driven by one animator (a left panel, the
// bottom gift offer, the message dialog and a level panel, eight triggers),
// the message dialog typed out one character a frame, the offer to watch a
// rewarded video for a gift and the grant of that gift once the video has
// paid out, and a promotion banner for another game of ours.
//
// Busy flags, not queues: `inProgress` is set while a fade runs (from inside
// the call that starts it), `isFading` while the backdrop is up. A request
// refused by them does nothing and leaves no trace:
//   LeftShow, BottomShow, NextLevelShow   refused while fading or up;
//   DialogShow                            refused while a fade runs; over an
//                                         overlay that is up it retypes;
//   the closing operations                refused while a fade runs;
//   ShowOffAll                            also does nothing with nothing up.
//
// Gift codes (`giftRecived`, the value of an ads::GiftCode): 0 none, 1 continue
// the run, 2 free coins, 3 a video coin, 4 put on the offered colour. The scene registers the giver of
// each code (SetGiftGiver); AdsGift grants the code on offer through it,
// clears it and saves the profile.
//
// Scene changes are not cuts: every scene opens from the black curtain in
// front of everything, which no press waits for and which no busy flag
// knows of, so the overlay's own panels are free from the first frame.
//
// One per scene (a second copy stays unregistered). The registered overlay is
// the advertising layer's gift sink and, from its first frame, the data
// layer's way to tell the player something (data::PlayerMessages).
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "ads/gift_sink.h"
#include "data/player_messages.h"
#include "engine/scene/component.h"
#include "engine/scene/interface_slot.h"
#include "engine/scene/sequence.h"
#include "engine/scene/single_instance.h"
#include "ui/common/another_game.h"
#include "ui/common/gift_giver.h"

namespace engine {
class Animator;
class GameObject;
namespace ui {
class Image;
class Label;
}  // namespace ui
}  // namespace engine

namespace hud {

class GameMasterUI : public engine::Component, public engine::SingleInstance<GameMasterUI>, public ads::GiftSink,
                     public data::PlayerMessages {
 public:
  engine::ui::Label* textDialog = nullptr;   // the dialog's text
  engine::ui::Label* textOffer = nullptr;    // the offer's line: what the video gives
  engine::GameObject* panOffer = nullptr;    // the gift offer; hidden once its gift is paid
  engine::ui::Image* panFade = nullptr;      // full-screen black backdrop; only its alpha changes
  // A full-screen black picture in front of everything, catching no
  // presses: the scene opens from it, and PLAY closes it before the run.
  engine::ui::Image* curtain = nullptr;
  engine::GameObject* loading = nullptr;     // busy mark; hidden when the overlay starts
  engine::GameObject* btnMoreGame = nullptr;
  engine::GameObject* btnMoreGame2 = nullptr;
  // The promotion banner: child 0 an image of the game holding two labels
  // (child 0 its name, child 1 its description); child 1 a button.
  engine::GameObject* bannerVESK = nullptr;
  int giftRecived = 0;  // the value of the ads::GiftCode on offer
  // The overlay panel that is up: 0 none, 1 left, 2 bottom offer, 3 dialog, 4 level.
  int typeShow = 0;
  bool isFading = false;
  bool inProgress = false;
  engine::Animator* anim = nullptr;          // taken from this object when the overlay starts
  std::vector<AnotherGame> anotherGame;

  // Backdrop alphas and the fade's step.
  static constexpr float kHalf = 0.4f;
  static constexpr float kFull = 1.0f;
  static constexpr float kStep = 0.05f;

  // The message every refused rewarded video gets.
  static constexpr std::string_view kNoAds = "No ads exists, please wait a few minutes";

  // Shows the promotion banner for a game of `anotherGame` picked at random
  // (nothing with an empty list); its button opens that game's link. The
  // banner stays under every modal: it is drawn below the overlay's dim, and
  // while a panel of the shared blur is open (a buy panel, the gift panel)
  // it waits hidden and comes back when the panel closes.
  virtual void ShowBanner();
  virtual void HideBanner();
  // The offer's watch control: shows a rewarded video when one is ready,
  // else tells the player there is none (the gift stays on offer). With no
  // gift on offer (paid or withdrawn) it only closes the offer.
  virtual void ShowAds();
  // Grants the gift on offer through its giver, clears the code, saves. The
  // offer, paid, goes: a thank-you comes over the backdrop alone.
  void AdsGift() override;
  virtual void LeftShow();
  virtual void LeftShowOff();
  // Offers gift `index` for watching a rewarded video.
  virtual void BottomShow(ads::GiftCode index);
  // Closes whichever overlay panel is up.
  virtual void ShowOffAll();
  virtual void BottomShowOff();
  // Shows `text` to the player, typed one character a frame; replaces a
  // message still being typed. Refused while a fade runs.
  void DialogShow(const std::string& text) override;
  virtual void DialogShowOff();
  // Seconds the curtain takes to open when a scene starts, in ten steps,
  // after two frames held black while the scene's first moves settle.
  static constexpr float kCurtainOpen = 0.3f;
  // Draws the curtain shut in ten steps over `seconds` (a scene change
  // follows); it opens again with the next scene.
  void CloseCurtain(float seconds);
  virtual void FadeIn(bool fadeHalforFull);
  virtual void FadeOut(bool fadeHalforFull);
  virtual void NextLevelShow();
  virtual void NextLevelShowOff();

  // The gift sink of the advertising layer.
  ads::GiftCode GiftRecived() const override { return static_cast<ads::GiftCode>(giftRecived); }
  void SetGiftRecived(ads::GiftCode code) override { giftRecived = static_cast<int>(code); }

  // The offer's line for gift `code`.
  static std::string_view OfferText(ads::GiftCode code);

  // Makes `giver` grant gift `code` (1 … 4) while `owner` lives.
  void SetGiftGiver(ads::GiftCode code, GiftGiver& giver, const engine::Tracked& owner);

  // Whether a dialog text is still being typed (tests, scripted runs).
  bool IsTyping() const { return typing_.IsRunning(); }

 protected:
  void Wake() override;
  void FirstFrame() override;
  void Destroyed() override;
  void LateTick() override;

 private:
  engine::Sequence Fade(bool fadeIn, bool fadeHalf);
  engine::Sequence Curtain(bool closing, float seconds);
  engine::Sequence TypeSentence();
  void Trigger(const char* name);
  void ShowBackdrop();
  void SetAlpha(float alpha);

  std::array<engine::InterfaceSlot<GiftGiver>, 5> givers_;
  engine::SequenceHandle typing_;
  engine::SequenceHandle curtainMove_;
  long long dialogsShown_ = 0;  // the summary's "dialogs"
  std::string sentence_;  // the text being typed; its capacity is kept between dialogs
  bool bannerWanted_ = false;  // shown by ShowBanner, not yet hidden by HideBanner
};

}  // namespace hud
