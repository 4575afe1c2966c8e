#include "engine/platform/frame_yield.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

// Each case: whether a write is in flight at each frame, and which frames
// are drawn ('d') or passed up ('-').
struct Case {
  const char* name;
  std::vector<bool> inFlight;
  std::string drawn;
};

TEST(FrameYield, FramesGiveWayToAWriteButNeverStopTheGame) {
  const Case cases[] = {
      {"nothing written: every frame is drawn", {false, false, false}, "ddd"},
      {"a write answered after one frame", {true, false, false}, "-dd"},
      {"a write answered after two frames", {true, true, false}, "--d"},
      {"a write that takes long: a frame drawn after every two passed up",
       {true, true, true, true, true, true, true}, "--d--d-"},
      {"a new write after one was answered gets its own turn", {true, false, true, true, true}, "-d--d"},
  };
  for (const Case& c : cases) {
    FrameYield yield;
    std::string drawn;
    for (bool inFlight : c.inFlight) drawn += yield.PassUp(inFlight) ? '-' : 'd';
    EXPECT_EQ(drawn, c.drawn) << c.name;
  }
}

}  // namespace
}  // namespace engine
