// The boxer: a tap on either side moves him there and strikes; every strike
// scores, refills the attack bar a little and refreshes the column. He dies
// when a weapon on the column touches him or when the draining bar reaches
// zero; the first death of a run offers a continue.
#pragma once

#include <vector>

#include "core/hp_bar.h"
#include "data/animation_info.h"
#include "engine/math.h"
#include "engine/scene/component.h"
#include "engine/scene/single_instance.h"
#include "engine/scene/template.h"

namespace engine {
class Animator;
}

namespace core {

class RunDisplay;

class Player : public engine::Component, public engine::SingleInstance<Player> {
 public:
  enum class Status : int { IDLE = 0, PLAY = 1, DEAD = 2 };  // IDLE: bar still; PLAY: bar drains

  int attack = 0;  // strike animation playing, 1 .. maxAttack - 1; 0 for none
  Status currentStatus = Status::IDLE;  // DEAD from a death until the continue
  const data::AnimationInfo* animInfo = nullptr;  // the target kind's strike table; null until the column is built
  int maxAttack = 3;                   // exclusive bound of the strike number (strikes 1 and 2)
  HPbar barAttack;                     // its widget is set by the scene builder
  static constexpr float kFullBar = 100;  // the full bar of every run
  float maxBar = kFullBar;             // the full bar; set again on the first frame
  float speedBar = 9;                  // bar units per second before the "Timer" reduction
  // Increments of speedBar, one every 25 strikes; the last repeats. Quick to
  // learn, then harder: the drain grows fast over the first 200 strikes and
  // slowly after.
  std::vector<float> speedBar1{3, 1.2f, 1, 0.8f, 0.6f, 0.5f, 0.4f, 0.3f, 0.2f, 0.1f};
  const engine::Template* hitEffect = nullptr;  // the hit flash at the fist
  engine::Vec2 posHit;                 // local position of the hit flash
  bool reborn = false;                 // the run's continue was taken
  float currentBar = kFullBar;         // the bar, 0 … maxBar
  int countAttack = 0;                 // strikes since the scene loaded
  engine::Animator* anim = nullptr;   // found on the first frame
  RunDisplay* display = nullptr;       // the run's HUD, set by the scene builder; null: the run is not shown

  // True while dead, or while the game is over or paused.
  bool CanNotTouch() const;
  // A tap on the left half: stands left of the column and strikes (unless CanNotTouch).
  virtual void TapLeft();
  // A tap on the right half: stands right of the column, mirrored, and strikes (unless CanNotTouch).
  virtual void TapRight();
  // The continue: standing again with a full bar that waits for the next strike.
  virtual void Reborn();

 protected:
  void Wake() override { RegisterInstance(engine::DuplicatePolicy::KeepFirst); }
  void FirstFrame() override;
  void Tick() override;
  void TriggerBegin(engine::Collider2D& other) override;

 private:
  void Attack();
  void AttackBar();
  void Dead();
};

}  // namespace core
