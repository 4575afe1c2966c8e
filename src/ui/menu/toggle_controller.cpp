/*
 * Slides a knob and blends the track colour between two states, then stores the new state. Wake
 * works out the end positions that FirstFrame and the animation use. While switching is set, Tick
 * calls Toggle with the old state, and both blends advance the shared progress t until
 * StopSwitching flips isOn.
 */
#include "ui/menu/toggle_controller.h"

#include "audio/gm_audio.h"
#include "engine/platform/settings_store.h"
#include "engine/scene/game_object.h"
#include "engine/scene/time.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace menu {

void ToggleController::Wake() {
  if (handle) {
    handleTransform = &engine::ui::RectOf(*handle);
    handleSize = handleTransform->Size().x;
  }
  const float track = toggle ? toggle->Size().x : 0;
  // Positions are measured from the track's centre: a track of 100, a knob of 40 and an offset of
  // 5 give 25 for on and -25 for off.
  onPosX = track * 0.5f - handleSize * 0.5f - handleOffset;
  offPosX = -onPosX;
}

void ToggleController::FirstFrame() {
  // A key that was never stored reads as 0, so the switch starts off.
  isOn = engine::SettingsStore::Get().GetInt(command, 0) == 1;
  if (toggleBgImage) toggleBgImage->color = isOn ? onColorBg : offColorBg;
  PlaceKnob(isOn ? onPosX : offPosX);
  if (onIcon) onIcon->SetActive(isOn);
  if (offIcon) offIcon->SetActive(!isOn);
}

void ToggleController::Tick() {
  if (switching) Toggle(isOn);
}

void ToggleController::Toggle(bool toggleStatus) {
  if (onIcon && offIcon && !(onIcon->ActiveSelf() && offIcon->ActiveSelf())) {
    onIcon->SetActive(true);
    offIcon->SetActive(true);
  }
  const engine::Color from = toggleStatus ? onColorBg : offColorBg;
  const engine::Color to = toggleStatus ? offColorBg : onColorBg;
  const engine::Color col = SmoothColor(from, to);
  if (toggleBgImage) toggleBgImage->color = col;
  PlaceKnob(toggleStatus ? SmoothMove(onPosX, offPosX) : SmoothMove(offPosX, onPosX));
}

engine::Color ToggleController::SmoothColor(engine::Color startCol, engine::Color endCol) {
  // SmoothMove advances t as well, so each frame adds two steps and a speed of 1 finishes in about
  // half a second.
  t += speed * engine::time::Delta();
  return engine::Lerp(startCol, endCol, t);
}

float ToggleController::SmoothMove(float startPosX, float endPosX) {
  t += speed * engine::time::Delta();
  const float x = engine::Lerp(startPosX, endPosX, t);
  // The position is taken first because StopSwitching may reset t to 0, which would throw the knob
  // back to its start on the last frame.
  StopSwitching();
  return x;
}

void ToggleController::StopSwitching() {
  if (t <= 1) return;
  switching = false;
  t = 0;
  auto& store = engine::SettingsStore::Get();
  isOn = !isOn;
  store.SetInt(command, isOn ? 1 : 0);
  if (command != "music") return;
  if (auto* player = audio::GMAudio::Instance()) {
    if (isOn && !player->IsLooping("ThemeSound")) player->Play("ThemeSound");
    else player->Stop("ThemeSound");
  }
}

void ToggleController::PlaceKnob(float x) {
  if (handleTransform) handleTransform->SetAnchoredPosition({x, 0});
}

}  // namespace menu
