/*
 * Reads a video file in a single pass over its packets, with one decoder for the best video stream
 * and one for the best audio stream. Stream facts are filled in first. Each packet then goes to
 * its stream's decoder, whose frames become packed 32-bit pictures or interleaved floats appended
 * to the result. Once the file ends, both decoders are drained for frames they still hold. A
 * separate function compares two such pictures.
 */
#include "support/video_readback.h"

#include <algorithm>
#include <cmath>
#include <limits>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

namespace {
struct Decoder {
  AVCodecContext* context = nullptr;
  int stream = -1;
  // Also runs after a failed open, when the context may still be null; avcodec_free_context
  // accepts that.
  ~Decoder() { avcodec_free_context(&context); }
  bool open(AVFormatContext* format, AVMediaType type) {
    stream = av_find_best_stream(format, type, -1, -1, nullptr, 0);
    if (stream < 0) return false;
    const AVCodecParameters* parameters = format->streams[stream]->codecpar;
    const AVCodec* codec = avcodec_find_decoder(parameters->codec_id);
    context = avcodec_alloc_context3(codec);
    return avcodec_parameters_to_context(context, parameters) >= 0 && avcodec_open2(context, codec, nullptr) >= 0;
  }
};
}  // namespace

VideoReadback readVideo(const std::string& path, bool pictures) {
  VideoReadback out;
  AVFormatContext* format = nullptr;
  if (avformat_open_input(&format, path.c_str(), nullptr, nullptr) < 0 || avformat_find_stream_info(format, nullptr) < 0) {
    out.error = "cannot open " + path;
    avformat_close_input(&format);
    return out;
  }
  Decoder video, audio;
  if (!video.open(format, AVMEDIA_TYPE_VIDEO) || !audio.open(format, AVMEDIA_TYPE_AUDIO)) {
    out.error = "a stream is missing or cannot be decoded";
    avformat_close_input(&format);
    return out;
  }
  const AVStream* videoStream = format->streams[video.stream];
  out.videoCodec = video.context->codec->name;
  out.audioCodec = audio.context->codec->name;
  out.width = video.context->width;
  out.height = video.context->height;
  out.frameRate = av_q2d(videoStream->avg_frame_rate);
  out.sampleRate = audio.context->sample_rate;
  out.channels = audio.context->ch_layout.nb_channels;

  SwsContext* toRgb = nullptr;
  SwrContext* toFloat = nullptr;
  // Input and output share the same rate and channel layout, so only the sample format changes and
  // each frame yields exactly as many samples as it brings.
  swr_alloc_set_opts2(&toFloat, &audio.context->ch_layout, AV_SAMPLE_FMT_FLT, out.sampleRate, &audio.context->ch_layout,
                      audio.context->sample_fmt, out.sampleRate, 0, nullptr);
  swr_init(toFloat);
  AVPacket* packet = av_packet_alloc();
  AVFrame* frame = av_frame_alloc();

  auto takeFrames = [&](Decoder& decoder) {
    while (avcodec_receive_frame(decoder.context, frame) >= 0) {
      if (&decoder == &video) {
        std::vector<uint32_t> picture(static_cast<size_t>(frame->width) * frame->height);
        toRgb = sws_getCachedContext(toRgb, frame->width, frame->height, static_cast<AVPixelFormat>(frame->format),
                                     frame->width, frame->height, AV_PIX_FMT_BGRA, SWS_POINT, nullptr, nullptr, nullptr);
        uint8_t* planes[1] = {reinterpret_cast<uint8_t*>(picture.data())};
        // Four bytes a pixel with no padding between rows, so the words lie edge to edge. On a
        // little-endian machine the bytes B, G, R, A read as 0xAARRGGBB.
        int stride[1] = {frame->width * 4};
        sws_scale(toRgb, frame->data, frame->linesize, 0, frame->height, planes, stride);
        out.pictures.push_back(std::move(picture));
      } else {
        size_t before = out.sound.size();
        out.sound.resize(before + static_cast<size_t>(frame->nb_samples) * out.channels);
        // Taken only after the resize, which may move the storage. A stereo frame of 1024 samples
        // adds 2048 floats from index before onwards.
        uint8_t* planes[1] = {reinterpret_cast<uint8_t*>(out.sound.data() + before)};
        swr_convert(toFloat, planes, frame->nb_samples, const_cast<const uint8_t**>(frame->extended_data),
                    frame->nb_samples);
      }
      av_frame_unref(frame);
    }
  };

  while (av_read_frame(format, packet) >= 0) {
    if (packet->stream_index == video.stream) out.videoBytes += packet->size;
    if (packet->stream_index == video.stream && packet->pts != AV_NOPTS_VALUE) {
      // Matroska states no stream durations: the video lasts until its last frame's end.
      const double end = static_cast<double>(packet->pts + packet->duration) * av_q2d(videoStream->time_base);
      // Packets arrive in decoding order, which can differ from presentation order, so the latest
      // end is kept rather than the last one seen.
      out.videoSeconds = std::max(out.videoSeconds, end);
    }
    Decoder* decoder = packet->stream_index == video.stream ? &video : packet->stream_index == audio.stream ? &audio : nullptr;
    if (decoder && (decoder == &audio || pictures)) {
      // A refused packet is recorded but reading goes on, so the result can hold both an error and
      // partial content.
      if (avcodec_send_packet(decoder->context, packet) < 0) out.error = "a damaged packet";
      takeFrames(*decoder);
    }
    av_packet_unref(packet);
  }
  // A null packet tells a decoder that its input is over, which releases frames held back for
  // reordering. Without it the last pictures could be lost.
  for (Decoder* decoder : {&video, &audio}) {
    avcodec_send_packet(decoder->context, nullptr);
    takeFrames(*decoder);
  }
  av_frame_free(&frame);
  av_packet_free(&packet);
  sws_freeContext(toRgb);
  swr_free(&toFloat);
  avformat_close_input(&format);
  return out;
}

// Sizes that differ, or empty pictures, give 0, which also keeps the mean from dividing by zero.
// If every channel is off by 1, the mean is 1 and the result about 48.1 dB.
double psnr(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
  if (a.size() != b.size() || a.empty()) return 0;
  double squares = 0;
  for (size_t i = 0; i < a.size(); ++i) {
    // The shifts pick blue, green and red; the top byte is left out, hence the division by 3
    // below.
    for (int shift : {0, 8, 16}) {
      double d = static_cast<double>((a[i] >> shift) & 0xFF) - static_cast<double>((b[i] >> shift) & 0xFF);
      squares += d * d;
    }
  }
  double mean = squares / (static_cast<double>(a.size()) * 3);
  if (mean == 0) return std::numeric_limits<double>::infinity();
  return 10 * std::log10(255.0 * 255.0 / mean);
}
