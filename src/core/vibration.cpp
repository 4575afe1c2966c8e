/*
 * Sends a haptic pulse after asking the settings for "vibrate" each time, with 1 as the fallback
 * value.
 */
#include "core/vibration.h"

#include "engine/platform/haptics.h"
#include "engine/platform/settings_store.h"

namespace core {
namespace {

bool On() { return engine::SettingsStore::Get().GetInt("vibrate", 1) == 1; }

}  // namespace

void VibrateDeath() {
  if (On()) engine::haptics::Pulse(0.8f, 220);
}

void VibrateCoin() {
  if (On()) engine::haptics::Pulse(0.35f, 40);
}

}  // namespace core
