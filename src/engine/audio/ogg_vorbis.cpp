#include "engine/audio/ogg_vorbis.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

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

DecodedSound Fail(std::string text) {
  DecodedSound out;
  out.error = std::move(text);
  return out;
}

}  // namespace

bool LooksLikeOgg(std::span<const std::uint8_t> bytes) {
  return bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0;
}

DecodedSound DecodeOggVorbis(std::span<const std::uint8_t> bytes, std::size_t maxSamples) {
  if (!LooksLikeOgg(bytes)) return Fail("not an Ogg stream");
  Reader reader{bytes};
  OggVorbis_File file;
  const ov_callbacks callbacks{ReadBytes, SeekBytes, nullptr, TellBytes};
  if (const int opened = ov_open_callbacks(&reader, &file, nullptr, 0, callbacks); opened != 0)
    return Fail(Reason(opened));
  struct Closer {
    OggVorbis_File* f;
    ~Closer() { ov_clear(f); }
  } closer{&file};

  const vorbis_info* info = ov_info(&file, -1);
  if (!info || info->channels < 1 || info->channels > 2) return Fail("a stream of more than two channels");
  if (info->rate < 1000 || info->rate > 192000) return Fail("a sample rate out of range");
  DecodedSound out;
  out.channels = info->channels;
  out.sampleRate = static_cast<int>(info->rate);
  // The length the last page claims, checked against the bound before any
  // memory is taken; the decoding below holds to the bound as well.
  const ogg_int64_t frames = ov_pcm_total(&file, -1);
  if (frames > 0 && static_cast<std::size_t>(frames) > maxSamples / static_cast<std::size_t>(out.channels))
    return Fail("longer than the game plays (" + std::to_string(frames) + " frames)");
  if (frames > 0) out.samples.reserve(static_cast<std::size_t>(frames) * static_cast<std::size_t>(out.channels));

  char buffer[8192];
  int section = 0;
  for (;;) {
    const long n = ov_read(&file, buffer, sizeof buffer, /*bigendianp=*/0, /*word=*/2, /*sgned=*/1, &section);
    if (n == 0) break;
    if (n < 0) return Fail(Reason(n));
    const vorbis_info* now = ov_info(&file, section);
    if (!now || now->channels != out.channels || now->rate != out.sampleRate)
      return Fail("a chained stream whose layout changes");
    const std::size_t count = static_cast<std::size_t>(n) / sizeof(std::int16_t);
    if (out.samples.size() + count > maxSamples) return Fail("longer than the game plays");
    const std::size_t at = out.samples.size();
    out.samples.resize(at + count);
    std::memcpy(out.samples.data() + at, buffer, count * sizeof(std::int16_t));
  }
  if (out.samples.size() < static_cast<std::size_t>(out.channels)) return Fail("no samples");
  return out;
}

}  // namespace engine
