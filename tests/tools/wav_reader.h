// Test helpers for the synthesiser: an independent reader of the WAV files
// it writes (so an encoder fault is not mirrored by a shared decoder), and
// the loop-seam measure used on the theme.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace synth_test {

struct WavFile {
  std::string error;  // empty when the file is a valid 16-bit PCM WAV
  int format = 0;
  int channels = 0;
  int sampleRate = 0;
  int byteRate = 0;
  int blockAlign = 0;
  int bitsPerSample = 0;
  std::vector<std::int16_t> samples;

  double Seconds() const { return sampleRate > 0 ? static_cast<double>(samples.size()) / sampleRate : 0.0; }
};

inline std::uint32_t ReadU32(const std::vector<std::uint8_t>& b, std::size_t at) {
  return static_cast<std::uint32_t>(b[at]) | static_cast<std::uint32_t>(b[at + 1]) << 8 |
         static_cast<std::uint32_t>(b[at + 2]) << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}

inline std::uint16_t ReadU16(const std::vector<std::uint8_t>& b, std::size_t at) {
  return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8);
}

inline bool TagAt(const std::vector<std::uint8_t>& b, std::size_t at, const char* tag) {
  return at + 4 <= b.size() && std::equal(tag, tag + 4, b.begin() + static_cast<std::ptrdiff_t>(at));
}

// Walks the RIFF chunks; any inconsistency lands in `error`.
inline WavFile ParseWav(const std::vector<std::uint8_t>& b) {
  WavFile wav;
  if (b.size() < 12 || !TagAt(b, 0, "RIFF") || !TagAt(b, 8, "WAVE")) {
    wav.error = "not a RIFF WAVE file";
    return wav;
  }
  if (ReadU32(b, 4) != b.size() - 8) {
    wav.error = "RIFF size does not match the file size";
    return wav;
  }
  bool haveFormat = false;
  bool haveData = false;
  std::size_t at = 12;
  while (at + 8 <= b.size()) {
    const std::uint32_t size = ReadU32(b, at + 4);
    const std::size_t body = at + 8;
    if (body + size > b.size()) {
      wav.error = "chunk runs past the end of the file";
      return wav;
    }
    if (TagAt(b, at, "fmt ")) {
      if (size < 16) {
        wav.error = "format chunk too short";
        return wav;
      }
      wav.format = ReadU16(b, body);
      wav.channels = ReadU16(b, body + 2);
      wav.sampleRate = static_cast<int>(ReadU32(b, body + 4));
      wav.byteRate = static_cast<int>(ReadU32(b, body + 8));
      wav.blockAlign = ReadU16(b, body + 12);
      wav.bitsPerSample = ReadU16(b, body + 14);
      haveFormat = true;
    } else if (TagAt(b, at, "data")) {
      if (size % 2 != 0) {
        wav.error = "data chunk holds half a sample";
        return wav;
      }
      for (std::size_t i = 0; i < size; i += 2) {
        wav.samples.push_back(static_cast<std::int16_t>(ReadU16(b, body + i)));
      }
      haveData = true;
    }
    at = body + size + (size % 2);
  }
  if (!haveFormat || !haveData) {
    wav.error = "missing format or data chunk";
  } else if (wav.format != 1 || wav.channels != 1 || wav.bitsPerSample != 16) {
    wav.error = "not 16-bit mono integer PCM";
  } else if (wav.blockAlign != 2 || wav.byteRate != wav.sampleRate * 2) {
    wav.error = "byte rate or block size inconsistent with 16-bit mono";
  }
  return wav;
}

inline std::vector<std::uint8_t> ReadFileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// How the join of a looping clip (its last sample followed by its first)
// compares with the joins inside it: the step across the seam and the change
// of slope across it, each divided by the given percentile of the same
// measure over all inner positions. Near or below 1 the seam is ordinary; a
// click shows as a ratio far above 1.
struct SeamRatio {
  double step = 0.0;
  double slope = 0.0;
};

inline double Percentile(std::vector<double> values, double p) {
  if (values.empty()) {
    return 0.0;
  }
  const auto k = static_cast<std::size_t>(p * static_cast<double>(values.size() - 1));
  std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(k), values.end());
  return values[k];
}

inline SeamRatio MeasureSeam(const std::vector<std::int16_t>& s, double percentile) {
  const std::size_t n = s.size();
  std::vector<double> steps;
  std::vector<double> slopes;
  for (std::size_t i = 0; i + 1 < n; ++i) {
    steps.push_back(std::abs(s[i + 1] - s[i]));
  }
  for (std::size_t i = 0; i + 2 < n; ++i) {
    slopes.push_back(std::abs(s[i + 2] - 2 * s[i + 1] + s[i]));
  }
  const double seamStep = std::abs(s[0] - s[n - 1]);
  // Both second differences that straddle the seam.
  const double seamSlope = std::max(std::abs(s[0] - 2 * s[n - 1] + s[n - 2]), std::abs(s[1] - 2 * s[0] + s[n - 1]));
  const double typicalStep = std::max(1.0, Percentile(steps, percentile));
  const double typicalSlope = std::max(1.0, Percentile(slopes, percentile));
  return {seamStep / typicalStep, seamSlope / typicalSlope};
}

}  // namespace synth_test
