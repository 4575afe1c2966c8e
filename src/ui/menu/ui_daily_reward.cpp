/*
 * Draws the reward steps from the stored day and claimed flag, and turns a press into a claim on
 * the data manager. FirstFrame sets covers, buttons and handlers once; ShowClaimed redraws only
 * the stamps and the hint, and BtnClick calls it again after a paid claim.
 */
#include "ui/menu/ui_daily_reward.h"

#include "audio/gm_audio.h"
#include "data/game_manager_data.h"
#include "engine/platform/local_clock.h"
#include "engine/platform/settings_store.h"
#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "ui/menu/gmui_menu.h"

namespace menu {

// Null when the button has too few children, so callers test the result.
engine::GameObject* UIDailyReward::CoverOf(const engine::ui::Button& day, int index) {
  const std::size_t child = index == kItemStep ? 0 : 2;
  const engine::Transform& t = day.GetTransform();
  return child < t.ChildCount() ? &t.Child(child).Object() : nullptr;
}

void UIDailyReward::FirstFrame() {
  if (btnGift) btnGift->Object().SetActive(false);
  auto* store = data::GameManagerData::Instance();
  const int d = store ? store->GetCurrentDay() : 0;
  // Without a data manager the panel shows step 0 and reads the claimed flag from the settings.
  const bool claimed = store ? store->DailyClaimed() : engine::SettingsStore::Get().GetInt("KOVRAB", 0) == 1;
  for (std::size_t i = 0; i < btnDay.size(); ++i) {
    engine::ui::Button* day = btnDay[i];
    if (!day) continue;
    const int index = static_cast<int>(i);
    if (index <= d)
      if (engine::GameObject* cover = CoverOf(*day, index)) cover->SetActive(false);
    if (index == d && !claimed) {
      day->interactable = true;
      if (btnGift) btnGift->Object().SetActive(true);
    } else {
      day->interactable = false;
    }
    // The amount is copied into the handler here, so later edits to listGold change nothing; a
    // step past its end pays 0.
    const int gold = i < listGold.size() ? listGold[i] : 0;
    day->onClick.AddListener([this, gold] { BtnClick(gold); });
  }
  ShowClaimed(d, claimed);
}

void UIDailyReward::ShowClaimed(int day, bool claimed) {
  for (std::size_t i = 0; i < claimedMark.size(); ++i) {
    const int index = static_cast<int>(i);
    // With day 2, stamps 0 and 1 show, and stamp 2 joins them once claimed.
    if (claimedMark[i]) claimedMark[i]->SetActive(index < day || (index == day && claimed));
  }
  if (textHint) textHint->SetText(claimed ? kHintClaimed : kHintClaim);
}

void UIDailyReward::BtnClick(int gold) {
  auto* store = data::GameManagerData::Instance();
  if (!store) return;
  using Claim = data::GameManagerData::Claim;
  const Claim claim = store->ClaimDaily({.gold = gold, .itemStep = kItemStep, .skin = kItemSkin, .hat = kItemHat});
  // A claim that cannot be remembered is not paid (the player was told why);
  // the day stays on offer.
  if (claim == Claim::NotRemembered || claim == Claim::AlreadyClaimed) return;
  // Locks every step at once, as the panel is not rebuilt after a claim.
  for (engine::ui::Button* day : btnDay)
    if (day) day->interactable = false;
  ShowClaimed(store->GetCurrentDay(), true);
  if (auto* player = audio::GMAudio::Instance()) player->Play("GetCoin");
  if (auto* menu = GMUI_Menu::Instance()) menu->RefeshGold();
  if (btnGift) btnGift->Object().SetActive(false);
}

}  // namespace menu
