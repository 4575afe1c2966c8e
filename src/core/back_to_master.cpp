/*
 * Active detaches and shows the effect, then schedules Dead, which hides it and reattaches it.
 */
#include "core/back_to_master.h"

#include "engine/scene/game_object.h"

namespace core {

void BackToMaster::Active(engine::Transform& trans, float time) {
  // Kept as a plain pointer, so the owner must still exist when Dead runs.
  master = &trans;
  GetTransform().SetParent(nullptr, /*keepWorld=*/true);
  GetTransform().SetRotation(0);
  Object().SetActive(true);
  Invoke(&BackToMaster::Dead, time);
}

void BackToMaster::Dead() {
  Object().SetActive(false);
  if (master) {
    GetTransform().SetParent(master, /*keepWorld=*/false);
    GetTransform().SetLocalPosition({0, 0, 0});
  }
}

}  // namespace core
