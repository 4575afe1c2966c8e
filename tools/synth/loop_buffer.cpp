#include "synth/loop_buffer.h"

#include <cassert>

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
  // (indices modulo n). Two in-place passes reach it: the first leaves an
  // error only where the recursion wraps, the second shrinks that error by
  // feedback^(n / delay), far below one 16-bit step.
  std::vector<double> echo(n, 0.0);
  for (int pass = 0; pass < 2; ++pass) {
    for (std::size_t i = 0; i < n; ++i) {
      const std::size_t from = (i + n - delay) % n;
      echo[i] = samples_[from] + feedback * echo[from];
    }
  }
  for (std::size_t i = 0; i < n; ++i) {
    samples_[i] += wet * echo[i];
  }
}

}  // namespace synth
