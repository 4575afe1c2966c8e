#include "scenes/overlay.h"

#include <memory>
#include <string>

#include "engine/anim/animation_clip.h"
#include "engine/anim/animator.h"
#include "engine/platform/links.h"
#include "engine/render/sprite.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/ui/back_handler.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "scenes/widget_kit.h"
#include "ui/common/game_master_ui.h"

namespace scenes {
namespace {

using engine::GameObject;
using engine::Sprite;
using engine::Vec2;
using engine::ui::Label;
using kit::kCream;
using kit::kInk;

// The four panels pop in and shrink away; each trigger leads to its state
// from wherever the animator is, so a dialog can come up over the offer.
std::shared_ptr<const engine::AnimatorController> OverlayController() {
  static const auto controller = [] {
    engine::AnimatorControllerBuilder b("Overlay");
    b.State("Idle", std::make_shared<engine::AnimationClip>("Idle"));
    struct Panel {
      const char* path;
      const char* on;
      const char* off;
    };
    const Panel panels[] = {{"Left", "LeftShow", "LeftShowOff"},
                            {"Offer", "BottomShow", "BottomShowOff"},
                            {"Dialog", "DialogShow", "DialogShowOff"},
                            {"Level", "LevelShow", "LevelShowOff"}};
    for (const Panel& p : panels) {
      b.Trigger(p.on).Trigger(p.off);
      auto show = std::make_shared<engine::AnimationClip>(p.on);
      show->KeyActive(p.path, {{0, true}});
      show->KeyScale(p.path, {{0, {0, 0, 1}}, {0.18f, {1.08f, 1.08f, 1}}, {0.3f, {1, 1, 1}}});
      auto hide = std::make_shared<engine::AnimationClip>(p.off);
      hide->KeyScale(p.path, {{0, {1, 1, 1}}, {0.2f, {0, 0, 1}}});
      hide->KeyActive(p.path, {{0, true}, {0.2f, false}});
      b.State(p.on, show);
      b.State(p.off, hide);
      b.AnyTransition(p.on).WhenTrigger(p.on).AllowSelf();
      b.AnyTransition(p.off).WhenTrigger(p.off).AllowSelf();
    }
    return b.Build();
  }();
  return controller;
}

GameObject& Holder(engine::World& w, const char* name, engine::Transform* parent, Vec2 anchor, Vec2 pivot, Vec2 pos,
                   Vec2 size) {
  GameObject& e = engine::ui::CreateElement(w, name, parent, anchor, pos, size);
  engine::ui::RectOf(e).SetPivot(pivot);
  e.SetActive(false);
  return e;
}

engine::ui::Button& CloseButton(engine::World& w, const char* name, engine::Transform* parent, Vec2 anchor, Vec2 pos) {
  return kit::IconButton(w, name, parent, "ui/button_round_red", "ui/icons/close", anchor, pos, 96);
}

// A panel body: a picture that takes the presses on it.
engine::ui::Image& Body(engine::World& w, GameObject& holder, const char* sprite, Vec2 size) {
  auto& body = kit::Picture(w, "body", &holder.GetTransform(), sprite, {0.5f, 0.5f}, {0, 0}, size);
  body.raycastTarget = true;
  return body;
}

void BuildDialog(engine::World& w, engine::Transform* canvas, hud::GameMasterUI& overlay) {
  GameObject& dialog = Holder(w, "Dialog", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 60}, {620, 380});
  auto& body = Body(w, dialog, "ui/dialog", {620, 380});
  Label& text = kit::Text(w, "Text", &body.GetTransform(), "", 38, {0.5f, 0.5f}, {0, 20}, {540, 190});
  text.SetWrap(true);
  overlay.textDialog = &text;
  auto& ok = kit::LabelledButton(w, "DialogOK", &body.GetTransform(), "ui/button_primary_small", "OK", {0.5f, 0},
                                 {0, 20}, {240, 96});
  engine::ui::RectOf(ok.Object()).SetPivot({0.5f, 0});
  ok.onClick.AddListener([&overlay] { overlay.DialogShowOff(); });
}

void BuildOffer(engine::World& w, engine::Transform* canvas, hud::GameMasterUI& overlay) {
  GameObject& offer = Holder(w, "Offer", canvas, {0.5f, 0}, {0.5f, 0}, {0, 0}, {720, 440});
  overlay.panOffer = &offer;
  auto& body = Body(w, offer, "ui/panel_bottom", {720, 440});
  engine::Transform* b = &body.GetTransform();
  // Top edges from the panel's top; the watch button rests on its foot.
  kit::Picture(w, "gift", b, "ui/icons/gift", {0.5f, 1}, {0, -34}, {112, 112});
  Label& title = kit::Text(w, "Title", b, "A GIFT FOR YOU", 46, {0.5f, 1}, {0, -152}, {600, 60});
  title.SetBold(true);
  overlay.textOffer = &kit::Text(w, "Hint", b, hud::GameMasterUI::OfferText(ads::GiftCode::None), 30, {0.5f, 1}, {0, -216}, {660, 48});
  auto& watch = kit::LabelledButton(w, "Watch", b, "ui/button_green", "WATCH", {0.5f, 0}, {0, 44}, {360, 120});
  kit::Picture(w, "video", &watch.GetTransform(), "ui/icons/video_coin", {0, 0.5f}, {52, 4}, {64, 64});
  engine::ui::RectOf(watch.GetTransform().Child(0).Object()).SetAnchoredPosition({36, 4});
  watch.onClick.AddListener([&overlay] { overlay.ShowAds(); });
  CloseButton(w, "OfferClose", b, {1, 1}, {-70, -70}).onClick.AddListener([&overlay] { overlay.BottomShowOff(); });
}

// One row of the more-games list: the game's picture, name and line; the
// whole row opens its link.
void GameRow(engine::World& w, engine::Transform* parent, const hud::AnotherGame& game, float y) {
  GameObject& row = engine::ui::CreateElement(w, "Game", parent, {0.5f, 1}, {0, y}, {500, 150});
  row.AddComponent<engine::ui::Image>(Sprite::Get("ui/counter_plate")).color = {1, 1, 1, 0.25f};
  auto& button = row.AddComponent<engine::ui::Button>();
  kit::AddClick(button);
  button.onClick.AddListener([url = game.url] { engine::links::Open(url); });
  auto& picture = kit::Picture(w, "picture", &row.GetTransform(), nullptr, {0, 0.5f}, {75, 0}, {130, 130});
  picture.sprite = game.sprite;
  Label& name = kit::Text(w, "name", &row.GetTransform(), game.name, 34, {0, 0.5f}, {320, 28}, {330, 50});
  name.SetBold(true);
  name.SetAlignment(engine::ui::Alignment::MiddleLeft);
  Label& line = kit::Text(w, "line", &row.GetTransform(), game.description, 24, {0, 0.5f}, {320, -26}, {330, 64});
  line.SetAlignment(engine::ui::Alignment::MiddleLeft);
  line.SetWrap(true);
}

void BuildLeft(engine::World& w, engine::Transform* canvas, hud::GameMasterUI& overlay) {
  GameObject& left = Holder(w, "Left", canvas, {0, 0.5f}, {0, 0.5f}, {0, 0}, {560, 760});
  auto& body = Body(w, left, "ui/panel", {560, 760});
  engine::Transform* b = &body.GetTransform();
  auto& ribbon = kit::Picture(w, "ribbon", b, "ui/ribbon", {0.5f, 1}, {0, -10}, {480, 112});
  kit::Text(w, "title", &ribbon.GetTransform(), "MORE GAMES", 46, {0.5f, 0.5f}, {0, 8}, {440, 90}, kCream)
      .SetBold(true);
  float y = -200;
  for (const hud::AnotherGame& game : overlay.anotherGame) {
    GameRow(w, b, game, y);
    y -= 170;
  }
  CloseButton(w, "LeftClose", b, {1, 1}, {-40, -40}).onClick.AddListener([&overlay] { overlay.LeftShowOff(); });
}

void BuildLevel(engine::World& w, engine::Transform* canvas, hud::GameMasterUI& overlay) {
  GameObject& level = Holder(w, "Level", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 60}, {600, 460});
  auto& body = Body(w, level, "ui/panel_small", {600, 460});
  engine::Transform* b = &body.GetTransform();
  auto& ribbon = kit::Picture(w, "ribbon", b, "ui/ribbon", {0.5f, 1}, {0, -10}, {500, 116});
  kit::Text(w, "title", &ribbon.GetTransform(), "LEVEL UP!", 50, {0.5f, 0.5f}, {0, 8}, {460, 90}, kCream).SetBold(true);
  kit::Picture(w, "trophy", b, "ui/icons/trophy", {0.5f, 0.5f}, {0, 20}, {120, 120});
  kit::Text(w, "line", b, "You are getting stronger. Keep punching!", 30, {0.5f, 0.5f}, {0, -70}, {520, 60});
  auto& go = kit::LabelledButton(w, "LevelOK", b, "ui/button_primary_small", "GO ON", {0.5f, 0}, {0, 40}, {240, 96});
  engine::ui::RectOf(go.Object()).SetPivot({0.5f, 0});
  go.onClick.AddListener([&overlay] { overlay.NextLevelShowOff(); });
}

// The promotion banner: child 0 the game's picture holding its name (child 0)
// and its line (child 1); child 1 the button that opens its link.
void BuildBanner(engine::World& w, engine::Transform* canvas, hud::GameMasterUI& overlay) {
  GameObject& banner = engine::ui::CreateElement(w, "BannerVESK", canvas, {0.5f, 0}, {0, 150}, {680, 190});
  auto& plate = banner.AddComponent<engine::ui::Image>(Sprite::Get("ui/panel_small"));
  (void)plate;
  // Left to right with gaps: picture 24 … 164, texts 180 … 490, button
  // 506 … 656. The texts hang off the picture's right edge (their own right
  // edge sits kText + 16 beyond it).
  constexpr float kText = 310;
  auto& picture = kit::Picture(w, "picture", &banner.GetTransform(), nullptr, {0, 0.5f}, {24, 0}, {140, 140});
  Label& name = kit::Text(w, "name", &picture.GetTransform(), "", 34, {1, 0.5f}, {kText + 16, 46}, {kText, 50});
  name.SetBold(true);
  name.SetAlignment(engine::ui::Alignment::MiddleLeft);
  Label& line = kit::Text(w, "line", &picture.GetTransform(), "", 24, {1, 0.5f}, {kText + 16, -24}, {kText, 84});
  line.SetAlignment(engine::ui::Alignment::MiddleLeft);
  line.SetWrap(true);
  kit::LabelledButton(w, "Play", &banner.GetTransform(), "ui/button_green_small", "PLAY", {1, 0.5f}, {-24, 0},
                      {150, 90});
  overlay.bannerVESK = &banner;
}

}  // namespace

std::vector<hud::AnotherGame> OurOtherGames() {
  return {
      {"Stack Chef", "https://games.knockouttower.app/stack-chef", Sprite::Get("ui/promo/stack_chef"),
       "Stack the tallest burger before the lunch rush ends."},
      {"Sky Hopper", "https://games.knockouttower.app/sky-hopper", Sprite::Get("ui/promo/sky_hopper"),
       "Hop from cloud to cloud and never look down."},
      {"Puck Pals", "https://games.knockouttower.app/puck-pals", Sprite::Get("ui/promo/puck_pals"),
       "Quick air-hockey duels against your friends."},
  };
}

hud::GameMasterUI& BuildOverlay(engine::World& w) {
  GameObject& root = w.CreateObject("Overlay");
  root.AddComponent<engine::ui::Canvas>();
  engine::Transform* canvas = &root.GetTransform();
  auto& overlay = root.AddComponent<hud::GameMasterUI>();
  overlay.anotherGame = OurOtherGames();
  root.AddComponent<engine::Animator>(OverlayController());
  // Escape and Back close the overlay's panel or dialog first; a press
  // during its fade is still the overlay's.
  root.AddComponent<engine::ui::BackHandler>([&overlay] {
    if (overlay.typeShow == 0) return false;
    overlay.ShowOffAll();
    return true;
  });

  // The banner lies under the backdrop, so a dialog's dim covers it too.
  BuildBanner(w, canvas, overlay);
  // The backdrop takes every press while it is up.
  GameObject& fade = engine::ui::CreateElement(w, "PanFade", canvas);
  engine::ui::RectOf(fade).Stretch();
  auto& backdrop = fade.AddComponent<engine::ui::Image>();
  backdrop.color = {0, 0, 0, 0};
  fade.SetActive(false);
  overlay.panFade = &backdrop;

  BuildLeft(w, canvas, overlay);
  BuildOffer(w, canvas, overlay);
  BuildLevel(w, canvas, overlay);
  BuildDialog(w, canvas, overlay);  // in front: a message can come over any panel

  GameObject& loading = engine::ui::CreateElement(w, "Loading", canvas, {0.5f, 0.5f}, {0, 0}, {300, 80});
  kit::Text(w, "text", &loading.GetTransform(), "Loading…", 40, {0.5f, 0.5f}, {0, 0}, {300, 80}, kCream);
  overlay.loading = &loading;
  // Two ways into the more-games panel; the scenes that want them show them.
  overlay.btnMoreGame = &kit::IconButton(w, "MoreGames", canvas, "ui/button_round_purple", "ui/icons/gift", {0, 0},
                                         {80, 80}, 110)
                             .Object();
  overlay.btnMoreGame2 = &kit::IconButton(w, "MoreGames2", canvas, "ui/button_round_purple", "ui/icons/gift", {1, 0},
                                          {-80, 80}, 110)
                              .Object();
  for (GameObject* more : {overlay.btnMoreGame, overlay.btnMoreGame2})
    more->GetComponent<engine::ui::Button>()->onClick.AddListener([&overlay] { overlay.LeftShow(); });
  // The curtain the scene opens from, in front of everything; presses pass.
  GameObject& curtain = engine::ui::CreateElement(w, "Curtain", canvas);
  engine::ui::RectOf(curtain).Stretch();
  auto& black = curtain.AddComponent<engine::ui::Image>();
  black.color = {0, 0, 0, 1};
  black.raycastTarget = false;
  overlay.curtain = &black;
  return overlay;
}

}  // namespace scenes
