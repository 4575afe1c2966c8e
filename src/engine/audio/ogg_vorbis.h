// Decodes Ogg Vorbis (the game's music and effects) into 16-bit samples, once,
// on the clip decoder's thread after the clip loads (audio_clip.h): the
// looping theme then plays from memory like any effect.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

struct DecodedSound {
  std::vector<std::int16_t> samples;  // interleaved when stereo
  int channels = 0;
  int sampleRate = 0;
  std::string error;  // empty when the whole stream was decoded
};

// The most samples (all channels) a file may decode to: ten minutes of
// stereo at 48 kHz, 110 MiB of memory. A longer stream is refused, so a
// small hostile file cannot make the game allocate without bound.
inline constexpr std::size_t kMaxDecodedSamples = std::size_t{10} * 60 * 48000 * 2;

// True when `bytes` start like an Ogg stream ("OggS").
bool LooksLikeOgg(std::span<const std::uint8_t> bytes);

// Every sample of the Vorbis stream in `bytes`, mono or stereo (a stream of
// more channels is refused). A stream that is not Vorbis, is damaged part-way
// or would pass `maxSamples` gives no samples and says why.
DecodedSound DecodeOggVorbis(std::span<const std::uint8_t> bytes, std::size_t maxSamples = kMaxDecodedSamples);

// The same decoding in steps, for a page without threads: each Step decodes
// a bounded number of samples, so no one turn of the page's event loop holds
// the whole stream. Steps to the end give exactly what DecodeOggVorbis gives.
// `bytes` must outlive the decoding.
class OggVorbisSteps {
 public:
  explicit OggVorbisSteps(std::span<const std::uint8_t> bytes, std::size_t maxSamples = kMaxDecodedSamples);
  ~OggVorbisSteps();
  OggVorbisSteps(const OggVorbisSteps&) = delete;
  OggVorbisSteps& operator=(const OggVorbisSteps&) = delete;

  // Decodes at least `samples` more samples (all channels), or to the end;
  // true once the stream is done, decoded whole or refused.
  bool Step(std::size_t samples);
  bool Done() const { return done_; }
  // The samples decoded so far (all of them once Done).
  std::size_t DecodedSamples() const { return out_.samples.size(); }
  // The result, once Done (the samples move out).
  DecodedSound Take();

 private:
  struct Stream;
  void Fail(std::string text);
  std::unique_ptr<Stream> stream_;
  std::size_t maxSamples_;
  DecodedSound out_;
  bool done_ = false;
};

}  // namespace engine
