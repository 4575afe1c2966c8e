// The size in pixels of what the game draws on (the window's drawable area or
// the headless surface). The platform sets it when the output is created or
// resized; cameras and the interface canvas read it. Before any platform
// exists it is the 720x1280 reference, so logic tests see a phone screen.
#pragma once

#include "engine/math.h"

namespace engine::screen {

inline constexpr int kReferenceWidth = 720;
inline constexpr int kReferenceHeight = 1280;

int Width();
int Height();
// Width and height as floats.
Vec2 Size();
// Called by the platform (and tests) when the output size changes.
void SetSize(int width, int height);

}  // namespace engine::screen
