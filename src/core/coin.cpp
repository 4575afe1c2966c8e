/*
 * Collects a coin: parks it, credits one gold, updates the HUD and plays the feedback, skipping
 * each helper that is absent.
 */
#include "core/coin.h"

#include "audio/gm_audio.h"
#include "core/back_to_master.h"
#include "core/object_manager.h"
#include "core/run_display.h"
#include "core/vibration.h"
#include "data/game_manager_data.h"
#include "engine/scene/game_object.h"

namespace core {

void Coin::Dead() {
  if (effect) effect->Active(GetTransform(), 1.0f);
  // Also erases the coin from the live list, so later strikes no longer move it down.
  if (ObjectManager* column = ObjectManager::Instance()) column->RemoveObj(Object(), RemovalKind::Coin);
  if (data::GameManagerData* store = data::GameManagerData::Instance()) store->SetGold(data::CoinKind::Coins, 1, true);
  if (display) display->AddCoin();
  if (audio::GMAudio* sound = audio::GMAudio::Instance()) sound->Play("Coin");
  VibrateCoin();
}

}  // namespace core
