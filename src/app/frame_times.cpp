/*
 * Sorts frame times into bins of 0.1 ms and answers quantile and threshold questions from the
 * counts, holding the first frame apart.
 */
#include "app/frame_times.h"

#include <algorithm>
#include <cmath>

namespace app {

void FrameTimes::Add(double ms) {
  // Written as a negation so that NaN, for which >= is false, also becomes 0.
  if (!(ms >= 0)) ms = 0;
  if (!started_) {
    started_ = true;
    first_ = ms;
    return;
  }
  ++count_;
  max_ = std::max(max_, ms);
  const auto bin = static_cast<std::int64_t>(ms * 10);
  if (bin >= kBins)
    ++beyond_;
  else
    ++bins_[static_cast<std::size_t>(bin)];
}

double FrameTimes::QuantileMs(double q) const {
  if (count_ == 0) return 0;
  const auto wanted = static_cast<std::uint64_t>(std::ceil(std::clamp(q, 0.0, 1.0) * static_cast<double>(count_)));
  std::uint64_t seen = 0;
  for (int i = 0; i < kBins; ++i) {
    seen += bins_[static_cast<std::size_t>(i)];
    // The upper edge of the bin, never past the longest frame.
    if (seen >= std::max<std::uint64_t>(wanted, 1)) return std::min(max_, (i + 1) / 10.0);
  }
  return max_;
}

std::uint64_t FrameTimes::Over(double ms) const {
  std::uint64_t n = beyond_;
  // Over(33.3) starts at bin 333, so frames of 33.3 ms itself count too.
  for (int i = std::max(0, static_cast<int>(std::lround(ms * 10))); i < kBins; ++i) n += bins_[static_cast<std::size_t>(i)];
  return n;
}

}  // namespace app
