// The boxer's animation state machine: idle, two strikes (integer "attack"
// 1 or 2), two deaths (integer "dead" 1 or 2) and back to idle on the
// trigger "reborn"; the bool "type" (the worn hat's bothSide, written in the
// menu) changes no state. One controller shared by every boxer.
#pragma once

#include <memory>

#include "engine/anim/animator_controller.h"

namespace core {

std::shared_ptr<const engine::AnimatorController> BoxerController();

// How long a strike animation takes, in seconds.
inline constexpr float kStrikeSeconds = 0.16f;

}  // namespace core
