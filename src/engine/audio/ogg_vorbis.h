// Decodes Ogg Vorbis (the game's music and effects) into 16-bit samples, once,
// on the clip decoder's thread after the clip loads (audio_clip.h): the
// looping theme then plays from memory like any effect.
#pragma once

#include <cstddef>
#include <cstdint>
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

}  // namespace engine
