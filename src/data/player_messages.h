// Where the data layer's messages for the player go: the overlay dialog
// (`GameMasterUI.DialogShow`) implements this interface and registers itself
// when it becomes its scene's instance. The registration answers null once
// the registering object is destroyed, so no message reaches the overlay of an
// unloaded scene.
#pragma once

#include <string>

#include "engine/scene/handle.h"

namespace data {

class PlayerMessages {
 public:
  virtual ~PlayerMessages() = default;

  // Shows one short message to the player.
  virtual void DialogShow(const std::string& text) = 0;

  // Makes `sink` the overlay that messages go to while `owner` lives, and
  // hands it the message held for it, if any; replaces an earlier registration.
  static void Register(PlayerMessages& sink, const engine::Tracked& owner);
  // Clears the registration if `sink` holds it.
  static void Unregister(const PlayerMessages& sink);
  // The registered overlay, or null when none is registered or its owner is gone.
  static PlayerMessages* Current();

  // Shows `text` now; with no overlay registered the message is only logged
  // (information level), as an answer to a tap makes no sense later.
  static void Show(const std::string& text);
  // Logs `text` (information level) and shows it, the first time it is told
  // in this run and never again (a message about the state of the save, which
  // every scene load finds anew): now, or, with no overlay registered yet,
  // held (the newest such message only) for the next overlay that registers,
  // as the data manager wakes before its scene's overlay exists.
  static void TellOnce(const std::string& text);
  // The message held for the next overlay; empty when none.
  static const std::string& Held();
  // Forgets the held message and what was told (a new run, tests).
  static void Forget();
};

}  // namespace data
