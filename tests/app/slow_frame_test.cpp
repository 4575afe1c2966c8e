// The line a slow frame is printed as: its number and time, the phases that
// took time, in the frame's order, and what happened in it, for the long-run
// script to count by cause.
#include "app/slow_frame.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

namespace probe = engine::frame_probe;

// Builds a frame from sparse lists. Each value is written at the index of its enumerator, so the
// order of the lists doesn't matter, and an entry given twice keeps the last value. What isn't
// listed stays as a default Frame has it, which the first case below expects to print as "-".
probe::Frame Record(std::initializer_list<std::pair<probe::Phase, double>> phases,
                    std::initializer_list<std::pair<probe::Event, unsigned>> events) {
  probe::Frame f;
  for (const auto& [phase, ms] : phases) f.ms[static_cast<std::size_t>(phase)] = ms;
  for (const auto& [event, n] : events) f.events[static_cast<std::size_t>(event)] = n;
  return f;
}

TEST(SlowFrame, NamesThePhasesThatTookTimeAndWhatHappened) {
  struct Case {
    const char* what;
    probe::Frame record;
    const char* line;
  };
  // The second case lists Render before Input, yet expects input first, and its 0.01 ms of Ticks
  // must not appear at all.
  const Case cases[] = {
      {"nothing recorded", Record({}, {}), "slow frame 7: 9.25 ms; -; -"},
      {"phases in the frame's order, a trace left out",
       Record({{probe::Phase::Render, 8.5}, {probe::Phase::Input, 0.25}, {probe::Phase::Ticks, 0.01}}, {}),
       "slow frame 7: 9.25 ms; input 0.25, render 8.50; -"},
      {"a retry's load",
       Record({{probe::Phase::SceneBuild, 4}, {probe::Phase::Teardown, 1.5}},
              {{probe::Event::SceneLoad, 1}, {probe::Event::Save, 1}, {probe::Event::SoundStarted, 2}}),
       "slow frame 7: 9.25 ms; teardown 1.50, scene-build 4.00; scene-load 1, save 1, sound-started 2"},
      {"pictures made and waited for",
       Record({{probe::Phase::Render, 9}}, {{probe::Event::DrawingThreadRaster, 2}, {probe::Event::AwaitedRaster, 1}}),
       "slow frame 7: 9.25 ms; render 9.00; drawing-thread-raster 2, awaited-raster 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Roomy enough for every expected line, so no case here is cut short.
    char line[256];
    EXPECT_STREQ(app::FormatSlowFrame(line, sizeof line, 7, 9.25, c.record), c.line);
  }
}

TEST(SlowFrame, ALineTooLongForItsBufferIsCutShort) {
  const probe::Frame record = Record({{probe::Phase::Render, 9}}, {{probe::Event::PanelOpened, 1}});
  char line[24];
  // With no zero byte left in the buffer, the terminator that strlen finds must have been written
  // by the formatter.
  std::memset(line, 'x', sizeof line);
  app::FormatSlowFrame(line, sizeof line, 123456, 12.5, record);
  // 24 bytes hold 23 characters and the terminator, so the text ends inside the frame time: "slow
  // frame 123456: 12.5".
  EXPECT_EQ(std::strlen(line), sizeof line - 1);
  EXPECT_EQ(std::string(line), std::string("slow frame 123456: 12.50 ms; render 9.00; panel-opened 1").substr(0, 23));
}

}  // namespace
