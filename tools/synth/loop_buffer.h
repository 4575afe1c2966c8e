// A mix bus as long as one pass of a looping clip. Whatever is written past
// its end wraps to its start, so a note ringing over the loop point sounds
// at the beginning, exactly as it will when the clip repeats: the rendered
// loop is periodic and its wrap is as smooth as any other pair of samples.
#pragma once

#include <cstddef>
#include <vector>

namespace synth {

class LoopBuffer {
 public:
  // `length` must be positive.
  explicit LoopBuffer(std::size_t length);

  std::size_t Length() const { return samples_.size(); }
  const std::vector<double>& Samples() const { return samples_; }

  // Adds `voice` scaled by `gain` from sample `at` on, wrapping around.
  void Mix(const std::vector<double>& voice, std::size_t at, double gain);
  // Adds another bus of the same length.
  void Mix(const LoopBuffer& other, double gain);

  // Adds a feedback echo: repeats every `delay` samples, each `feedback`
  // times the last, at `wet` level. The echo of the end of the loop sounds
  // at its start, as when the clip repeats.
  void AddEcho(std::size_t delay, double feedback, double wet);

 private:
  std::vector<double> samples_;
};

}  // namespace synth
