#include "engine/platform/haptics.h"

#include <SDL.h>

#include <algorithm>

#include "engine/web/page_bridge.h"

namespace engine::haptics {
namespace {

struct Device {
  bool tried = false;  // opening is tried once; a device plugged in later is not looked for
  SDL_Haptic* haptic = nullptr;
  SDL_Joystick* joystick = nullptr;
  std::uint64_t pulses = 0;
};

Device& State() {
  static Device device;
  return device;
}

void Open(Device& d) {
  d.tried = true;
  // Without a window there is no device to feel a pulse; headless runs skip
  // the device scan altogether.
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return;
  if (SDL_InitSubSystem(SDL_INIT_HAPTIC) == 0 && SDL_NumHaptics() > 0) {
    d.haptic = SDL_HapticOpen(0);
    if (d.haptic && SDL_HapticRumbleInit(d.haptic) != 0) {
      SDL_HapticClose(d.haptic);
      d.haptic = nullptr;
    }
  }
  if (!d.haptic && SDL_InitSubSystem(SDL_INIT_JOYSTICK) == 0 && SDL_NumJoysticks() > 0)
    d.joystick = SDL_JoystickOpen(0);
  SDL_ClearError();  // a missing device is not a fault to report
}

}  // namespace

void Pulse(float strength, int milliseconds) {
  Device& d = State();
  ++d.pulses;
  if (!d.tried) Open(d);
  const float s = std::clamp(strength, 0.0f, 1.0f);
  const auto ms = static_cast<Uint32>(std::max(milliseconds, 0));
  web::Vibrate(static_cast<int>(ms));  // a phone's browser: its own vibrator
  if (d.haptic) {
    SDL_HapticRumblePlay(d.haptic, s, ms);
  } else if (d.joystick) {
    const auto level = static_cast<Uint16>(s * 0xFFFF);
    SDL_JoystickRumble(d.joystick, level, level, ms);
  }
}

std::uint64_t PulseCount() { return State().pulses; }

void Close() {
  Device& d = State();
  if (d.haptic) SDL_HapticClose(d.haptic);
  if (d.joystick) SDL_JoystickClose(d.joystick);
  d.haptic = nullptr;
  d.joystick = nullptr;
  d.tried = false;
}

}  // namespace engine::haptics
