// Whether a browser's animation frame is passed up so the page's tasks come
// first. A browser runs the page's tasks (storage answers, input) between
// animation frames, and busy frame after busy frame can keep them waiting
// for many frames. While a write to storage is on its way, frames are passed
// up so its answers come first and the write is committed within a frame or
// two; never more than `kMostInARow` frames in a row, so a write that takes
// long cannot stop the game.
#pragma once

namespace engine {

class FrameYield {
 public:
  static constexpr int kMostInARow = 2;

  // Asked at the start of each animation frame: true when this frame is
  // passed up (nothing drawn), given whether a write is in flight.
  bool PassUp(bool writeInFlight) {
    if (writeInFlight && passed_ < kMostInARow) {
      ++passed_;
      return true;
    }
    passed_ = 0;
    return false;
  }

 private:
  int passed_ = 0;  // frames passed up in a row
};

}  // namespace engine
