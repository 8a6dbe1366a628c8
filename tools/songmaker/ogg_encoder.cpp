/*
 * Turns a stereo float buffer into a complete Ogg Vorbis stream held in memory. The encoder object
 * first sets up libvorbis and emits the header packets, then takes samples in chunks; after each
 * chunk, finished packets are packed into Ogg pages and appended to the caller's byte vector.
 * Set-up must succeed before samples are fed, and one final call with zero frames closes the
 * stream.
 */
#include "ogg_encoder.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cstring>

#include "song_grid.h"

namespace songmaker {
namespace {

constexpr int kSerialNumber = 0x4b4c5652;
constexpr long kChunkFrames = 4096;

// Owns the libvorbis encoder state for one encode and releases it on every path.
class VorbisEncoder {
 public:
  VorbisEncoder() {
    vorbis_info_init(&info_);
    vorbis_comment_init(&comment_);
  }
  ~VorbisEncoder() {
    // Clears in reverse order of set-up, because the block refers to the dsp state and that one to
    // info_. The flags skip whatever start() never reached.
    if (streamReady_) ogg_stream_clear(&stream_);
    if (blockReady_) vorbis_block_clear(&block_);
    if (dspReady_) vorbis_dsp_clear(&dsp_);
    vorbis_comment_clear(&comment_);
    vorbis_info_clear(&info_);
  }
  // A copy would share libvorbis's heap memory and free it twice.
  VorbisEncoder(const VorbisEncoder&) = delete;
  VorbisEncoder& operator=(const VorbisEncoder&) = delete;

  bool start(float quality, std::vector<std::uint8_t>& out) {
    if (vorbis_encode_init_vbr(&info_, 2, kSampleRate, quality) != 0) return false;
    vorbis_comment_add_tag(&comment_, "TITLE", "Calling");
    vorbis_comment_add_tag(&comment_, "COMMENT", "Composed and rendered by the Kalvora songmaker");
    if (vorbis_analysis_init(&dsp_, &info_) != 0) return false;
    dspReady_ = true;
    if (vorbis_block_init(&dsp_, &block_) != 0) return false;
    blockReady_ = true;
    if (ogg_stream_init(&stream_, kSerialNumber) != 0) return false;
    streamReady_ = true;

    ogg_packet header, commentPacket, codebooks;
    if (vorbis_analysis_headerout(&dsp_, &comment_, &header, &commentPacket, &codebooks) != 0) return false;
    ogg_stream_packetin(&stream_, &header);
    ogg_stream_packetin(&stream_, &commentPacket);
    ogg_stream_packetin(&stream_, &codebooks);
    // The headers end on a page of their own, as decoders expect.
    ogg_page page;
    while (ogg_stream_flush(&stream_, &page) != 0) append(page, out);
    return true;
  }

  // Feeds frames; zero frames marks the end of the stream.
  void write(const float* left, const float* right, long frames, std::vector<std::uint8_t>& out) {
    if (frames > 0) {
      // libvorbis owns this buffer, so it is requested anew for each chunk.
      float** buffer = vorbis_analysis_buffer(&dsp_, static_cast<int>(frames));
      std::memcpy(buffer[0], left, sizeof(float) * frames);
      std::memcpy(buffer[1], right, sizeof(float) * frames);
    }
    vorbis_analysis_wrote(&dsp_, static_cast<int>(frames));
    drain(out);
  }

 private:
  void drain(std::vector<std::uint8_t>& out) {
    // libvorbis holds samples back until a block is complete, so one write may yield no block or
    // several.
    while (vorbis_analysis_blockout(&dsp_, &block_) == 1) {
      // With no packet passed here, the result goes through the bitrate manager, which hands out
      // the packets below.
      vorbis_analysis(&block_, nullptr);
      vorbis_bitrate_addblock(&block_);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&dsp_, &packet) == 1) {
        ogg_stream_packetin(&stream_, &packet);
        // The packet that ends the stream also forces out the last, partly filled page.
        ogg_page page;
        while (ogg_stream_pageout(&stream_, &page) != 0) append(page, out);
      }
    }
  }
  static void append(const ogg_page& page, std::vector<std::uint8_t>& out) {
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
  }

  vorbis_info info_;
  vorbis_comment comment_;
  vorbis_dsp_state dsp_{};
  vorbis_block block_{};
  ogg_stream_state stream_{};
  bool dspReady_ = false, blockReady_ = false, streamReady_ = false;
};

}  // namespace

std::vector<std::uint8_t> encodeOggVorbis(const StereoBuffer& audio, float quality) {
  std::vector<std::uint8_t> out;
  VorbisEncoder encoder;
  if (!encoder.start(quality, out)) return {};
  const long total = static_cast<long>(audio.frames());
  // For example, 10000 frames go in as 4096, 4096 and 1808. An empty buffer skips the loop and
  // gets only the end marker.
  for (long at = 0; at < total; at += kChunkFrames) {
    const long n = std::min(kChunkFrames, total - at);
    encoder.write(audio.left.data() + at, audio.right.data() + at, n, out);
  }
  encoder.write(nullptr, nullptr, 0, out);
  return out;
}

}  // namespace songmaker
