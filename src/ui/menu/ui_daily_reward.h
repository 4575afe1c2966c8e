// The daily reward panel of the menu: eight day buttons in step order. Steps
// 0 to 6 pay coins (listGold), step 7 gives skin 4 and hat 13; one claim per
// step, the step advancing at most once a day (the data manager's daily
// roll-over). The settings key "KOVRAB" is 1 once the current step has been
// claimed; a claim also stores today as the roll-over's "day", so that a
// claim made days after the last roll-over still waits a day for the next.
//
// On its first frame the panel shows the profile's step: the covers of every
// step reached are hidden, the button of the current step is pressable while
// unclaimed, and the gift button shows while a claim waits.
//
// Layout: each day button has its cover at child 2, except the button of
// index 7, whose cover is child 0.
#pragma once

#include <vector>

#include "engine/scene/component.h"

namespace engine {
class GameObject;
namespace ui {
class Button;
class Label;
}  // namespace ui
}  // namespace engine

namespace menu {

class UIDailyReward : public engine::Component {
 public:
  std::vector<engine::ui::Button*> btnDay;  // one per step, step 0 first; the layout gives 8
  engine::ui::Button* btnGift = nullptr;    // shown only while a claim waits
  std::vector<int> listGold;                // coins of each step; at least as long as btnDay
  // Optional stamps over the day buttons, same indexing: shown on every step
  // already claimed, and on the current one once it is.
  std::vector<engine::GameObject*> claimedMark;
  // Optional line under the steps: how to claim while a claim waits, when
  // to come back once it is taken.
  engine::ui::Label* textHint = nullptr;
  static constexpr const char* kHintClaim = "One prize a day: tap today's to take it";
  static constexpr const char* kHintClaimed = "Taken for today: come back tomorrow";

  // The step whose reward is items instead of coins, and those items.
  static constexpr int kItemStep = 7;
  static constexpr int kItemSkin = 4;
  static constexpr int kItemHat = 13;

  // The cover of the day button of step `index`.
  static engine::GameObject* CoverOf(const engine::ui::Button& day, int index);

 protected:
  void FirstFrame() override;

 private:
  void BtnClick(int gold);
  void ShowClaimed(int day, bool claimed);
};

}  // namespace menu
