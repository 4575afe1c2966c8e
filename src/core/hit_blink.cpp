/*
 * Swaps the sprite's material and schedules the swap back.
 */
#include "core/hit_blink.h"

#include "data/game_manager_data.h"
#include "engine/render/sprite_renderer.h"

namespace core {

void HitBlink::Active() {
  // Read again on each flash; without a data manager the materials already held are used.
  if (const data::GameManagerData* store = data::GameManagerData::Instance()) {
    matDefault = store->defaultSprite;
    matBlink = store->blinkSprite;
  }
  if (sr) sr->SetMaterial(matBlink);
  Invoke(&HitBlink::Reset, 0.1f);
}

void HitBlink::Reset() {
  if (sr) sr->SetMaterial(matDefault);
}

}  // namespace core
