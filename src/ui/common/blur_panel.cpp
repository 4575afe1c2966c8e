/*
 * Fades a panel's blur in or out over kBlurSteps timed steps. While bluring is set, new requests
 * are dropped, not queued.
 */
#include "ui/common/blur_panel.h"

#include "engine/scene/game_object.h"
#include "engine/ui/image.h"
#include "ui/common/blur_steps.h"

namespace hud {
namespace {

constexpr float kStepWait = 0.03f;

engine::MaterialRef MaterialOf(engine::GameObject* panel) {
  const auto* image = panel ? panel->GetComponent<engine::ui::Image>() : nullptr;
  return image ? image->material : nullptr;
}

}  // namespace

void BlurPanel::FirstFrame() {
  if (engine::MaterialRef m = MaterialOf(panel)) m->SetFloat("_Size", 0);
  bluring = false;
}

void BlurPanel::Active() {
  if (!bluring) StartSequence(Blur(true));
}

void BlurPanel::DeActive() {
  if (!bluring) StartSequence(Blur(false));
}

void BlurPanel::ToggleBlur() {
  // Leaves before the flip, so a dropped call does not change the direction of the next one.
  if (bluring) return;
  toggleBlur = !toggleBlur;
  StartSequence(Blur(toggleBlur));
}

engine::Sequence BlurPanel::Blur(bool fadeIn) {
  if (fadeIn && panel) panel->SetActive(true);
  bluring = true;
  for (int step = 0; step < kBlurSteps; ++step) {
    // With no material the steps still wait their time, and bluring clears as usual.
    if (engine::MaterialRef m = MaterialOf(panel)) ApplyBlurStep(*m, fadeIn, step);
    co_await engine::WaitSeconds{kStepWait};
  }
  bluring = false;
  // Hidden only after the last step, so the fade out stays visible.
  if (!fadeIn && panel) panel->SetActive(false);
}

}  // namespace hud
