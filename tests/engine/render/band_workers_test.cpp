// The helper threads that share a piece of drawing work: every band is done
// once, by the drawing thread (worker 0) or a helper (1..Helpers()), in
// piece after piece; giving them work allocates nothing once they run; they
// stop and start again; with no helpers the drawing thread does it all.
#include "engine/render/band_workers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "support/alloc_counter.h"

namespace {

TEST(BandWorkers, EveryBandIsDoneOnceInEachPiece) {
  struct Case {
    int helpers;
    int bands;
  };
  const Case cases[] = {{3, 1}, {3, 2}, {3, 7}, {3, 64}, {1, 5}, {0, 9}, {8, 33}};
  for (const Case& k : cases) {
    engine::BandWorkers workers(k.helpers);
    std::vector<std::atomic<int>> times(static_cast<std::size_t>(k.bands));
    std::atomic<int> wrongWorker{0};
    for (int piece = 0; piece < 200; ++piece) {
      for (auto& t : times) t.store(0);
      workers.Run(k.bands, [&](int band, int worker) {
        if (worker < 0 || worker > workers.Helpers()) wrongWorker.fetch_add(1);
        times[static_cast<std::size_t>(band)].fetch_add(1);
      });
      // Run returned: every band is done, none twice.
      for (int b = 0; b < k.bands; ++b)
        ASSERT_EQ(times[static_cast<std::size_t>(b)].load(), 1)
            << k.helpers << " helpers, " << k.bands << " bands: band " << b << " in piece " << piece;
    }
    EXPECT_EQ(wrongWorker.load(), 0);
  }
}

TEST(BandWorkers, HelpersShareTheWorkAndStopAndStartAgain) {
  engine::BandWorkers workers(3);
  ASSERT_EQ(workers.Helpers(), 3);
  EXPECT_FALSE(workers.Running()) << "no thread before the first work";
  // Bands that wait for one another: they finish only when four workers
  // hold one each at once, so the helpers must take their share.
  std::atomic<int> holding{0};
  std::atomic<bool> gaveUp{false};
  std::vector<int> by(4, -1);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  workers.Run(4, [&](int band, int worker) {
    holding.fetch_add(1);
    while (holding.load() < 4 && !gaveUp.load())
      if (std::chrono::steady_clock::now() > deadline) gaveUp.store(true);
    by[static_cast<std::size_t>(band)] = worker;
  });
  ASSERT_FALSE(gaveUp.load()) << "the bands were never all held at once";
  EXPECT_TRUE(workers.Running());
  std::vector<bool> seen(4, false);
  for (int w : by) {
    ASSERT_GE(w, 0);
    ASSERT_LE(w, 3);
    EXPECT_FALSE(seen[static_cast<std::size_t>(w)]) << "worker " << w << " held two bands at once";
    seen[static_cast<std::size_t>(w)] = true;
  }
  workers.Stop();
  EXPECT_FALSE(workers.Running());
  std::atomic<int> done{0};
  workers.Run(16, [&](int, int) { done.fetch_add(1); });
  EXPECT_EQ(done.load(), 16) << "started again with the next work";
  EXPECT_TRUE(workers.Running());
}

TEST(BandWorkers, WorkGivenToRunningHelpersAllocatesNothing) {
  engine::BandWorkers workers(3);
  std::atomic<long> sum{0};
  auto work = [&](int band, int) { sum.fetch_add(band); };
  workers.Run(8, work);
  testing_support::AllocationScope scope;
  for (int i = 0; i < 100; ++i) workers.Run(8, work);
  EXPECT_EQ(scope.Count(), 0u);
  EXPECT_EQ(sum.load(), 101 * 28);
}

TEST(BandWorkers, WithoutHelpersTheDrawingThreadDoesEveryBand) {
  engine::BandWorkers workers(0);
  const std::thread::id self = std::this_thread::get_id();
  int done = 0, elsewhere = 0;
  workers.Run(12, [&](int, int worker) {
    ++done;
    elsewhere += std::this_thread::get_id() != self || worker != 0;
  });
  EXPECT_EQ(done, 12);
  EXPECT_EQ(elsewhere, 0);
  EXPECT_FALSE(workers.Running());
  EXPECT_EQ(engine::BandWorkers::HelpersFor(1), 0);
  EXPECT_EQ(engine::BandWorkers::HelpersFor(2), 1);
  EXPECT_EQ(engine::BandWorkers::HelpersFor(64), 3);
}

}  // namespace
