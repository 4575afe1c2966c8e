// A sound's samples: 16-bit PCM, mono or stereo, read from a WAV file (other
// PCM layouts are converted on load) or decoded whole from an Ogg Vorbis file
// (".ogg", the music). Clips are immutable and shared; loads
// of one path share one clip. The output device's copy of the samples is made
// by the AudioSystem on first play.
//
// An Ogg Vorbis clip is decoded on the clip decoder's own thread, in the
// order the clips were loaded, so loading the game's sounds costs the start
// only the reading of their files (a page without threads decodes them in
// small steps between its frames, from its first frame on). `Decoded` tells without waiting whether
// the samples are there; everything that reads the samples or their layout
// waits for them (a short effect takes about a millisecond).
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
 public:
  // The clip of the WAV or Ogg Vorbis file at `path`, loaded on first use and cached by
  // path; null, with `error` naming the file and the fault, when the file
  // cannot be read or holds no sound. A file above `kMaxFileBytes`, or one
  // that is no regular file, is refused unread.
  static std::shared_ptr<const AudioClip> Load(const std::filesystem::path& path, std::string* error = nullptr);
  // The largest sound file read: far above any sound the game ships (its
  // longest, the theme, is under 2 MB).
  static constexpr std::size_t kMaxFileBytes = std::size_t{16} << 20;
  // A clip made from samples in memory (interleaved when stereo), not cached.
  static std::shared_ptr<const AudioClip> FromSamples(std::string name, std::vector<std::int16_t> samples,
                                                      int channels, int sampleRate);
  // Forgets every cached clip (tests; clips in use stay valid).
  static void ClearCache();

  AudioClip(std::string name, std::vector<std::int16_t> samples, int channels, int sampleRate);
  // A clip whose samples the clip decoder delivers later (Load only).
  class Later {
    friend class AudioClip;
    Later() = default;
  };
  AudioClip(std::string name, Later);

  const std::string& Name() const { return name_; }
  // True once the samples are there (always for a WAV or a clip made from
  // samples); never waits.
  bool Decoded() const { return decoded_.load(std::memory_order_acquire); }
  // Why the stream gave no samples ("" when it decoded); waits for the decoder.
  const std::string& Fault() const;
  int Channels() const;
  int SampleRate() const;
  const std::vector<std::int16_t>& Samples() const;
  std::size_t FrameCount() const;
  // Length in seconds at pitch 1.
  float Duration() const { return static_cast<float>(FrameCount()) / static_cast<float>(SampleRate()); }

 private:
  friend class AudioSystem;
  friend class ClipDecoder;
  // Waits until the decoder has delivered the samples.
  void WaitDecoded() const;
  // The decoder's delivery: the samples, or none and the reason.
  void Deliver(std::vector<std::int16_t> samples, int channels, int sampleRate, std::string fault);
  std::string name_;
  std::vector<std::int16_t> samples_;
  int channels_ = 1;
  int sampleRate_ = 1;
  std::string fault_;
  std::atomic<bool> decoded_{true};
  mutable std::mutex mutex_;
  mutable std::condition_variable delivered_;
  // The output device's buffer of these samples, valid while `bufferDevice_`
  // names the device that is open now.
  mutable unsigned buffer_ = 0;
  mutable std::uint64_t bufferDevice_ = 0;
};

}  // namespace engine
