// The frame-time tally of a long run: the first frame apart, the longest,
// quantiles to a tenth of a millisecond and frames over a budget.
#include "app/frame_times.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Case {
  const char* name;
  std::vector<double> ms;  // the first is the start-up frame
  double max, p99, median;
  std::uint64_t over8;
};

TEST(FrameTimes, FiguresOfARun) {
  std::vector<double> steady(200, 1.25);
  steady[0] = 300;  // start-up
  steady[50] = 9.0;
  steady[120] = 42.5;
  std::vector<double> slowTail(1000, 2.0);
  for (int i = 980; i < 1000; ++i) slowTail[static_cast<std::size_t>(i)] = 12.0;
  std::vector<double> beyond(10, 3.0);
  beyond[4] = 900;  // longer than the histogram holds
  const Case cases[] = {
      {"two slow frames in steady play", steady, 42.5, 9.1, 1.3, 2},
      {"the slowest 2 % over budget", slowTail, 12.0, 12.0, 2.1, 20},
      {"a frame beyond the histogram", beyond, 900, 900, 3.1, 1},
      {"only the first frame", {55}, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    app::FrameTimes t;
    for (double ms : c.ms) t.Add(ms);
    EXPECT_DOUBLE_EQ(t.FirstMs(), c.ms[0]) << c.name;
    EXPECT_EQ(t.Count(), c.ms.size() - 1) << c.name;
    EXPECT_DOUBLE_EQ(t.MaxMs(), c.max) << c.name;
    EXPECT_NEAR(t.QuantileMs(0.99), c.p99, 1e-9) << c.name;
    EXPECT_NEAR(t.QuantileMs(0.5), c.median, 1e-9) << c.name;
    EXPECT_EQ(t.Over(8), c.over8) << c.name;
  }
}

}  // namespace
