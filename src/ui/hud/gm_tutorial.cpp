#include "ui/hud/gm_tutorial.h"

#include "core/gmcore.h"
#include "core/object_manager.h"
#include "core/player.h"
#include "core/safe_side.h"
#include "engine/platform/settings_store.h"
#include "engine/platform/summary.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/scene/game_object.h"
#include "engine/scene/time.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "ui/common/blur_steps.h"

namespace hud {
namespace {

using core::GMCORE;

constexpr const char* kKey = "Tutorial";
constexpr float kTypeWait = 0.01f;
constexpr float kBlurWait = 0.01f;
constexpr float kFirstStepAfter = 0.5f;   // seconds into a first run
constexpr float kSecondStepAfter = 0.8f;  // seconds of play after step 1

// Walks the tutorial markup: calls `piece(text)` for every visible piece, in
// order. '#' colour '#' word '#' shows each letter of word bold in the colour.
template <class Piece>
void ForEachPiece(std::string_view text, Piece piece) {
  bool changeColor = false, getColor = false;
  std::string selectColor;
  std::string wrapped;
  for (char c : text) {
    if (changeColor && getColor) {
      if (c == '#') getColor = false;
      else selectColor += c;
    } else if (changeColor) {
      if (c == '#') {
        changeColor = false;
        selectColor.clear();
      } else {
        wrapped = "<b><color=#" + selectColor + ">";
        wrapped += c;
        wrapped += "</color></b>";
        piece(std::string_view(wrapped));
      }
    } else if (c == '#') {
      changeColor = getColor = true;
    } else {
      piece(std::string_view(&c, 1));
    }
  }
}

engine::ui::RectTransform& Rect(engine::GameObject& o) { return engine::ui::RectOf(o); }

// Steps shown and done since the game started, for the --summary line.
long long& Shown() {
  static long long shown = 0;
  return shown;
}
long long& Done() {
  static long long done = 0;
  return done;
}

}  // namespace

std::string GMTutorial::Markup(std::string_view text) {
  std::string out;
  ForEachPiece(text, [&out](std::string_view piece) { out += piece; });
  return out;
}

void GMTutorial::FirstFrame() {
  isTutorial = !engine::SettingsStore::Get().HasKey(kKey);
  if (BlurImage) BlurImage->SetActive(false);
  if (TouchObject) TouchObject->SetActive(false);
  if (tapZone) {
    tapZone->SetActive(false);
    if (auto* button = tapZone->GetComponent<engine::ui::Button>()) button->onClick.AddListener([this] { OnTap(); });
  }
  if (textPlate) textPlate->SetActive(false);
  // Sized now, while hidden, so their pictures are made with the scene's
  // first frame rather than when a step first shows.
  SizeToScreen();
}

void GMTutorial::SizeToScreen() {
  const int w = engine::screen::Width(), h = engine::screen::Height();
  const float hint = static_cast<float>(w * 128 / 1280);
  if (TouchImage) Rect(*TouchImage).SetSizeDelta({hint, hint});
  if (BlurImage) Rect(*BlurImage).SetSizeDelta({static_cast<float>(w / 2), static_cast<float>(h)});
  if (tapZone) Rect(*tapZone).SetSizeDelta({static_cast<float>(w / 2), static_cast<float>(h)});
  if (textPlate) {
    Rect(*textPlate).SetSizeDelta({w * 0.86f, h * 0.17f});
    Rect(*textPlate).SetAnchoredPosition({0, h * 0.2f});
  }
  if (textTutorial) {
    textTutorial->SetFontSize(static_cast<float>(w) * 0.042f);
    Rect(textTutorial->Object()).SetSizeDelta({w * 0.78f, h * 0.15f});
  }
}

engine::Vec2 GMTutorial::HintPoint(int side) const {
  const core::ObjectManager* column = core::ObjectManager::Instance();
  const engine::Vec2 stand = column && column->TheObject ? column->TheObject->posPlay : engine::Vec2{1, -3};
  // The middle of the hinted half of the view, at the height of the boxer's
  // chest (CheckStep points 4 units below the point given).
  const engine::Camera* camera = engine::Camera::Main();
  const float x = camera ? camera->GetTransform().Position().x + static_cast<float>(side) * camera->HalfExtents().x * 0.5f
                         : static_cast<float>(side) * stand.x;
  return {x, stand.y + 4 + 2.2f};
}

void GMTutorial::Tick() {
  if (!isTutorial || teaching_) return;
  GMCORE* gc = GMCORE::Instance();
  const core::Player* boxer = core::Player::Instance();
  if (!gc || !boxer || boxer->currentStatus == core::Player::Status::DEAD) return;
  waited_ += engine::time::Delta();
  if (realStep == 1) {
    if (gc->currentStatus == GMCORE::GameStatus::BeforeGameStart && boxer->countAttack == 0 && waited_ >= kFirstStepAfter)
      CheckStep(1, HintPoint(-1));
    return;
  }
  if (realStep != 2 || gc->currentStatus != GMCORE::GameStatus::GameInProgress || waited_ < kSecondStepAfter) return;
  const core::ObjectManager* column = core::ObjectManager::Instance();
  if (!column) return;
  // Only when a strike from the right hits no weapon: the lesson must not kill.
  if (danger_.empty()) danger_ = core::DangerSlots(*column);
  if (core::SafeSide(*column, danger_, +1) != +1) return;
  strikesAtStep_ = boxer->countAttack;
  CheckStep(2, HintPoint(+1));
}

void GMTutorial::CheckStep(int step, engine::Vec2 pos) {
  const engine::Camera* camera = engine::Camera::Main();
  const int w = engine::screen::Width(), h = engine::screen::Height();
  engine::Vec3 s = camera ? camera->WorldToScreenPoint({pos.x, pos.y - 4, 0}) : engine::Vec3{};
  s.y = static_cast<float>(h) - s.y;  // the canvas counts y upwards
  if (BlurImage) BlurImage->SetActive(true);
  if (TouchObject) TouchObject->SetActive(true);
  tempTypeSquence.Stop();
  tempTypeSquence = StartSequence(TypeSentence(kText));

  if (step == 1 || step == 2) {
    SizeToScreen();  // the screen may have changed since
    if (TouchObject) Rect(*TouchObject).SetAnchoredPosition({s.x, s.y});
    const float side = static_cast<float>(step == 2 ? -(w / 4) : w / 4);
    if (BlurImage) BlurImage->GetTransform().SetLocalPosition({side, 0, 0});
    // The tap zone covers the other half, the one to tap.
    if (tapZone) {
      tapZone->GetTransform().SetLocalPosition({-side, 0, 0});
      tapZone->SetActive(true);
    }
    if (textPlate) textPlate->SetActive(true);
  }
  realStep = step;
  teaching_ = true;
  engine::summary::Set("tutorialShown", ++Shown());
  if (GMCORE* gc = GMCORE::Instance()) gc->SetStatus(GMCORE::GameStatus::Paused);
  StartSequence(Blur(true));
}

void GMTutorial::StepDone(int step) {
  realStep = step + 1;
  engine::summary::Set("tutorialDone", ++Done());
  if (step + 1 > maxTutorial) {
    engine::SettingsStore::Get().SetInt(kKey, 1);
    isTutorial = false;
  }
  if (BlurImage) BlurImage->SetActive(false);
  if (TouchObject) TouchObject->SetActive(false);
  if (tapZone) tapZone->SetActive(false);
  if (textPlate) textPlate->SetActive(false);
  teaching_ = false;
  waited_ = 0;
  if (GMCORE* gc = GMCORE::Instance()) gc->SetStatus(GMCORE::GameStatus::GameInProgress);
}

void GMTutorial::OnTap() {
  if (!Ready()) return;
  const int step = realStep;
  StepDone(step);
  // "Now tap here": the tap that ends the step is the strike it taught.
  if (core::Player* boxer = core::Player::Instance()) {
    if (step == 1) boxer->TapLeft();
    else boxer->TapRight();
  }
}

engine::Sequence GMTutorial::TypeSentence(std::string_view text) {
  if (star) star->color = {0, 0, 0, 1};
  if (textTutorial) {
    textTutorial->SetText("");
    // The pieces are collected first: a sequence cannot wait inside the walk.
    std::vector<std::string> pieces;
    ForEachPiece(text, [&pieces](std::string_view piece) { pieces.emplace_back(piece); });
    std::string shown;
    for (const std::string& piece : pieces) {
      shown += piece;
      textTutorial->SetText(shown);
      co_await engine::WaitSeconds{kTypeWait};
    }
  }
  if (star) star->color = engine::Color::White();
}

engine::Sequence GMTutorial::Blur(bool fadeIn) {
  auto* image = BlurImage ? BlurImage->GetComponent<engine::ui::Image>() : nullptr;
  for (int step = 0; step < kBlurSteps; ++step) {
    if (image && image->material) ApplyBlurStep(*image->material, fadeIn, step);
    co_await engine::WaitSeconds{kBlurWait};
  }
}

}  // namespace hud
