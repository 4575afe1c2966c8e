// Short vibrations of the device: the phone's vibrator or a game pad's
// rumble, through SDL's haptic or joystick rumble, whichever the device has;
// in the browser, navigator.vibrate.
// A device with neither (a desktop, a headless run) feels nothing and no
// error is reported: vibration is a courtesy, never a requirement.
#pragma once

#include <cstdint>

namespace engine::haptics {

// A pulse of `strength` (0 … 1) for `milliseconds`.
void Pulse(float strength, int milliseconds);
// Pulses asked for since the start (tests count them; devices or not).
std::uint64_t PulseCount();
// Closes the device opened for pulses (before SDL shuts down).
void Close();

}  // namespace engine::haptics
