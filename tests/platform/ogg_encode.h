/*
 * Turns a signal function into a complete Ogg Vorbis stream in a byte vector. The signal is
 * sampled chunk by chunk into the Vorbis analysis, whose packets are gathered into Ogg pages and
 * appended to the result. The library calls depend on their order: the encoder states are set up
 * one upon the other, the three header packets go out before the audio, and the states are cleared
 * in reverse.
 */
#pragma once
// Makes small Ogg Vorbis files in memory for the sound tests and benchmarks.
#include <vorbis/vorbisenc.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace oggtest {

// signal(channel, frame) in -1..1.
using Signal = std::function<float(int channel, long frame)>;

// Captures by value because the returned function outlives this call. The channel is ignored, so
// all channels carry the same wave.
inline Signal sine(double hz, int rate, float amplitude = 0.5f) {
  return [=](int, long frame) {
    return amplitude * static_cast<float>(std::sin(2.0 * M_PI * hz * static_cast<double>(frame) / rate));
  };
}

// tags: the Vorbis comments (name, value) the file carries, in this order.
inline std::vector<uint8_t> encode(int rate, int channels, long frames, const Signal& signal,
                                   const std::vector<std::pair<std::string, std::string>>& tags = {}) {
  std::vector<uint8_t> out;
  auto append = [&](const ogg_page& page) {
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
  };
  vorbis_info vi;
  vorbis_info_init(&vi);
  if (vorbis_encode_init_vbr(&vi, channels, rate, 0.3f) != 0) std::abort();
  vorbis_comment vc;
  vorbis_comment_init(&vc);
  for (const auto& [name, value] : tags) vorbis_comment_add_tag(&vc, name.c_str(), value.c_str());
  vorbis_dsp_state vd;
  vorbis_analysis_init(&vd, &vi);
  vorbis_block vb;
  vorbis_block_init(&vd, &vb);
  ogg_stream_state os;
  ogg_stream_init(&os, 1234);
  ogg_packet header, comments, codebooks;
  vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
  ogg_stream_packetin(&os, &header);
  ogg_stream_packetin(&os, &comments);
  ogg_stream_packetin(&os, &codebooks);
  // The headers are flushed out here because Vorbis in Ogg wants the first audio packet to begin
  // on a fresh page.
  ogg_page page;
  while (ogg_stream_flush(&os, &page) != 0) append(page);

  const long chunk = 1024;
  // The <= gives one more pass with n at 0 after the last samples: 1500 frames go in as 1024, 476
  // and 0.
  for (long done = 0; done <= frames;) {
    long n = std::min(chunk, frames - done);
    if (n > 0) {
      float** buffer = vorbis_analysis_buffer(&vd, static_cast<int>(n));
      for (int c = 0; c < channels; ++c)
        for (long i = 0; i < n; ++i) buffer[c][i] = signal(c, done + i);
    }
    vorbis_analysis_wrote(&vd, static_cast<int>(n));  // 0 marks the end
    done += n;
    // A chunk may complete no block or several, so both loops drain what is ready before more
    // samples go in.
    while (vorbis_analysis_blockout(&vd, &vb) == 1) {
      vorbis_analysis(&vb, nullptr);
      vorbis_bitrate_addblock(&vb);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&vd, &packet) != 0) {
        ogg_stream_packetin(&os, &packet);
        while (ogg_stream_pageout(&os, &page) != 0) append(page);
      }
    }
    if (n == 0) break;
  }
  while (ogg_stream_flush(&os, &page) != 0) append(page);
  ogg_stream_clear(&os);
  vorbis_block_clear(&vb);
  vorbis_dsp_clear(&vd);
  vorbis_comment_clear(&vc);
  vorbis_info_clear(&vi);
  return out;
}

}  // namespace oggtest
