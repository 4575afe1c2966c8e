/*
 * Copies menu values into the summary, checking them every frame but writing one only when it
 * differs from the last value sent. When a source is absent, its summary entries keep their last
 * values.
 */
#include "ui/menu/menu_report.h"

#include "data/game_manager_data.h"
#include "engine/platform/summary.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "ui/menu/gmui_menu.h"
#include "ui/menu/ui_daily_reward.h"

namespace menu {
namespace {

void Report(const char* key, const engine::ui::Label* label, std::string& last) {
  if (!label || label->Text() == last) return;
  last = label->Text();
  engine::summary::Set(key, last);
}

void Report(const char* key, int now, int& last) {
  if (now == last) return;
  last = now;
  engine::summary::Set(key, static_cast<long long>(now));
}

}  // namespace

void MenuReport::LateTick() {
  if (const GMUI_Menu* m = GMUI_Menu::Instance()) {
    Report("shownGold", m->textGold, gold_);
    Report("shownVideo", m->textVideo, video_);
    Report("shownHighScore", m->textHighScore, high_);
  }
  if (reward) {
    // If several days are interactable, the highest index wins. Since offered_ starts at -2, even
    // a first result of -1 counts as a change and is written.
    int offered = -1;
    for (std::size_t i = 0; i < reward->btnDay.size(); ++i)
      if (reward->btnDay[i] && reward->btnDay[i]->interactable) offered = static_cast<int>(i);
    Report("offeredDay", offered, offered_);
  }
  if (const data::GameManagerData* store = data::GameManagerData::Instance()) {
    Report("timerLevel", store->GetStatusLevel("Timer"), timer_);
    Report("bodyLevel", store->GetStatusLevel("Body"), body_);
  }
}

}  // namespace menu
