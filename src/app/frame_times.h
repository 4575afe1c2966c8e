// The wall time of each frame of a run, kept as a histogram of tenths of a
// millisecond (fixed size: a run of any length allocates nothing while it
// plays), for the frame-time figures of a long run: the longest frame, a
// quantile such as the 99th percentile, and how many frames took longer
// than a budget. The first frame (start-up) is counted apart.
#pragma once

#include <array>
#include <cstdint>

namespace app {

class FrameTimes {
 public:
  // One frame that took `ms` milliseconds (the first one added is the
  // start-up frame and stays out of the other figures).
  void Add(double ms);

  double FirstMs() const { return first_; }
  // Frames counted after the first.
  std::uint64_t Count() const { return count_; }
  double MaxMs() const { return max_; }
  // The time that a fraction `q` (0..1) of the frames after the first took
  // at most, to a tenth of a millisecond (frames beyond the histogram count
  // at the longest frame's time).
  double QuantileMs(double q) const;
  // Frames after the first that took longer than `ms`, to a tenth of a
  // millisecond.
  std::uint64_t Over(double ms) const;

 private:
  static constexpr int kBins = 5000;  // up to 500 ms
  std::array<std::uint32_t, kBins> bins_{};
  std::uint64_t beyond_ = 0;
  std::uint64_t count_ = 0;
  bool started_ = false;
  double first_ = 0, max_ = 0;
};

}  // namespace app
