/*
 * Turns a clip of doubles into 16-bit samples and then into WAV bytes. Quantise sets the level,
 * HasFullScaleSample checks the result, and EncodeWav writes header and data through the small Put
 * helpers, which append low byte first whatever the host's byte order.
 */
#include "synth/wav.h"

#include <algorithm>
#include <cmath>

namespace synth {
namespace {

void PutU16(std::vector<std::uint8_t>& out, std::uint32_t v) {
  out.push_back(static_cast<std::uint8_t>(v & 0xFF));
  out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
}

void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  PutU16(out, v & 0xFFFF);
  PutU16(out, v >> 16);
}

// The array size of 5 is four characters plus the terminator, so a literal of another length does
// not compile.
void PutTag(std::vector<std::uint8_t>& out, const char (&tag)[5]) {
  for (int i = 0; i < 4; ++i) {
    out.push_back(static_cast<std::uint8_t>(tag[i]));
  }
}

}  // namespace

Pcm16 Quantise(const Clip& clip) {
  double peak = 0.0;
  for (double s : clip.samples) {
    peak = std::max(peak, std::abs(s));
  }
  // Quiet clips are raised as well as loud ones lowered: a peak of 0.5 lands on 29163. The zero
  // case avoids dividing by zero.
  const double scale = peak > 0.0 ? kPeakLevel * 32767.0 / peak : 0.0;
  Pcm16 pcm;
  pcm.sampleRate = clip.sampleRate;
  pcm.samples.reserve(clip.samples.size());
  for (double s : clip.samples) {
    pcm.samples.push_back(static_cast<std::int16_t>(std::lround(s * scale)));
  }
  return pcm;
}

bool HasFullScaleSample(const Pcm16& pcm) {
  return std::any_of(pcm.samples.begin(), pcm.samples.end(),
                     [](std::int16_t s) { return s == INT16_MAX || s == INT16_MIN; });
}

std::vector<std::uint8_t> EncodeWav(const Pcm16& pcm) {
  constexpr std::uint32_t kChannels = 1;
  constexpr std::uint32_t kBytesPerSample = 2;
  const auto dataBytes = static_cast<std::uint32_t>(pcm.samples.size() * kBytesPerSample);
  const auto rate = static_cast<std::uint32_t>(pcm.sampleRate);
  std::vector<std::uint8_t> out;
  out.reserve(44 + dataBytes);
  PutTag(out, "RIFF");
  // The RIFF size leaves out its own tag and size field: 44 header bytes less 8 is 36.
  PutU32(out, 36 + dataBytes);
  PutTag(out, "WAVE");
  PutTag(out, "fmt ");
  PutU32(out, 16);  // size of the PCM format block
  PutU16(out, 1);   // format 1: integer PCM
  PutU16(out, kChannels);
  PutU32(out, rate);
  PutU32(out, rate * kChannels * kBytesPerSample);
  PutU16(out, kChannels * kBytesPerSample);
  PutU16(out, kBytesPerSample * 8);
  PutTag(out, "data");
  PutU32(out, dataBytes);
  for (std::int16_t s : pcm.samples) {
    PutU16(out, static_cast<std::uint16_t>(s));
  }
  return out;
}

}  // namespace synth
