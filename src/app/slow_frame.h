// One line for a frame that took too long, naming what it spent its time on
// and what happened in it, for finding where a long run's hitches come from:
//
//   slow frame 1234: 12.30 ms; render 9.10, ticks 1.20; scene-load 1, save 1
//
// Phases under a twentieth of a millisecond and events that did not happen
// are left out; "-" stands for none at all.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/platform/frame_probe.h"

namespace app {

// Writes the line (no newline) into `out` of `size` bytes, cut short when it
// does not fit; returns `out`.
const char* FormatSlowFrame(char* out, std::size_t size, std::int64_t frame, double ms,
                            const engine::frame_probe::Frame& record);

}  // namespace app
