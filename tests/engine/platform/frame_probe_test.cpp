// The per-frame record of where the time went: off, nothing is counted; on,
// the frame's own thread counts and a worker's doings are left out; the
// world's frame times its phases and names a scene's load in it.
#include "engine/platform/frame_probe.h"

#include <gtest/gtest.h>

#include <thread>

#include "engine/scene/world.h"

namespace {

namespace probe = engine::frame_probe;

// Reads the record of the current frame; the enumerators serve as indexes into its arrays, here
// and in Ms.
std::uint32_t Count(probe::Event e) { return probe::Current().events[static_cast<std::size_t>(e)]; }
double Ms(probe::Phase p) { return probe::Current().ms[static_cast<std::size_t>(p)]; }

class FrameProbe : public ::testing::Test {
 protected:
  // The probe is switched on for the whole process, so it must be off again before another test
  // runs.
  void TearDown() override { probe::Enable(false); }
};

TEST_F(FrameProbe, CountsOnlyWhileOnAndOnlyTheFramesThread) {
  struct Case {
    const char* what;
    bool on;
    bool fromWorker;
    // 2 where the marks count, as mark() notes Save twice.
    std::uint32_t counted;
  };
  const Case cases[] = {
      {"off", false, false, 0},
      {"on", true, false, 2},
      {"on, marked by a worker", true, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    probe::Enable(c.on);
    probe::StartFrame();
    auto mark = [] {
      probe::Note(probe::Event::Save);
      probe::Note(probe::Event::Save);
      probe::AddTime(probe::Phase::Render, 3);
    };
    // The worker is joined before the counts are read, so a 0 means its marks were left out and
    // not that they came late.
    if (c.fromWorker)
      std::thread(mark).join();
    else
      mark();
    EXPECT_EQ(Count(probe::Event::Save), c.counted);
    EXPECT_EQ(Ms(probe::Phase::Render), c.counted ? 3.0 : 0.0);
    probe::StartFrame();
    EXPECT_EQ(Count(probe::Event::Save), 0u) << "a new frame starts empty";
  }
}

TEST_F(FrameProbe, AFrameThatLoadsASceneNamesItsBuild) {
  engine::World world;
  engine::World::RegisterScene("ProbeScene", [](engine::World& w) {
    for (int i = 0; i < 50; ++i) w.CreateObject("filler");
  });
  probe::Enable(true);
  // A first frame without a load sets the baseline: no SceneLoad event, though some time is
  // recorded.
  probe::StartFrame();
  world.RunFrame(1.0f / 60);
  EXPECT_EQ(Count(probe::Event::SceneLoad), 0u);
  EXPECT_GT(Ms(probe::Phase::Render) + Ms(probe::Phase::Ticks) + Ms(probe::Phase::Teardown), 0.0)
      << "the phases are timed";

  // LoadScene comes before StartFrame, which empties the record. The one SceneLoad counted below
  // therefore comes from RunFrame, where the requested scene is built.
  world.LoadScene("ProbeScene");
  probe::StartFrame();
  world.RunFrame(1.0f / 60);
  EXPECT_EQ(Count(probe::Event::SceneLoad), 1u);
  EXPECT_GT(Ms(probe::Phase::SceneBuild), 0.0);
}

}  // namespace
