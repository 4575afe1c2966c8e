#include "synth/ogg_vorbis.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cstddef>

namespace synth {
namespace {

// The stream's serial number: any fixed value keeps the output reproducible.
constexpr int kSerial = 0x4B4F;
// Samples handed to the encoder at a time.
constexpr std::size_t kBlock = 4096;

void Append(std::vector<std::uint8_t>& out, const ogg_page& page) {
  out.insert(out.end(), page.header, page.header + page.header_len);
  out.insert(out.end(), page.body, page.body + page.body_len);
}

// The libvorbis encoder's state, released in reverse order of its making.
struct Encoder {
  vorbis_info info{};
  vorbis_comment comment{};
  vorbis_dsp_state dsp{};
  vorbis_block block{};
  ogg_stream_state stream{};
  bool analysing = false;

  Encoder() {
    vorbis_info_init(&info);
    vorbis_comment_init(&comment);
  }
  ~Encoder() {
    if (analysing) {
      ogg_stream_clear(&stream);
      vorbis_block_clear(&block);
      vorbis_dsp_clear(&dsp);
    }
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
  }
  Encoder(const Encoder&) = delete;
  Encoder& operator=(const Encoder&) = delete;

  // Writes every finished page (or, with `flush`, every page) to `out`.
  void Drain(std::vector<std::uint8_t>& out, bool flush) {
    ogg_page page;
    while ((flush ? ogg_stream_flush(&stream, &page) : ogg_stream_pageout(&stream, &page)) != 0) Append(out, page);
  }
  // Encodes every block the analysis has ready.
  void Encode(std::vector<std::uint8_t>& out) {
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
      vorbis_analysis(&block, nullptr);
      vorbis_bitrate_addblock(&block);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&dsp, &packet) == 1) {
        ogg_stream_packetin(&stream, &packet);
        Drain(out, false);
      }
    }
  }
};

}  // namespace

std::vector<std::uint8_t> EncodeOggVorbis(const Pcm16& pcm, float quality, std::string* error) {
  Encoder enc;
  if (vorbis_encode_init_vbr(&enc.info, 1, pcm.sampleRate, quality) != 0) {
    if (error) *error = "the Vorbis encoder refuses " + std::to_string(pcm.sampleRate) + " Hz at this quality";
    return {};
  }
  vorbis_comment_add_tag(&enc.comment, "ENCODER", "ko_synth_tool");
  vorbis_analysis_init(&enc.dsp, &enc.info);
  vorbis_block_init(&enc.dsp, &enc.block);
  ogg_stream_init(&enc.stream, kSerial);
  enc.analysing = true;

  std::vector<std::uint8_t> out;
  ogg_packet identification, comments, codebooks;
  vorbis_analysis_headerout(&enc.dsp, &enc.comment, &identification, &comments, &codebooks);
  ogg_stream_packetin(&enc.stream, &identification);
  ogg_stream_packetin(&enc.stream, &comments);
  ogg_stream_packetin(&enc.stream, &codebooks);
  enc.Drain(out, true);  // the audio starts on a page of its own

  for (std::size_t at = 0; at < pcm.samples.size(); at += kBlock) {
    const std::size_t n = std::min(kBlock, pcm.samples.size() - at);
    float** buffer = vorbis_analysis_buffer(&enc.dsp, static_cast<int>(n));
    for (std::size_t i = 0; i < n; ++i) buffer[0][i] = static_cast<float>(pcm.samples[at + i]) / 32768.0f;
    vorbis_analysis_wrote(&enc.dsp, static_cast<int>(n));
    enc.Encode(out);
  }
  vorbis_analysis_wrote(&enc.dsp, 0);  // the end of the stream
  enc.Encode(out);
  enc.Drain(out, true);
  return out;
}

}  // namespace synth
