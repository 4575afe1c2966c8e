/*
 * Toggles the pause through the virtual SetStatus; resuming returns early, so it never shows the
 * banner.
 */
#include "core/gmcore.h"

#include "ads/ads_managers.h"

namespace core {

void GMCORE::PauseGame() {
  if (currentStatus == GameStatus::Paused) {
    SetStatus(GameStatus::GameInProgress);
    return;
  }
  SetStatus(GameStatus::Paused);
  if (ads::AdsManagers* ads = ads::AdsManagers::Instance()) ads->ShowBanner();
}

}  // namespace core
