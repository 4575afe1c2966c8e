/*
 * Works out which side the boxer can strike from by playing each possible strike ahead.
 * DangerSlots compares the height of the boxer's collider with that of a weapon at every slot.
 * SafeSide then takes away the weapons a strike knocks off, moves the rest down and looks for one
 * on the boxer's side in a danger slot. Both only read the column and the boxer.
 */
#include "core/safe_side.h"

#include <algorithm>
#include <cmath>

#include "core/object_manager.h"
#include "core/player.h"
#include "data/create_object.h"
#include "engine/physics/collider_2d.h"
#include "engine/scene/game_object.h"

namespace core {
namespace {

// Vertical half-extent and centre offset of the first box collider found on
// the object or its children; `fallback` when there is none.
struct Band {
  float centre = 0, half = 0;
};

// The centre is relative to the object's own height, in world units. A box at that height with
// offset 0.5, size 1.5 and scale 2 gives centre 1 and half 1.5.
Band VerticalBand(engine::GameObject& object, Band fallback) {
  if (auto* box = object.GetComponentInChildren<engine::BoxCollider2D>(true)) {
    const float y = box->GetTransform().Position().y - object.GetTransform().Position().y;
    const float scale = std::fabs(box->GetTransform().LossyScale().y);
    return {y + box->offset.y * scale, box->size.y * scale * 0.5f};
  }
  return fallback;
}

}  // namespace

std::vector<int> DangerSlots(const ObjectManager& column) {
  std::vector<int> danger;
  const data::CreateObject* kind = column.TheObject;
  Player* boxer = Player::Instance();
  if (!kind || !boxer) return danger;
  const Band body = VerticalBand(boxer->Object(), {1.0f, 1.0f});
  Band blade{0, 0.2f};
  // One weapon's shape stands for all of them, a pooled one if there is one.
  if (!column.listPoolWeapon.empty()) blade = VerticalBand(*column.listPoolWeapon.front(), blade);
  else if (!column.listWeapon.empty()) blade = VerticalBand(*column.listWeapon.front(), blade);
  const float boxerY = kind->posPlay.y + body.centre;
  const float margin = 0.05f;  // a touch closer than the colliders counts as a touch
  for (int slot = 0; slot < kind->numberObject; ++slot) {
    const float y = kind->basePos + kind->widthAheight.y * static_cast<float>(slot) + blade.centre;
    // With the fallback bands, 1 and 0.2 high to each side, centres less than 1.25 apart count as
    // a touch.
    if (std::fabs(y - boxerY) < body.half + blade.half + margin) danger.push_back(slot);
  }
  return danger;
}

int SafeSide(const ObjectManager& column, const std::vector<int>& danger, int currentSide) {
  const data::CreateObject* kind = column.TheObject;
  const Player* boxer = Player::Instance();
  if (!kind || !boxer || !boxer->animInfo) return currentSide;
  const int reach = static_cast<int>(kind->hitForce.size());
  // maxAttack is an exclusive bound: 3 means strikes 1 and 2.
  const int strikes = std::max(boxer->maxAttack - 1, 1);
  auto deadly = [&](int side, int hitPos) {
    for (std::size_t i = 0; i < column.listWeapon.size(); ++i) {
      const int slot = column.listWeaponID[i];
      // With hitPos 3 and a reach of 2, slots 2 and 3 are knocked off. A weapon left at slot 5
      // with posWea 1 is then judged at slot 4, and one that drops below slot 0 is ignored.
      if (slot >= hitPos - 1 && slot < hitPos - 1 + reach) continue;  // knocked off
      const int after = slot - kind->posWea;
      if (after < 0) continue;
      const int weaponSide = column.listWeapon[i]->GetTransform().Position().x < 0 ? -1 : 1;
      if (weaponSide == side && std::find(danger.begin(), danger.end(), after) != danger.end()) return true;
    }
    return false;
  };
  int best = 0, bestSafe = -1;
  // Staying on the same side first reads more like a person.
  for (int side : {currentSide, -currentSide}) {
    int safe = 0;
    for (int n = 1; n <= strikes; ++n) {
      const std::size_t index = static_cast<std::size_t>(n - 1);
      const int hitPos = index < boxer->animInfo->anim.size() ? boxer->animInfo->anim[index].hitTo : 0;
      safe += deadly(side, hitPos) ? 0 : 1;
    }
    // Strictly greater, so a tie keeps the current side, which is tried first.
    if (safe > bestSafe) {
      bestSafe = safe;
      best = side;
    }
  }
  return bestSafe > 0 ? best : 0;
}

}  // namespace core
