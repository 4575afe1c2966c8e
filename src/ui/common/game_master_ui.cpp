/*
 * Runs the scene's overlay: sequences step the backdrop, the curtain and the typed message, while
 * the panel calls fire animator triggers. Opening a panel records its number in typeShow and
 * brings up the backdrop; closing fires the matching off trigger and starts a fade-out, which
 * resets the state once the alpha has run down. A gift goes from BottomShow, which stores its
 * code, through ShowAds, which plays the video, to AdsGift, which finds the giver by that code.
 * Triggers need the animator that FirstFrame fetches; without it they are skipped.
 */
#include "ui/common/game_master_ui.h"

#include <optional>

#include "ads/ads_managers.h"
#include "data/game_manager_data.h"
#include "data/player_messages.h"
#include "engine/anim/animator.h"
#include "engine/platform/links.h"
#include "engine/platform/log.h"
#include "engine/platform/summary.h"
#include "engine/random.h"
#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "ui/common/gm_animation.h"

namespace hud {
namespace {

// An index past the last child gives null, so callers test the result before they set a text.
engine::ui::Label* LabelAt(engine::Transform& parent, std::size_t index) {
  return index < parent.ChildCount() ? parent.Child(index).Object().GetComponent<engine::ui::Label>() : nullptr;
}

void Hide(engine::GameObject* object) {
  if (object) object->SetActive(false);
}

// Length of the UTF-8 character that starts with `lead`, so that typing never
// shows half a character.
std::size_t CharLength(unsigned char lead) {
  // Tested from the longest form down, since a lead of 0xF0 or more would pass the lower limits
  // too. 0xE2 gives 3; ASCII and a stray continuation byte such as 0x80 give 1, so typing always
  // moves forward.
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
}

}  // namespace

void GameMasterUI::Wake() {
  // A second copy stops here, before it could take the first overlay's place as gift sink.
  if (!RegisterInstance(engine::DuplicatePolicy::KeepFirst)) return;
  ads::GiftSink::Register(*this, *this);
  sentence_.reserve(256);
}

void GameMasterUI::Destroyed() {
  ads::GiftSink::Unregister(*this);
  data::PlayerMessages::Unregister(*this);
  UnregisterInstance();
}

void GameMasterUI::FirstFrame() {
  Hide(loading);
  Hide(btnMoreGame);
  Hide(btnMoreGame2);
  Hide(bannerVESK);
  if (panFade) panFade->color = {0, 0, 0, 0};
  if (curtain) curtainMove_ = StartSequence(Curtain(false, kCurtainOpen));
  anim = Object().GetComponent<engine::Animator>();
  // Once the dialog can show: a message held for the overlay comes up now.
  if (Instance() == this) data::PlayerMessages::Register(*this, *this);
}

void GameMasterUI::SetGiftGiver(ads::GiftCode gift, GiftGiver& giver, const engine::Tracked& owner) {
  // The code indexes the array directly, so slot 0 of the five is never filled.
  const int code = static_cast<int>(gift);
  if (code < 1 || code >= static_cast<int>(givers_.size())) {
    engine::log::Warning("GameMasterUI: gift code " + std::to_string(code) + " has no place; codes are 1 to 4");
    return;
  }
  givers_[static_cast<std::size_t>(code)].Set(giver, owner);
}

void GameMasterUI::Trigger(const char* name) {
  if (anim) anim->SetTrigger(name);
}

void GameMasterUI::ShowBackdrop() {
  if (panFade) panFade->Object().SetActive(true);
}

void GameMasterUI::SetAlpha(float alpha) {
  if (panFade) panFade->color.a = alpha;
}

// ------------------------------------------------------------------- fades

void GameMasterUI::FadeIn(bool fadeHalforFull) { StartSequence(Fade(true, fadeHalforFull)); }

void GameMasterUI::FadeOut(bool fadeHalforFull) { StartSequence(Fade(false, fadeHalforFull)); }

engine::Sequence GameMasterUI::Fade(bool fadeIn, bool fadeHalf) {
  // Single precision on purpose: a half fade-in shows 0 … 0.35 in 8 steps,
  // a full one 0 … 0.95 in 20; the fade-outs count down the same way.
  const float target = fadeHalf ? kHalf : kFull;
  inProgress = true;
  if (fadeIn) {
    // Left true when the fade-in ends, because the backdrop is still up; the fade-out clears it.
    isFading = true;
    ShowBackdrop();
    float a = 0;
    for (;;) {
      SetAlpha(a);
      co_await engine::WaitSeconds{kStep};
      a += kStep;
      // The target ends the loop before it is drawn: a half fade rests at 0.35 and waits one more
      // step before inProgress clears.
      if (!(a < target)) break;
    }
    inProgress = false;
    co_return;
  }
  // Counts from the target the argument names, not from the alpha on screen, so closing with a
  // different half or full than the opening used would make the backdrop jump.
  float a = target;
  for (;;) {
    if (a <= 0) {
      if (panFade) panFade->Object().SetActive(false);
      isFading = false;
      inProgress = false;
      // The panel keeps its number after its off trigger until the backdrop is hidden; from here
      // on the next panel is accepted.
      typeShow = 0;
      co_return;
    }
    SetAlpha(a);
    co_await engine::WaitSeconds{kStep};
    a -= kStep;
  }
}

void GameMasterUI::CloseCurtain(float seconds) {
  if (!curtain) return;
  // An opening still under way would go on writing the alpha and hide the picture at its end, so
  // it is stopped before the closing starts.
  curtainMove_.Stop();
  curtainMove_ = StartSequence(Curtain(true, seconds));
}

engine::Sequence GameMasterUI::Curtain(bool closing, float seconds) {
  constexpr int kSteps = 10;
  // Used without a null test here: both places that start this sequence have tested the curtain.
  curtain->Object().SetActive(true);
  if (!closing) {
    // The scene's first frames (the background settling on the camera's
    // first move) are never seen.
    curtain->color = {0, 0, 0, 1};
    co_await engine::NextFrame{};
    co_await engine::NextFrame{};
  }
  // A closing takes over the alpha reached so far. From 0.4, step 5 of 10 gives 0.4 + 0.6 × 0.5 =
  // 0.7, and step 10 ends at 1.
  const float from = closing ? curtain->color.a : 1.0f;
  for (int step = 1; step <= kSteps; ++step) {
    const float t = static_cast<float>(step) / kSteps;
    curtain->color.a = closing ? from + (1 - from) * t : 1 - t;
    co_await engine::WaitSeconds{seconds / kSteps};
  }
  // A closed curtain stays active and black, covering the scene until it is left.
  if (!closing) curtain->Object().SetActive(false);
}

// ------------------------------------------------------------------ panels

void GameMasterUI::LeftShow() {
  if (inProgress || isFading) return;
  typeShow = 1;
  ShowBackdrop();
  Trigger("LeftShow");
  FadeIn(true);
}

void GameMasterUI::BottomShow(ads::GiftCode index) {
  // The refusal comes before any change, so a refused offer leaves the code and the line of the
  // current one as they are.
  if (inProgress || isFading) return;
  if (auto* ads = ads::AdsManagers::Instance()) ads->received = false;
  giftRecived = static_cast<int>(index);
  if (textOffer) textOffer->SetText(OfferText(index));
  typeShow = 2;
  ShowBackdrop();
  Trigger("BottomShow");
  FadeIn(true);
}

void GameMasterUI::DialogShow(const std::string& text) {
  if (inProgress) return;
  engine::summary::Set("dialogs", ++dialogsShown_);  // a short key and a number: nothing allocated
  // With a backdrop already up no new fade starts; the dialog goes over it at the alpha it has.
  if (!isFading) FadeIn(true);
  // Over an open offer this replaces 2 with 3, so ShowOffAll then fires the dialog's trigger.
  typeShow = 3;
  ShowBackdrop();
  // Must come before the assignment below: the typing sequence reads sentence_ through a view,
  // which a new text could leave dangling.
  typing_.Stop();
  sentence_.assign(text);
  typing_ = StartSequence(TypeSentence());
  Trigger("DialogShow");
}

std::string_view GameMasterUI::OfferText(ads::GiftCode code) {
  // The views point to string literals and so stay valid after the return; any code without a line
  // of its own gets the general one.
  switch (code) {
    case ads::GiftCode::Continue: return "Watch a video to the end and play on.";
    case ads::GiftCode::FreeCoins: return "Watch a video to the end for free coins.";
    case ads::GiftCode::VideoCoin: return "Watch a video to the end for a video coin.";
    case ads::GiftCode::Colour: return "Watch a video to the end to wear this colour.";
    default: return "Watch a video to the end to get your gift.";
  }
}

void GameMasterUI::NextLevelShow() {
  if (inProgress || isFading) return;
  typeShow = 4;
  FadeIn(true);
  Trigger("LevelShow");
}

void GameMasterUI::LeftShowOff() {
  // Only a running fade refuses this. Whether the left panel is the one up is not tested, unlike
  // in ShowOffAll, which picks the trigger from typeShow.
  if (inProgress) return;
  Trigger("LeftShowOff");
  FadeOut(true);
}

void GameMasterUI::BottomShowOff() {
  if (inProgress) return;
  Trigger("BottomShowOff");
  FadeOut(true);
}

void GameMasterUI::DialogShowOff() {
  if (inProgress) return;
  Trigger("DialogShowOff");
  FadeOut(true);
}

void GameMasterUI::NextLevelShowOff() {
  if (inProgress) return;
  FadeOut(true);
  Trigger("LevelShowOff");
}

void GameMasterUI::ShowOffAll() {
  if (inProgress || typeShow == 0) return;
  // Indexed by typeShow, so the order must match the numbers the opening methods assign:
  // DialogShow sets 3, which picks "DialogShowOff". Entry 0 is never read, as 0 has returned
  // above.
  static constexpr const char* kOff[] = {nullptr, "LeftShowOff", "BottomShowOff", "DialogShowOff", "LevelShowOff"};
  if (typeShow >= 1 && typeShow <= 4) Trigger(kOff[typeShow]);
  FadeOut(true);
}

engine::Sequence GameMasterUI::TypeSentence() {
  if (!textDialog) co_return;
  textDialog->SetText("");
  // A view, not a copy: sentence_ must stay unchanged while this sequence runs.
  const std::string_view text = sentence_;
  std::size_t shown = 0;
  while (shown < text.size()) {
    // For "é!", three bytes long, the count goes to 2 and then 3. A text that ends inside a
    // character would overshoot, so the next line limits it to the size.
    shown += CharLength(static_cast<unsigned char>(text[shown]));
    if (shown > text.size()) shown = text.size();
    textDialog->SetText(text.substr(0, shown));
    co_await engine::NextFrame{};
  }
}

// ------------------------------------------------------------------- gifts

void GameMasterUI::ShowAds() {
  // An offer already paid (or withdrawn) offers nothing more: a second
  // video would play for no gift.
  if (giftRecived == 0) {
    if (typeShow == 2) BottomShowOff();
    return;
  }
  ads::AdsManagers* ads = ads::AdsManagers::Instance();
  if (ads && ads->CheckAdsAlive(ads::AdKind::RewardedVideo)) {
    ads->ShowVideoRewarded();
    return;
  }
  DialogShow(std::string(kNoAds));
}

void GameMasterUI::AdsGift() {
  // Copied first, so that lookup, grant and warning use one code even if the giver changes
  // giftRecived.
  const int code = giftRecived;
  // What the gift changes is one save.
  auto* store = data::GameManagerData::Instance();
  // Optional because there may be no store. It lives until the method returns, so the giver's
  // changes and the final WriteData both fall within it.
  std::optional<data::GameManagerData::Step> step;
  if (store) step.emplace(*store);
  // The code comes from a public field, so its range is tested before it indexes the array; 0
  // grants nothing and logs nothing.
  if (code >= 1 && code < static_cast<int>(givers_.size())) {
    if (GiftGiver* giver = givers_[static_cast<std::size_t>(code)].Get())
      giver->GiveGift(static_cast<ads::GiftCode>(code));
    else
      engine::log::Warning("GameMasterUI: gift " + std::to_string(code) + " was paid out but nothing in this scene grants it");
  }
  giftRecived = 0;
  // A giver that handed play back has closed the overlay already (its fade
  // runs); otherwise the paid offer leaves the screen to the thank-you.
  if (typeShow == 2 && !inProgress && panOffer) panOffer->SetActive(false);
  if (store) store->WriteData();
}

// ------------------------------------------------------------------ banner

void GameMasterUI::ShowBanner() {
  if (!bannerVESK || anotherGame.empty()) return;
  const AnotherGame& game = anotherGame[static_cast<std::size_t>(
      engine::random::Range(0, static_cast<int>(anotherGame.size())))];
  engine::Transform& banner = bannerVESK->GetTransform();
  if (banner.ChildCount() > 0) {
    engine::Transform& picture = banner.Child(0);
    if (auto* image = picture.Object().GetComponent<engine::ui::Image>()) image->sprite = game.sprite;
    if (auto* name = LabelAt(picture, 0)) name->SetText(game.name);
    if (auto* description = LabelAt(picture, 1)) description->SetText(game.description);
  }
  if (banner.ChildCount() > 1) {
    if (auto* button = banner.Child(1).Object().GetComponent<engine::ui::Button>()) {
      // The banner can be shown many times; without this, one press would also open the links of
      // games shown earlier.
      button->onClick.RemoveAllListeners();
      button->onClick.AddListener([url = game.url] { engine::links::Open(url); });
    }
  }
  // Set before LateTick is called, which returns at once while the banner is not wanted.
  bannerWanted_ = true;
  bannerVESK->SetActive(true);
  LateTick();  // hidden again at once under an open panel
}

void GameMasterUI::HideBanner() {
  // Hiding alone would not last: LateTick would show the banner again as soon as no panel is open.
  bannerWanted_ = false;
  Hide(bannerVESK);
}

void GameMasterUI::LateTick() {
  if (!bannerVESK || !bannerWanted_) return;
  const GM_Animation* panels = GM_Animation::Instance();
  const bool under = panels && panels->PanelOpen();
  // Equal values mean the wrong state: active under a panel, or hidden with none open. SetActive
  // is therefore called only when something changes.
  if (bannerVESK->ActiveSelf() == under) bannerVESK->SetActive(!under);
}

}  // namespace hud
