/*
 * Turns an Ogg Vorbis stream held in memory into interleaved 16-bit samples, with vorbisfile
 * reading the bytes through callbacks instead of from a file. The constructor opens the stream and
 * checks its layout and claimed length; Step then appends one decoded buffer after another to
 * out_, and Take moves the result out. A refusal at either stage goes through Fail, which drops
 * the samples gathered so far, so a finished decoding holds either a whole sound or a reason.
 * DecodeOggVorbis runs the same steps in a loop.
 */
#include "engine/audio/ogg_vorbis.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

namespace engine {
namespace {

// The bytes vorbisfile reads, through its callbacks.
struct Reader {
  std::span<const std::uint8_t> bytes;
  std::size_t at = 0;
};

std::size_t ReadBytes(void* into, std::size_t size, std::size_t count, void* source) {
  auto* r = static_cast<Reader*>(source);
  const std::size_t want = size * count;
  // SeekBytes keeps `at` within the size, so this cannot wrap. With 10 bytes left and 4096 asked
  // for, it gives 10, and 0 on the next call, which vorbisfile takes as the end.
  const std::size_t n = std::min(want, r->bytes.size() - r->at);
  std::memcpy(into, r->bytes.data() + r->at, n);
  r->at += n;
  return size ? n / size : 0;
}

int SeekBytes(void* source, ogg_int64_t offset, int whence) {
  auto* r = static_cast<Reader*>(source);
  ogg_int64_t base = 0;
  if (whence == SEEK_CUR) base = static_cast<ogg_int64_t>(r->at);
  else if (whence == SEEK_END) base = static_cast<ogg_int64_t>(r->bytes.size());
  else if (whence != SEEK_SET) return -1;
  const ogg_int64_t to = base + offset;
  // The size itself is a valid target, since vorbisfile seeks to the end to find the length. A
  // refused seek leaves the position as it was.
  if (to < 0 || to > static_cast<ogg_int64_t>(r->bytes.size())) return -1;
  r->at = static_cast<std::size_t>(to);
  return 0;
}

long TellBytes(void* source) { return static_cast<long>(static_cast<Reader*>(source)->at); }

const char* Reason(long code) {
  switch (code) {
    case OV_ENOTVORBIS: return "not a Vorbis stream";
    case OV_EBADHEADER: return "a damaged Vorbis header";
    case OV_EVERSION: return "a Vorbis version this game cannot decode";
    case OV_EREAD: return "a read error";
    case OV_HOLE: return "a gap in the stream (damaged or cut pages)";
    case OV_EBADLINK: return "a damaged link in the stream";
    default: return "a damaged Ogg stream";
  }
}

}  // namespace

bool LooksLikeOgg(std::span<const std::uint8_t> bytes) {
  return bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0;
}

// The open stream: vorbisfile's state points at the reader, so both stay
// where they were made.
struct OggVorbisSteps::Stream {
  Reader reader;
  OggVorbis_File file{};
  // Set only once ov_open_callbacks has succeeded, so the destructor does not clear a file that
  // was not opened.
  bool open = false;
  ~Stream() {
    if (open) ov_clear(&file);
  }
};

OggVorbisSteps::OggVorbisSteps(std::span<const std::uint8_t> bytes, std::size_t maxSamples)
    : stream_(std::make_unique<Stream>()), maxSamples_(maxSamples) {
  if (!LooksLikeOgg(bytes)) {
    Fail("not an Ogg stream");
    return;
  }
  stream_->reader = Reader{bytes};
  // There is no close callback: the reader only views the caller's bytes, so ov_clear has nothing
  // to close.
  const ov_callbacks callbacks{ReadBytes, SeekBytes, nullptr, TellBytes};
  if (const int opened = ov_open_callbacks(&stream_->reader, &stream_->file, nullptr, 0, callbacks); opened != 0) {
    Fail(Reason(opened));
    return;
  }
  stream_->open = true;
  const vorbis_info* info = ov_info(&stream_->file, -1);
  if (!info || info->channels < 1 || info->channels > 2) {
    Fail("a stream of more than two channels");
    return;
  }
  if (info->rate < 1000 || info->rate > 192000) {
    Fail("a sample rate out of range");
    return;
  }
  out_.channels = info->channels;
  out_.sampleRate = static_cast<int>(info->rate);
  // The length the last page claims, checked against the bound before any
  // memory is taken; the decoding holds to the bound as well.
  const ogg_int64_t frames = ov_pcm_total(&stream_->file, -1);
  // Dividing the bound avoids a product that could overflow. With the default 57,600,000 samples,
  // a stereo stream may claim up to 28,800,000 frames.
  if (frames > 0 && static_cast<std::size_t>(frames) > maxSamples_ / static_cast<std::size_t>(out_.channels)) {
    Fail("longer than the game plays (" + std::to_string(frames) + " frames)");
    return;
  }
  if (frames > 0) out_.samples.reserve(static_cast<std::size_t>(frames) * static_cast<std::size_t>(out_.channels));
}

OggVorbisSteps::~OggVorbisSteps() = default;

void OggVorbisSteps::Fail(std::string text) {
  out_ = {};
  out_.error = std::move(text);
  done_ = true;
  stream_.reset();  // the stream's memory goes at once
}

bool OggVorbisSteps::Step(std::size_t samples) {
  // Even Step(0) asks for one sample, so repeated calls reach the end. A step may pass its target
  // by part of a buffer, which holds at most 4096 samples.
  const std::size_t until = out_.samples.size() + std::max<std::size_t>(samples, 1);
  char buffer[8192];
  int section = 0;
  // Once done, stream_ is null; this test keeps further Step calls away from it.
  while (!done_ && out_.samples.size() < until) {
    const long n = ov_read(&stream_->file, buffer, sizeof buffer, /*bigendianp=*/0, /*word=*/2, /*sgned=*/1, &section);
    if (n == 0) {
      if (out_.samples.size() < static_cast<std::size_t>(out_.channels)) Fail("no samples");
      done_ = true;
      stream_.reset();
      break;
    }
    if (n < 0) {
      Fail(Reason(n));
      break;
    }
    // A chained stream may change rate or channels from one section to the next, but out_ has a
    // single layout for all its samples.
    const vorbis_info* now = ov_info(&stream_->file, section);
    if (!now || now->channels != out_.channels || now->rate != out_.sampleRate) {
      Fail("a chained stream whose layout changes");
      break;
    }
    const std::size_t count = static_cast<std::size_t>(n) / sizeof(std::int16_t);
    // Tested before the resize, so a stream that holds more than its last page claims still stays
    // within the bound.
    if (out_.samples.size() + count > maxSamples_) {
      Fail("longer than the game plays");
      break;
    }
    const std::size_t at = out_.samples.size();
    out_.samples.resize(at + count);
    std::memcpy(out_.samples.data() + at, buffer, count * sizeof(std::int16_t));
  }
  return done_;
}

DecodedSound OggVorbisSteps::Take() { return std::move(out_); }

DecodedSound DecodeOggVorbis(std::span<const std::uint8_t> bytes, std::size_t maxSamples) {
  OggVorbisSteps steps(bytes, maxSamples);
  // A stream of exactly kMaxDecodedSamples fills the first Step without meeting the end; a second
  // one reads the end and sets done_.
  while (!steps.Step(kMaxDecodedSamples)) {
  }
  return steps.Take();
}

}  // namespace engine
