/*
 * Turns taps and the D and A keys into strikes, and runs the bar that decides how long the boxer
 * lasts. A tap places him beside the column and calls Attack, which refills the bar and starts the
 * drain; Tick then lowers the bar through AttackBar. An empty bar and a weapon's touch both end in
 * Dead, where `reborn` decides between the continue offer and the final panel. While CanNotTouch
 * holds, taps and ticks do nothing.
 */
#include "core/player.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "audio/gm_audio.h"
#include "core/coin.h"
#include "core/game_state.h"
#include "core/object_manager.h"
#include "core/object_pool.h"
#include "core/run_display.h"
#include "core/vibration.h"
#include "core/smart_pool.h"
#include "data/game_manager_data.h"
#include "engine/anim/animator.h"
#include "engine/scene/game_object.h"
#include "engine/input/input.h"
#include "engine/physics/collider_2d.h"
#include "engine/random.h"
#include "engine/scene/time.h"

namespace core {

using GameStatus = GMCORE::GameStatus;

// The status before the start is not blocked, so a tap then already strikes.
bool Player::CanNotTouch() const {
  const GameStatus s = CurrentStatus();
  return currentStatus == Status::DEAD || s == GameStatus::GameOver || s == GameStatus::Paused;
}

void Player::FirstFrame() {
  anim = Object().GetComponent<engine::Animator>();
  maxBar = kFullBar;
  currentBar = maxBar;
  barAttack.Initialize(maxBar);
  if (hitEffect) SmartPool::Preload(*hitEffect, SmartPool::kStrikeEffectCopies);
}

void Player::TapLeft() {
  if (CanNotTouch()) return;
  // Without a column he stands at the origin. The scale is set before Attack, which passes its x
  // to the column as the side: 1 from the left, -1 from the right.
  const ObjectManager* column = ObjectManager::Instance();
  const engine::Vec2 stand = column && column->TheObject ? column->TheObject->posPlay : engine::Vec2{};
  GetTransform().SetPosition({-stand.x, stand.y, GetTransform().Position().z});
  GetTransform().SetLocalScale({1, 1, 1});
  Attack();
}

void Player::TapRight() {
  if (CanNotTouch()) return;
  const ObjectManager* column = ObjectManager::Instance();
  const engine::Vec2 stand = column && column->TheObject ? column->TheObject->posPlay : engine::Vec2{};
  GetTransform().SetLocalScale({-1, 1, 1});
  GetTransform().SetPosition({stand.x, stand.y, GetTransform().Position().z});
  Attack();
}

// Resets only the boxer's own state: taps stay blocked while the game status is still GameOver.
// speedBar and countAttack carry on, so the drain is as fast as before the death.
void Player::Reborn() {
  currentStatus = Status::IDLE;
  if (anim) anim->SetTrigger("reborn");
  reborn = true;
  currentBar = maxBar;
  // Shown full at once: the drain only redraws the widget once he strikes.
  barAttack.CurrentVal(currentBar);
}

void Player::Attack() {
  currentStatus = Status::PLAY;
  currentBar += 3;  // clamped by the next drain step
  // Tested before the count goes up, so the first strike already raises the drain from 9 to 12 and
  // the 26th to 13.2. The last increment is never erased and keeps repeating.
  if (countAttack % 25 == 0 && !speedBar1.empty()) {
    speedBar += speedBar1.front();
    if (speedBar1.size() >= 2) speedBar1.erase(speedBar1.begin());
  }
  ++countAttack;
  if (display) display->AddScore(1);

  attack = engine::random::Range(1, maxAttack);
  int hitSlot = 0;
  if (animInfo && attack - 1 < static_cast<int>(animInfo->anim.size())) hitSlot = animInfo->anim[attack - 1].hitTo;
  if (ObjectManager* column = ObjectManager::Instance()) column->RefeshObjPos(hitSlot, GetTransform().LocalScale().x);

  if (hitEffect) {
    engine::GameObject& flash = SmartPool::Spawn(*hitEffect, GetTransform().Position(), 0);
    flash.GetTransform().SetParent(&GetTransform());
    const float r = engine::random::Range(-0.3f, 0.3f);
    // Set after parenting, so the flash sits at the fist relative to the boxer and is mirrored
    // with him on the right.
    flash.GetTransform().SetLocalPosition({posHit.x, posHit.y + r, 0});
    if (ObjectPool* timer = flash.GetComponent<ObjectPool>()) timer->DestroySelf();
  }

  // "HitAttack1" … "HitAttack8": short enough to stay in the string's own buffer.
  char name[16];
  std::snprintf(name, sizeof name, "%s%d", "HitAttack", engine::random::Range(1, 9));
  if (audio::GMAudio* sound = audio::GMAudio::Instance()) sound->Play(name);
}

void Player::AttackBar() {
  if (currentStatus != Status::PLAY) return;
  float t = 0;
  if (const data::GameManagerData* store = data::GameManagerData::Instance()) {
    const auto& levels = store->statusTimer.status;
    const int level = store->GetStatusLevel("Timer");
    if (level >= 0 && level < static_cast<int>(levels.size())) t = levels[level].status;
  }
  // With speedBar 12 and t 25 the drain is 12 - 3 = 9 units a second. The clamp stops at exactly
  // 0, which the equality test in Tick relies on.
  currentBar = std::clamp(currentBar - engine::time::Delta() * (speedBar - t / 100 * speedBar), 0.0f, maxBar);
  barAttack.CurrentVal(currentBar);
}

void Player::Tick() {
  if (CanNotTouch()) return;
  if (engine::input::KeyDown(engine::input::Key::D)) TapRight();
  if (engine::input::KeyDown(engine::input::Key::A)) TapLeft();
  if (anim) anim->SetInteger("attack", attack);
  AttackBar();
  if (currentStatus != Status::IDLE && currentBar == 0) Dead();
}

void Player::Dead() {
  currentStatus = Status::DEAD;
  SetGameStatus(GMCORE::GameStatus::GameOver);
  VibrateDeath();
  if (anim) {
    // Tick no longer passes the strike number on once he is dead, so it is cleared here.
    anim->SetInteger("attack", 0);
    anim->SetInteger("dead", engine::random::Range(1, 3));
  }
  if (display) {
    if (reborn)
      display->GameOver();
    else
      display->PanContinues();
  }
}

void Player::TriggerBegin(engine::Collider2D& other) {
  const engine::GameObject& thing = other.Object();
  if (thing.CompareTag("Weapon")) {
    // A second weapon touching in the same step must not end the run twice.
    if (currentStatus != Status::DEAD) Dead();
  } else if (thing.CompareTag("Coin")) {
    if (Coin* coin = thing.GetComponent<Coin>()) coin->Dead();
  }
}

}  // namespace core
