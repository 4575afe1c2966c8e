// Panels of the interface open with a pop (from nothing past full size, then
// settling back) and close by shrinking to nothing, over one shared blur
// backdrop that dims and blurs everything drawn before it.
//
// The backdrop always lies directly behind the newest open panel: opening a
// panel moves it into the panel's parent just before the panel and pushes
// where it came from on a stack; closing a panel moves it back. A main panel
// (a top-level one) fades the blur in when it opens, and when it closes fades
// it out, hides panel and blur after the closing time and forgets the whole
// stack; a sub panel opened over another open panel only moves the blur.
//
// While a main close (or Blur(false)) waits to hide things, OpenPanel does
// nothing: a request in that window is dropped, not queued. A panel's buttons
// take presses only once its pop has settled (PressGate), so a tap meant for
// the game a moment before the panel opened never presses one of them.
// One per scene, reached through Instance.
#pragma once

#include <vector>

#include "engine/math.h"
#include "engine/render/material.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/scene/sequence.h"
#include "engine/scene/single_instance.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace hud {

class GM_Animation : public engine::Component, public engine::SingleInstance<GM_Animation> {
 public:
  // The shared backdrop: an element stretched over the screen whose image
  // carries a blur material ("_Size", "_Color"); a child of this component's
  // object at index 0 while no panel is open.
  engine::GameObject* blur = nullptr;
  // Tint of the blur while a main panel is open.
  engine::Color colorDark{0.35f, 0.3f, 0.42f, 1};
  // The stacks of the blur's former sibling indices and parents; always the
  // same length, the base entry (index 0, this object) at the bottom.
  std::vector<int> oldIndex;
  std::vector<engine::Transform*> oldTrans;
  int currentIndex = 0;
  // A delayed hiding is pending; OpenPanel does nothing meanwhile.
  bool isOpen = false;

  // Seconds a panel's settle takes after its grow.
  static constexpr float kSettleTime = 0.3f;

  // Whether a panel opened through OpenPanel is open (a main panel not yet
  // closed, or a sub panel).
  bool PanelOpen() const { return oldIndex.size() > 1; }
  // The newest panel still open (the one Back closes), or null; a panel
  // counts as closed from the moment its close starts.
  engine::GameObject* TopPanel() const;

  // Whole-screen blur in or out over one second, without moving the backdrop.
  // Blur(true) cancels the hiding a Blur(false) left pending, so a sheet
  // closed and reopened within the second keeps its blur.
  virtual void Blur(bool active);
  // Opens (pop over the blur) or closes (shrink) `panel` over `time` seconds;
  // `main` for a top-level panel, false for one opened over another open
  // panel. Ignored while a delayed hiding is pending.
  void OpenPanel(engine::GameObject* panel, bool open, float time, bool main);

 protected:
  void Wake() override;
  void FirstFrame() override;

 private:
  engine::Sequence Active(engine::GameObject* obj, bool active, float time);
  engine::MaterialRef BlurMaterial() const;
  void FadeBlur(float size, engine::Color tint, float time);
  // Moves the blur under `parent` at `index`, keeping its rectangle on screen.
  void MoveBlur(engine::Transform* parent, int index);
  void ResetStacks();

  // The hiding a Blur(false) started, while it waits.
  engine::SequenceHandle blurHide_;
  // The panels open, oldest first.
  std::vector<engine::Ref<engine::GameObject>> panels_;
};

}  // namespace hud
