#include "core/coin.h"

#include "audio/gm_audio.h"
#include "core/object_manager.h"
#include "data/game_manager_data.h"
#include "engine/game_object.h"
#include "engine/physics/rigidbody_2d.h"
#include "ui/hud/gmui.h"

namespace core {

void BackToMaster::Active(engine::Transform& trans, float time) {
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

void Coin::Dead() {
  if (effect) effect->Active(GetTransform(), 1.0f);
  if (ObjectManager* column = ObjectManager::Instance()) column->RemoveObj(Object(), 2);
  if (data::GameManagerData* store = data::GameManagerData::Instance()) store->SetGold(0, 1, true);
  if (hud::GMUI* display = hud::GMUI::Instance()) display->coinEarn += 1;
  if (audio::GMAudio* sound = audio::GMAudio::Instance()) sound->Play("Coin");
}

void ObjectForce::Active() {
  body_ = Object().GetComponent<engine::Rigidbody2D>();
  if (body_) body_->SetVelocity(force);
  Invoke(&ObjectForce::Died, 0.5f);
}

void ObjectForce::Died() {
  if (ObjectManager* column = ObjectManager::Instance()) column->RemoveObj(Object(), 0);
}

}  // namespace core
