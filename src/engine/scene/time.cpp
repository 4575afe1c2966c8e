/*
 * Keeps one process-wide clock: Advance writes the step and the totals once, and the getters
 * return those stored values until the next call.
 */
#include "engine/scene/time.h"

#include <algorithm>

namespace engine::time {
namespace {

struct Clock {
  float delta = 0, unscaledDelta = 0, scale = 1;
  double now = 0, unscaledNow = 0;
  std::int64_t frame = -1;
};

Clock& State() {
  static Clock clock;
  return clock;
}

}  // namespace

float Delta() { return State().delta; }
float UnscaledDelta() { return State().unscaledDelta; }
double Now() { return State().now; }
double UnscaledNow() { return State().unscaledNow; }
float Scale() { return State().scale; }
void SetScale(float scale) { State().scale = std::max(0.0f, scale); }
std::int64_t Frame() { return State().frame; }

void Restart() { State() = Clock{}; }

// The scale in force now shapes this step: 0.02 s at scale 0.5 adds 0.01 to now and 0.02 to
// unscaledNow.
void Advance(float unscaledDelta) {
  Clock& c = State();
  c.unscaledDelta = unscaledDelta;
  c.delta = unscaledDelta * c.scale;
  c.now += c.delta;
  c.unscaledNow += unscaledDelta;
  ++c.frame;
}

}  // namespace engine::time
