// A sound's samples: 16-bit PCM, mono or stereo, read from a WAV file (other
// PCM layouts are converted on load) or decoded whole from an Ogg Vorbis file
// (".ogg", the music). Clips are immutable and shared; loads
// of one path share one clip. The output device's copy of the samples is made
// by the AudioSystem on first play.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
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

  const std::string& Name() const { return name_; }
  int Channels() const { return channels_; }
  int SampleRate() const { return sampleRate_; }
  const std::vector<std::int16_t>& Samples() const { return samples_; }
  std::size_t FrameCount() const { return samples_.size() / static_cast<std::size_t>(channels_); }
  // Length in seconds at pitch 1.
  float Duration() const { return static_cast<float>(FrameCount()) / static_cast<float>(sampleRate_); }

 private:
  friend class AudioSystem;
  std::string name_;
  std::vector<std::int16_t> samples_;
  int channels_;
  int sampleRate_;
  // The output device's buffer of these samples, valid while `bufferDevice_`
  // names the device that is open now.
  mutable unsigned buffer_ = 0;
  mutable std::uint64_t bufferDevice_ = 0;
};

}  // namespace engine
