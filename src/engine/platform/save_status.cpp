/*
 * Keeps the latest outcome per store, indexed by the enum's value, so a later successful save
 * clears an earlier failure; AllSaved also requires that the page's storage holds.
 */
#include "engine/platform/save_status.h"

#include "engine/web/page_bridge.h"

namespace engine::save_status {
namespace {

struct Outcomes {
  bool saved[2] = {true, true};
};

Outcomes& State() {
  static Outcomes outcomes;
  return outcomes;
}

}  // namespace

void Report(Store store, bool saved) {
  State().saved[static_cast<int>(store)] = saved;
}

bool AllSaved() { return State().saved[0] && State().saved[1] && StorageKept(); }
bool StorageKept() { return web::StorageKept(); }
void Reset() { State() = {}; }

}  // namespace engine::save_status
