/*
 * Remembers whether the latest save to each store succeeded, plus a failure flag that lasts until
 * Reset.
 */
#include "engine/save_status.h"

namespace engine::save_status {
namespace {

struct Outcomes {
  // Indexed by Store value; a store that has not reported yet counts as saved.
  bool saved[2] = {true, true};
  bool everFailed = false;
};

Outcomes& State() {
  static Outcomes outcomes;
  return outcomes;
}

}  // namespace

void Report(Store store, bool saved) {
  Outcomes& s = State();
  s.saved[static_cast<int>(store)] = saved;
  // A later success does not clear this: failed then saved leaves AllSaved true and EverFailed
  // true.
  s.everFailed = s.everFailed || !saved;
}

bool AllSaved() { return State().saved[0] && State().saved[1]; }
bool Saved(Store store) { return State().saved[static_cast<int>(store)]; }
bool EverFailed() { return State().everFailed; }
void Reset() { State() = {}; }

}  // namespace engine::save_status
