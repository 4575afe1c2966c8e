// Test helpers: a writer of small PCM WAV files (the clips under test) and an
// independent reader of what the output device wrote (16-bit PCM or 32-bit
// float, plain or extensible), so a fault of the engine's loader is not
// mirrored by a shared decoder.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace audio_test {

// Integers go in and out of plain byte vectors low byte first, whatever the host's own byte order.
// WriteWav gathers the sample bytes before the header, because the header states their size, and
// Sine makes input for it. ReadRecording loads a whole file and walks its chunks, needing the fmt
// fields before it can cut the data chunk into frames. Failures come back in the error field, so a
// caller checks that first.
inline void PutU32(std::vector<std::uint8_t>& b, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
inline void PutU16(std::vector<std::uint8_t>& b, std::uint16_t v) {
  b.push_back(static_cast<std::uint8_t>(v));
  b.push_back(static_cast<std::uint8_t>(v >> 8));
}

// Writes interleaved samples of `bits` 8 or 16 as a PCM WAV file.
inline void WriteWav(const std::filesystem::path& path, const std::vector<int>& samples, int channels, int rate,
                     int bits = 16) {
  std::vector<std::uint8_t> data;
  for (int s : samples) {
    // 8-bit WAV samples are unsigned with silence at 128: 16384 becomes 192 and -16384 becomes 64.
    if (bits == 16) PutU16(data, static_cast<std::uint16_t>(static_cast<std::int16_t>(s)));
    else data.push_back(static_cast<std::uint8_t>(s / 256 + 128));
  }
  std::vector<std::uint8_t> b = {'R', 'I', 'F', 'F'};
  // The RIFF size leaves out its own first 8 bytes: 4 for WAVE, 24 for the fmt chunk and 8 for the
  // data header make 36.
  PutU32(b, static_cast<std::uint32_t>(36 + data.size()));
  for (char c : std::string("WAVEfmt ")) b.push_back(static_cast<std::uint8_t>(c));
  PutU32(b, 16);
  PutU16(b, 1);
  PutU16(b, static_cast<std::uint16_t>(channels));
  PutU32(b, static_cast<std::uint32_t>(rate));
  PutU32(b, static_cast<std::uint32_t>(rate * channels * bits / 8));
  PutU16(b, static_cast<std::uint16_t>(channels * bits / 8));
  PutU16(b, static_cast<std::uint16_t>(bits));
  for (char c : std::string("data")) b.push_back(static_cast<std::uint8_t>(c));
  PutU32(b, static_cast<std::uint32_t>(data.size()));
  b.insert(b.end(), data.begin(), data.end());
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

// A mono sine of `frequency` Hz, `seconds` long, at `amplitude` of full scale.
inline std::vector<int> Sine(double frequency, double seconds, int rate, double amplitude) {
  // The length is cut to whole samples: 0.25 s at 22050 Hz gives 5512, not 5512.5.
  std::vector<int> out(static_cast<std::size_t>(seconds * rate));
  for (std::size_t i = 0; i < out.size(); ++i)
    out[i] = static_cast<int>(std::lround(amplitude * 32767 * std::sin(2 * M_PI * frequency * static_cast<double>(i) / rate)));
  return out;
}

struct Recording {
  std::string error;
  int channels = 0;
  int rate = 0;
  std::vector<float> left;  // first channel, -1 … 1
};

// The caller ensures that four bytes exist at `at`. The top byte is widened to unsigned first, as
// shifting it as an int could reach the sign bit.
inline std::uint32_t U32(const std::vector<std::uint8_t>& b, std::size_t at) {
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}
inline std::uint16_t U16(const std::vector<std::uint8_t>& b, std::size_t at) {
  return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8);
}

inline Recording ReadRecording(const std::filesystem::path& path) {
  Recording r;
  std::ifstream in(path, std::ios::binary);
  std::vector<std::uint8_t> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // A file that cannot be opened yields no bytes and ends here too.
  if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0) {
    r.error = "not a RIFF WAVE file";
    return r;
  }
  int format = 0, bits = 0, block = 0;
  for (std::size_t at = 12; at + 8 <= b.size();) {
    const std::uint32_t size = U32(b, at + 4);
    const std::size_t body = at + 8;
    if (body + size > b.size()) {
      r.error = "chunk runs past the end";
      return r;
    }
    if (std::memcmp(b.data() + at, "fmt ", 4) == 0) {
      format = U16(b, body);
      r.channels = U16(b, body + 2);
      r.rate = static_cast<int>(U32(b, body + 4));
      block = U16(b, body + 12);
      bits = U16(b, body + 14);
      // The code sits in bytes 24 and 25 of the chunk body, hence the minimum of 26.
      if (format == 0xFFFE && size >= 26) format = U16(b, body + 24);  // sub-format of an extensible header
    } else if (std::memcmp(b.data() + at, "data", 4) == 0) {
      // A zero block would also keep the loop below from advancing.
      if (block == 0) {
        r.error = "data before fmt";
        return r;
      }
      // Steps by whole frames and reads the sample at each start, which is the first channel; an
      // incomplete last frame is dropped.
      for (std::size_t f = body; f + static_cast<std::size_t>(block) <= body + size; f += static_cast<std::size_t>(block)) {
        if (format == 1 && bits == 16) {
          r.left.push_back(static_cast<std::int16_t>(U16(b, f)) / 32768.0f);
        } else if (format == 3 && bits == 32) {
          float v;
          std::memcpy(&v, b.data() + f, 4);
          r.left.push_back(v);
        } else {
          r.error = "unexpected sample format " + std::to_string(format) + "/" + std::to_string(bits);
          return r;
        }
      }
    }
    // Chunks start at even offsets, so an odd size is followed by a pad byte: a body at 20 of size
    // 5 puts the next chunk at 26.
    at = body + size + (size & 1);
  }
  // A missing data chunk sets no error and leaves `left` empty.
  if (r.rate == 0) r.error = "no fmt chunk";
  return r;
}

}  // namespace audio_test
