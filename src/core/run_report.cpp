/*
 * Compares the run's facts with the values last written and passes on only the differences. The
 * stored values start at -1 or null, which no status matches, so the first LateTick writes what is
 * available. A source that does not exist is skipped and its last written value stands. A status
 * change also switches the browser's screen hold, which Destroyed releases.
 */
#include "core/run_report.h"

#include "core/bar_script.h"
#include "core/gmcore.h"
#include "core/object_manager.h"
#include "core/player.h"
#include "core/run_display.h"
#include "data/game_manager_data.h"
#include "engine/platform/summary.h"
#include "engine/web/page_bridge.h"

namespace core {
namespace {

// The numbers follow GMCORE::GameStatus, which LateTick casts to int; a reordered enum would give
// wrong names here.
const char* StatusName(int s) {
  switch (s) {
    case 0: return "BeforeGameStart";
    case 1: return "GameInProgress";
    case 2: return "Paused";
    case 3: return "GameOver";
    default: return "Unknown";
  }
}

const char* BoxerName(int s) {
  switch (s) {
    case 0: return "IDLE";
    case 1: return "PLAY";
    case 2: return "DEAD";
    default: return "none";
  }
}

// Stores the new value as it compares, so callers test that the source exists first and write the
// summary right after a true result.
template <class T>
bool Changed(T& last, T now) {
  if (last == now) return false;
  last = now;
  return true;
}

}  // namespace

void RunReport::LateTick() {
  namespace summary = engine::summary;
  if (const GMCORE* gc = GMCORE::Instance(); gc && Changed(status_, static_cast<int>(gc->currentStatus))) {
    summary::Set("status", StatusName(status_));
    engine::web::KeepScreenOn(status_ == 0 || status_ == 1);  // BeforeGameStart, GameInProgress
  }
  if (const Player* boxer = Player::Instance()) {
    if (Changed(strikes_, boxer->countAttack)) summary::Set("strikes", static_cast<long long>(strikes_));
    if (Changed(boxer_, static_cast<int>(boxer->currentStatus))) summary::Set("boxer", BoxerName(boxer_));
    // What the widget is told to show, not the boxer's own value.
    if (const BarScript* bar = boxer->barAttack.bar; bar && Changed(barFull_, bar->fillAmount >= 1 ? 1 : 0))
      summary::SetBool("barFull", barFull_ == 1);
  }
  if (display) {
    if (Changed(score_, display->Score())) summary::Set("score", static_cast<long long>(score_));
    if (Changed(coins_, display->CoinsEarned())) summary::Set("coins", static_cast<long long>(coins_));
  }
  if (const data::GameManagerData* store = data::GameManagerData::Instance())
    if (Changed(gold_, store->GetGold(data::CoinKind::Coins))) summary::Set("gold", static_cast<long long>(gold_));
  // The kind is compared by address, so the name is written again only when the column points to a
  // different kind object.
  if (const ObjectManager* column = ObjectManager::Instance())
    if (column->TheObject && Changed(kind_, static_cast<const void*>(column->TheObject)))
      summary::Set("target", column->TheObject->name);
}

// LateTick stops with the component, so a hold still on would have nothing here to end it.
void RunReport::Destroyed() { engine::web::KeepScreenOn(false); }

}  // namespace core
