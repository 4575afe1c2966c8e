#include "synth/loop_buffer.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace synth {

LoopBuffer::LoopBuffer(std::size_t length) : samples_(length, 0.0) { assert(length > 0); }

void LoopBuffer::Mix(const std::vector<double>& voice, std::size_t at, double gain) {
  const std::size_t n = samples_.size();
  std::size_t j = at % n;
  for (double v : voice) {
    samples_[j] += gain * v;
    if (++j == n) {
      j = 0;
    }
  }
}

void LoopBuffer::Mix(const LoopBuffer& other, double gain) {
  assert(other.Length() == Length());
  for (std::size_t i = 0; i < samples_.size(); ++i) {
    samples_[i] += gain * other.samples_[i];
  }
}

void LoopBuffer::AddEcho(std::size_t delay, double feedback, double wet) {
  const std::size_t n = samples_.size();
  assert(delay > 0 && delay < n && feedback >= 0.0 && feedback < 1.0);
  // The periodic echo e solves e[i] = x[i - delay] + feedback * e[i - delay]
  // (indices modulo n). In-place passes in sample order reach it: each pass
  // carries the echoes one more time around the loop, so the error falls by
  // about feedback^(n / delay) per pass. Stop once a pass changes nothing
  // that a 16-bit sample could show.
  std::vector<double> echo(n, 0.0);
  double loudest = 0.0;
  for (double s : samples_) {
    loudest = std::max(loudest, std::abs(s));
  }
  const double settled = 1e-9 * loudest;
  for (int pass = 0; pass < 10000; ++pass) {
    double change = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
      const std::size_t from = (i + n - delay) % n;
      const double next = samples_[from] + feedback * echo[from];
      change = std::max(change, std::abs(next - echo[i]));
      echo[i] = next;
    }
    if (change <= settled) {
      break;
    }
  }
  for (std::size_t i = 0; i < n; ++i) {
    samples_[i] += wet * echo[i];
  }
}

}  // namespace synth
