#include "scenes/main_hud.h"

#include <string>
#include <vector>

#include "core/bar_script.h"
#include "core/handle_input.h"
#include "core/player.h"
#include "core/be_change_state.h"
#include "engine/anim/animation_clip.h"
#include "engine/anim/animator.h"
#include "engine/render/sprite.h"
#include "engine/ui/back_handler.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "engine/scene/world.h"
#include "scenes/panel_animation.h"
#include "scenes/widget_kit.h"
#include "ui/hud/gmui.h"

namespace scenes {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Sprite;
using engine::Vec2;
using engine::ui::Alignment;
using engine::ui::Image;
using engine::ui::Label;
using engine::ui::RectOf;
using kit::DigitIds;
using kit::IconButton;
using kit::kCream;
using kit::kInk;
using kit::LabelledButton;
using kit::Picture;
using kit::Switch;
using kit::Text;

GameObject& Element(engine::World& w, const char* name, engine::Transform* parent, Vec2 anchor, Vec2 pos, Vec2 size) {
  return engine::ui::CreateElement(w, name, parent, anchor, pos, size);
}

// A screen-wide holder of a panel: GM_Animation pops it about the screen's
// centre; the blur behind it takes the presses around the panel.
GameObject& PanelHolder(engine::World& w, const char* name, engine::Transform* canvas) {
  GameObject& holder = engine::ui::CreateElement(w, name, canvas);
  RectOf(holder).Stretch();
  return holder;
}

GameObject& PanelBody(engine::World& w, GameObject& holder, const char* title, Vec2 size, const char* sprite = "ui/panel") {
  auto& panel = Picture(w, "panel", &holder.GetTransform(), sprite, {0.5f, 0.5f}, {0, 0}, size);
  panel.raycastTarget = true;
  auto& ribbon = Picture(w, "ribbon", &panel.GetTransform(), "ui/ribbon", {0.5f, 1}, {0, -10}, {520, 120});
  auto& heading = Text(w, "title", &ribbon.GetTransform(), title, 56, {0.5f, 0.5f}, {0, 8}, {480, 100}, kCream);
  heading.SetBold(true);
  return panel.Object();
}

// The resume countdown: 3, 2, 1 over 2.7 s, then play goes on and the panel
// hides itself.
std::shared_ptr<const engine::AnimatorController> CounterController() {
  static const auto controller = [] {
    auto count = std::make_shared<engine::AnimationClip>("Count");
    count->KeySprite("digit", {{0, Sprite::Get("ui/digits/digit_3")},
                               {0.9f, Sprite::Get("ui/digits/digit_2")},
                               {1.8f, Sprite::Get("ui/digits/digit_1")}});
    count->KeyScale("digit", {{0, {1.4f, 1.4f, 1}}, {0.2f, {1, 1, 1}}, {0.9f, {1.4f, 1.4f, 1}}, {1.1f, {1, 1, 1}},
                              {1.8f, {1.4f, 1.4f, 1}}, {2.0f, {1, 1, 1}}});
    count->SetLength(2.7f);
    auto done = std::make_shared<engine::AnimationClip>("Done");
    done->KeyActive("", {{0, false}});
    engine::AnimatorControllerBuilder b("Counter");
    b.State("Count", count);
    b.State("Done", done)
        .Behaviour(std::make_shared<core::BE_ChangeState>(core::GMCORE::GameStatus::GameInProgress, true));
    b.Transition("Count", "Done").AtExitTime(1);
    return b.Build();
  }();
  return controller;
}

// The score bounces a little on every point.
std::shared_ptr<const engine::AnimatorController> PopController(const char* trigger) {
  auto pop = std::make_shared<engine::AnimationClip>("Pop");
  pop->KeyScale("", {{0, {1.25f, 1.25f, 1}}, {0.12f, {1, 1, 1}}});
  auto rest = std::make_shared<engine::AnimationClip>("Rest");
  engine::AnimatorControllerBuilder b(std::string("Pop ") + trigger);
  b.Trigger(trigger);
  b.State("Rest", rest);
  b.State("Pop", pop);
  b.AnyTransition("Pop").WhenTrigger(trigger).AllowSelf();
  b.Transition("Pop", "Rest").AtExitTime(1);
  return b.Build();
}

// Every press on the screen is a tap, unless a control lies over it.
void BuildTapArea(engine::World& w, engine::Transform* canvas) {
  GameObject& tapArea = engine::ui::CreateElement(w, "TapArea", canvas);
  RectOf(tapArea).Stretch();
  tapArea.AddComponent<Image>().color = Color::Clear();
  tapArea.AddComponent<core::HandleInput>();
}

// The top row: level badge, score (room for five digits) and pause; the
// attack bar goes below them and nothing of one reaches another. The digit
// pictures are white with their outline: an untinted label. Elements are
// placed by their corner (or edge middle) at the anchor.
void BuildTopRow(engine::World& w, engine::Transform* canvas, hud::GMUI& hud) {
  Label& score = Text(w, "Score", canvas, "<sprite=0>", 84, {0.5f, 1}, {0, -18}, {440, 110}, Color::White());
  score.SetSpriteSet(DigitIds());
  score.Object().AddComponent<engine::Animator>(PopController("addtext"));
  hud.scoreText = &score;

  Image& badge = Picture(w, "LevelBadge", canvas, "ui/level_badge", {0, 1}, {16, -16}, {120, 120});
  Label& level = Text(w, "Level", &badge.GetTransform(), "Level\n<b>1</b>", 26, {0.5f, 0.5f}, {0, 0}, {110, 92}, kCream);
  level.Object().AddComponent<engine::Animator>(PopController("trigger"));
  hud.textLevel = &level;

  hud.btnPause = &IconButton(w, "Pause", canvas, "ui/button_round_secondary", "ui/icons/pause", {1, 1}, {-16, -22}, 104);
}

// The attack bar under the score: its back, the trail and the fill that
// drain, the shine, the frame and the fist badge, which reaches 17 units
// above and below the 56-unit bar.
core::BarScript& BuildAttackBar(engine::World& w, engine::Transform* canvas) {
  GameObject& bar = Element(w, "AttackBar", canvas, {0.5f, 1}, {20, -167}, {560, 56});
  bar.AddComponent<Image>(Sprite::Get("ui/bar_back")).raycastTarget = false;
  auto& barScript = bar.AddComponent<core::BarScript>();
  Image& trail = Picture(w, "Trail", &bar.GetTransform(), "ui/bar_trail", {0.5f, 0.5f}, {0, 0}, {540, 40});
  trail.type = engine::ui::ImageType::Filled;
  Image& fill = Picture(w, "Fill", &bar.GetTransform(), "ui/bar_fill", {0.5f, 0.5f}, {0, 0}, {540, 40});
  fill.type = engine::ui::ImageType::Filled;
  Picture(w, "Shine", &bar.GetTransform(), "ui/bar_shine", {0.5f, 0.5f}, {0, 0}, {540, 40}).color = {1, 1, 1, 0.6f};
  Picture(w, "Frame", &bar.GetTransform(), "ui/bar_frame", {0.5f, 0.5f}, {0, 0}, {580, 76});
  Picture(w, "Icon", &bar.GetTransform(), "ui/bar_icon", {0, 0.5f}, {-30, 0}, {90, 90});
  barScript.content = &fill;
  barScript.content2 = &trail;
  return barScript;
}

// The pause panel: resume, back to the menu, and the music switch (the music
// can be silenced in the middle of a run).
GameObject& BuildPause(engine::World& w, engine::Transform* canvas, hud::GMUI& hud) {
  GameObject& pause = PanelHolder(w, "PanPause", canvas);
  GameObject& pauseBody = PanelBody(w, pause, "PAUSED", {600, 580}, "ui/panel_small");
  hud.btnClosePause = &LabelledButton(w, "Resume", &pauseBody.GetTransform(), "ui/button_primary", "RESUME", {0.5f, 0.5f},
                                      {0, 50}, {360, 120});
  hud.btnMenu = &LabelledButton(w, "Menu", &pauseBody.GetTransform(), "ui/button_secondary_small", "MENU", {0.5f, 0.5f},
                                {0, -85}, {240, 96});
  Text(w, "MusicCaption", &pauseBody.GetTransform(), "MUSIC", 36, {0.5f, 0.5f}, {-95, -200}, {170, 60}).SetBold(true);
  Switch(w, "MusicSwitch", &pauseBody.GetTransform(), "music", "ui/icons/music_on", "ui/icons/music_off", {0.5f, 0.5f},
         {85, -200});
  return pause;
}

// The resume countdown's digit, animated by the counter's controller.
GameObject& BuildCounter(engine::World& w, engine::Transform* canvas) {
  GameObject& counter = engine::ui::CreateElement(w, "PanCounter", canvas);
  RectOf(counter).Stretch();
  Picture(w, "digit", &counter.GetTransform(), "ui/digits/digit_3", {0.5f, 0.5f}, {0, 120}, {160, 220});
  counter.AddComponent<engine::Animator>(CounterController());
  return counter;
}

// The continue offer: the countdown in its ring, continue for a video, or
// give up.
GameObject& BuildContinueOffer(engine::World& w, engine::Transform* canvas, hud::GMUI& hud) {
  GameObject& offer = PanelHolder(w, "PanContinues", canvas);
  GameObject& offerBody = PanelBody(w, offer, "CONTINUE?", {600, 700});
  Picture(w, "ring", &offerBody.GetTransform(), "ui/countdown_ring", {0.5f, 0.5f}, {0, 110}, {220, 220});
  Label& countdown = Text(w, "Countdown", &offerBody.GetTransform(), "<sprite=9>", 120, {0.5f, 0.5f}, {0, 110},
                          {200, 160}, Color::White());
  countdown.SetSpriteSet(DigitIds());
  hud.textContinues = &countdown;
  hud.btnContinues = &LabelledButton(w, "Continue", &offerBody.GetTransform(), "ui/button_green", "CONTINUE",
                                     {0.5f, 0.5f}, {0, -90}, {420, 120});
  Picture(w, "video", &hud.btnContinues->GetTransform(), "ui/icons/video_coin", {0, 0.5f}, {56, 4}, {64, 64});
  // The caption sits right of the video mark, clear of it.
  Label& continueCaption = *hud.btnContinues->GetTransform().Child(0).Object().GetComponent<Label>();
  continueCaption.SetFontSize(46);
  engine::ui::RectOf(continueCaption.Object()).SetAnchoredPosition({40, 4});
  hud.btnGiveUp = &LabelledButton(w, "GiveUp", &offerBody.GetTransform(), "ui/button_red_small", "NO THANKS",
                                  {0.5f, 0.5f}, {0, -225}, {240, 96});
  return offer;
}

// The game over's rank and scores. Positions are of each element's top edge
// below the panel's top.
void BuildRunResult(engine::World& w, engine::Transform* body, hud::GMUI& hud) {
  hud.imageRank = &Picture(w, "Rank", body, "ui/rank_0", {0.5f, 1}, {0, -135}, {170, 170});
  for (int i = 0; i < 4; ++i) hud.spriteRank[static_cast<std::size_t>(i)] = Sprite::Get("ui/rank_" + std::to_string(i));
  // The rank is picked when the run ends: each is made ahead.
  hud.imageRank->mayShow.assign(hud.spriteRank.begin(), hud.spriteRank.end());
  Text(w, "ScoreCaption", body, "SCORE", 34, {0.5f, 1}, {-150, -316}, {240, 46});
  hud.textScoreOver = &Text(w, "ScoreValue", body, "0", 70, {0.5f, 1}, {-150, -358}, {240, 76});
  hud.textScoreOver->SetBold(true);
  hud.textScoreOver->SetShrinkToFit(true);
  Text(w, "BestCaption", body, "BEST", 34, {0.5f, 1}, {150, -316}, {240, 46});
  hud.textHighOver = &Text(w, "BestValue", body, "0", 70, {0.5f, 1}, {150, -358}, {240, 76});
  hud.textHighOver->SetBold(true);
  hud.textHighOver->SetShrinkToFit(true);
  // Beating the stored best is marked by the best score.
  Label& newBest = Text(w, "NewBest", body, "NEW BEST!", 30, {0.5f, 1}, {150, -434}, {240, 44}, {0.93f, 0.27f, 0.2f, 1});
  newBest.SetBold(true);
  newBest.Object().SetActive(false);
  hud.newBest = &newBest.Object();
  // Coins of the run on a dark plate, in the coin's own gold.
  Picture(w, "CoinPlate", body, "ui/counter_plate", {0.5f, 1}, {0, -492}, {240, 72}).color = kInk;
  Picture(w, "CoinIcon", body, "ui/icons/coin", {0.5f, 1}, {-85, -496}, {64, 64});
  hud.textEarn = &Text(w, "Earned", body, "0", 46, {0.5f, 1}, {28, -498}, {140, 60}, {1, 0.84f, 0.3f, 1});
  hud.textEarn->SetBold(true);
  hud.textEarn->SetShrinkToFit(true);
}

// The free-coin offer: a video for the amount shown. The amount is the
// button's first child's label (the number alone).
void BuildFreeCoinOffer(engine::World& w, engine::Transform* body, hud::GMUI& hud) {
  hud.btnGetFree = &LabelledButton(w, "GetFree", body, "ui/button_green", "20", {0.5f, 1}, {0, -584}, {420, 104});
  engine::Transform* free = &hud.btnGetFree->GetTransform();
  Label& amount = *free->Child(0).Object().GetComponent<Label>();
  // Left edges across the button: video mark, "+", the amount, a coin, words.
  RectOf(amount.Object()).Place({0, 0.5f}, {112, 4}, {66, 60});
  amount.SetFontSize(40);
  amount.SetAlignment(engine::ui::Alignment::MiddleLeft);
  Picture(w, "video", free, "ui/icons/video_coin", {0, 0.5f}, {26, 2}, {60, 60});
  Text(w, "plus", free, "+", 40, {0, 0.5f}, {90, 4}, {24, 60}, kCream).SetBold(true);
  Picture(w, "coin", free, "ui/icons/coin", {0, 0.5f}, {180, 2}, {50, 50});
  Label& freeCaption = Text(w, "caption", free, "FREE COINS", 28, {0, 0.5f}, {238, 4}, {168, 60}, kCream);
  freeCaption.SetBold(true);
}

// The game over: the run's result, the free coins, and play again or back to
// the menu beside it.
GameObject& BuildGameOver(engine::World& w, engine::Transform* canvas, hud::GMUI& hud) {
  GameObject& over = PanelHolder(w, "GameOver", canvas);
  GameObject& overBody = PanelBody(w, over, "GAME OVER", {640, 880});
  engine::Transform* body = &overBody.GetTransform();
  BuildRunResult(w, body, hud);
  BuildFreeCoinOffer(w, body, hud);
  hud.btnRetry = &LabelledButton(w, "Retry", body, "ui/button_primary", "RETRY", {0.5f, 0}, {55, 56}, {360, 120});
  RectOf(hud.btnRetry->Object()).SetPivot({0.5f, 0});
  hud.btnMenuGO = &IconButton(w, "MenuGO", body, "ui/button_round_secondary", "ui/icons/home", {0.5f, 0}, {-190, 61}, 110);
  RectOf(hud.btnMenuGO->Object()).SetPivot({0.5f, 0});
  return over;
}

}  // namespace

hud::GMUI& BuildMainHud(engine::World& w, core::Player& boxer) {
  auto& canvasObject = w.CreateObject("Canvas");
  canvasObject.AddComponent<engine::ui::Canvas>();
  engine::Transform* canvas = &canvasObject.GetTransform();
  auto& hud = canvasObject.AddComponent<hud::GMUI>();
  boxer.display = &hud;
  // Escape and Back pause the run and step back through its panels.
  canvasObject.AddComponent<engine::ui::BackHandler>([&hud] { return hud.Back(); });

  BuildTapArea(w, canvas);
  BuildPanelAnimation(w, *canvas);
  BuildTopRow(w, canvas, hud);
  boxer.barAttack.bar = &BuildAttackBar(w, canvas);
  hud.panPause = &BuildPause(w, canvas, hud);
  hud.panCounter = &BuildCounter(w, canvas);
  hud.panContinues = &BuildContinueOffer(w, canvas, hud);
  hud.gameoverObj = &BuildGameOver(w, canvas, hud);

  // Panels wait hidden until the HUD opens them.
  for (GameObject* panel : {hud.panPause, hud.panCounter, hud.panContinues, hud.gameoverObj}) panel->SetActive(false);
  return hud;
}

}  // namespace scenes
