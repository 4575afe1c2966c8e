// The game clock. The World advances it once per frame: the scaled step is
// the frame's real (or fixed) step times the time scale. Pausing the game
// never changes the scale; only the HUD sets it (to 1).
#pragma once

#include <cstdint>

namespace engine::time {

// The frame's scaled step in seconds.
float Delta();
// The frame's step before scaling.
float UnscaledDelta();
// Scaled seconds since the world started.
double Now();
// Unscaled seconds since the world started.
double UnscaledNow();
float Scale();
void SetScale(float scale);
// Number of the frame being run: 0 for the first, -1 before it.
std::int64_t Frame();

// For the World: starts a clock at zero, and advances it by one frame.
void Restart();
void Advance(float unscaledDelta);

}  // namespace engine::time
