/*
 * Routes messages to the registered overlay, or to the log and a single held text while there is
 * none. One process-wide record, created on first use, keeps the overlay, the held text and the
 * texts already told across scene loads.
 */
#include "data/player_messages.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/platform/log.h"
#include "engine/scene/interface_slot.h"

namespace data {
namespace {

struct Registration {
  engine::InterfaceSlot<PlayerMessages> sink;
  std::string held;
  std::vector<std::string> told;  // a handful of texts at most
};

Registration& Registered() {
  static Registration registration;
  return registration;
}

}  // namespace

void PlayerMessages::Register(PlayerMessages& sink, const engine::Tracked& owner) {
  Registration& r = Registered();
  r.sink.Set(sink, owner);
  if (r.held.empty()) return;
  // Emptied before the call, so a message held during DialogShow is not wiped afterwards.
  const std::string text = std::exchange(r.held, {});
  sink.DialogShow(text);
}

void PlayerMessages::Unregister(const PlayerMessages& sink) {
  Registered().sink.Clear(sink);
}

PlayerMessages* PlayerMessages::Current() {
  return Registered().sink.Get();
}

void PlayerMessages::Show(const std::string& text) {
  if (PlayerMessages* sink = Current()) sink->DialogShow(text);
  else engine::log::Info(text);
}

void PlayerMessages::TellOnce(const std::string& text) {
  Registration& r = Registered();
  if (std::find(r.told.begin(), r.told.end(), text) != r.told.end()) return;
  // Recorded before showing, so a DialogShow that tells the same text again returns at the check
  // above.
  r.told.push_back(text);
  engine::log::Info(text);
  if (PlayerMessages* sink = Current()) sink->DialogShow(text);
  else r.held = text;
}

const std::string& PlayerMessages::Held() { return Registered().held; }

// Leaves the overlay registered.
void PlayerMessages::Forget() {
  Registered().held.clear();
  Registered().told.clear();
}

}  // namespace data
