#include "export/video_file.h"

#include "export/yuv_conversion.h"

#include <algorithm>
#include <chrono>
#include <thread>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/audio_fifo.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

namespace {

struct CodecChoice {
  const char* muxer;
  const char* video;
  const char* audio;
  int audioBitRate;  // 0 for lossless
};

CodecChoice codecsFor(Container container) {
  switch (container) {
    case Container::webm: return {"webm", "libvpx-vp9", "libopus", 160'000};
    case Container::mkv: return {"matroska", "libx264", "flac", 0};
    case Container::mp4: break;
  }
  return {"mp4", "libx264", "aac", 192'000};
}

std::string describe(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, text, sizeof text);
  return text;
}

// The song's own rate when the codec takes it, 48 kHz otherwise (Opus takes nothing else).
int sampleRateFor(const AVCodec* codec, int wanted) {
  if (!codec->supported_samplerates) return wanted;
  for (const int* rate = codec->supported_samplerates; *rate; ++rate) {
    if (*rate == wanted) return wanted;
  }
  return 48'000;
}

// The codec's settings: quick presets, since the pictures are simple and the export should run
// well ahead of real time; the rate factor as asked.
void setVideoOptions(const char* name, int fps, int crf, int size, AVDictionary** options) {
  const unsigned cores = std::max(2u, std::thread::hardware_concurrency());
  const std::string threads = std::to_string(cores);
  if (std::string(name) == "libx264") {
    // The fastest preset with arithmetic coding and fixed B-frames back: about the preset's
    // speed at half its file size, since most of a frame is what the veil left of the last one.
    // Weighted prediction follows the veil's fading of that frame, 8x8 transforms keep the
    // brushes' smooth areas and a gentle deblocking filter their edges; adaptive quantisation and
    // the macroblock tree over a third of a second spend the bits where the picture stays. Two
    // references, finer chroma (a third of the likeness over all three planes, for a third of the
    // samples, and cheap to code) and a steadier rate (qcomp 0.5) give about a tenth fewer bits at
    // the same likeness for the same time. Quarter-pixel motion refined on the transformed
    // difference (subme 2, which also decides the blocks' modes that way) gives another sixth
    // fewer for a quarter more of the encoder's time; 4x4 intra blocks in moving frames gave
    // little for theirs (bench/export_quality.sh).
    av_dict_set(options, "preset", "ultrafast", 0);
    av_dict_set(options, "x264-params",
                "cabac=1:bframes=3:b-adapt=0:weightp=1:8x8dct=1:partitions=i8x8:deblock=-1,-1:aq-mode=1:"
                "mbtree=1:rc-lookahead=20:ref=2:chroma-qp-offset=-6:qcomp=0.5:subme=2",
                0);
    // More frame threads wait on each other's rows for longer than they save: at 640 x 640
    // three encode about as fast as the pictures are drawn. Larger pictures get more, up to one
    // a core.
    const long pixels = static_cast<long>(size) * size;
    const long frameThreads = std::min<long>(cores, std::max(3L, pixels / (640 * 640 / 3)));
    av_dict_set(options, "threads", std::to_string(frameThreads).c_str(), 0);
    // A key frame every 10 s: the pictures change little between them, and players seek fast
    // enough.
    av_dict_set(options, "g", std::to_string(fps * 10).c_str(), 0);
  } else {
    av_dict_set(options, "deadline", "realtime", 0);
    av_dict_set(options, "cpu-used", "8", 0);
    av_dict_set(options, "row-mt", "1", 0);
    av_dict_set(options, "b", "0", 0);
    av_dict_set(options, "threads", threads.c_str(), 0);
    av_dict_set(options, "g", std::to_string(fps * 4).c_str(), 0);
  }
  av_dict_set(options, "crf", std::to_string(crf).c_str(), 0);
}

}  // namespace

int crfFor(const VideoFileSettings& settings) {
  if (settings.crf) return *settings.crf;
  // Measured against lossless exports of the same frames (bench/export_quality.sh).
  const bool vp9 = settings.container == Container::webm;
  switch (settings.quality) {
    case Quality::low: return vp9 ? 46 : 28;
    case Quality::high: return vp9 ? 24 : 15;
    case Quality::medium: break;
  }
  return vp9 ? 38 : 23;
}

struct VideoFile::Codecs {
  VideoFileSettings settings;
  AVFormatContext* format = nullptr;
  AVCodecContext* video = nullptr;
  AVCodecContext* audio = nullptr;
  AVStream* videoStream = nullptr;
  AVStream* audioStream = nullptr;
  SwsContext* scaler = nullptr;
  SwrContext* resampler = nullptr;
  AVAudioFifo* fifo = nullptr;
  AVFrame* picture = nullptr;  // the picture scaled to the file's size, where that differs from the canvas's
  AVFrame* lent = nullptr;     // the caller's picture, lent to the encoder as it is
  AVFrame* sound = nullptr;    // one encoder frame of sound
  AVPacket* packet = nullptr;
  uint8_t** resampled = nullptr;  // swr's output, resampledCapacity samples a channel
  int resampledCapacity = 0;
  int audioFrameSize = 0;
  int64_t audioPts = 0;
  int64_t videoBytes = 0;
  bool headerWritten = false;

  ~Codecs() {
    if (format && format->pb) avio_closep(&format->pb);
    avformat_free_context(format);
    avcodec_free_context(&video);
    avcodec_free_context(&audio);
    sws_freeContext(scaler);
    swr_free(&resampler);
    if (fifo) av_audio_fifo_free(fifo);
    av_frame_free(&picture);
    av_frame_free(&lent);
    av_frame_free(&sound);
    av_packet_free(&packet);
    if (resampled) av_freep(&resampled[0]);
    av_freep(&resampled);
  }

  // Hands frame (or nullptr, to drain) to the encoder and muxes every packet it gives back.
  int encode(AVCodecContext* codec, AVStream* stream, const AVFrame* frame) {
    int status = avcodec_send_frame(codec, frame);
    if (status < 0) return status;
    for (;;) {
      status = avcodec_receive_packet(codec, packet);
      if (status == AVERROR(EAGAIN) || status == AVERROR_EOF) return 0;
      if (status < 0) return status;
      av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
      packet->stream_index = stream->index;
      if (stream == videoStream) videoBytes += packet->size;
      status = av_interleaved_write_frame(format, packet);
      if (status < 0) return status;
    }
  }

  // Encodes n samples from the FIFO, padded with silence to a whole frame where the codec needs it.
  int encodeSound(int n) {
    // The encoder may still hold the last frame's buffers; this gives `sound` fresh ones in that
    // case, so the samples in use are not overwritten.
    int status = av_frame_make_writable(sound);
    if (status < 0) return status;
    const bool anyLength = audio->codec->capabilities & (AV_CODEC_CAP_VARIABLE_FRAME_SIZE | AV_CODEC_CAP_SMALL_LAST_FRAME);
    // With frames of 1024 and 300 samples left, a codec with either flag gets 300; another gets
    // 1024, the last 724 silent. n must not exceed audioFrameSize, the room in `sound`.
    const int length = anyLength ? n : audioFrameSize;
    sound->nb_samples = length;
    if (av_audio_fifo_read(fifo, reinterpret_cast<void**>(sound->data), n) < n) return AVERROR_BUG;
    if (length > n) av_samples_set_silence(sound->data, n, length - n, audio->ch_layout.nb_channels, audio->sample_fmt);
    sound->pts = audioPts;
    audioPts += length;
    status = encode(audio, audioStream, sound);
    // av_frame_make_writable sizes new buffers by nb_samples, so a short value left here would
    // make them too small for a whole frame.
    sound->nb_samples = audioFrameSize;
    return status;
  }

  int encodeWholeSoundFrames() {
    // Leaves less than one frame behind: with frames of 1024 and 2500 samples, two are encoded and
    // 452 wait for the next call or for finish().
    while (av_audio_fifo_size(fifo) >= audioFrameSize) {
      if (int status = encodeSound(audioFrameSize); status < 0) return status;
    }
    return 0;
  }
};

namespace {

// Both return an empty string on success and otherwise the message that create() passes on.
std::string openVideo(VideoFile::Codecs& c, const CodecChoice& choice);
std::string openAudio(VideoFile::Codecs& c, const CodecChoice& choice);

}  // namespace

VideoFile::VideoFile(std::unique_ptr<Codecs> codecs) : codecs_(std::move(codecs)) {}
// Defaulted here because unique_ptr can only delete Codecs where the type is complete.
VideoFile::~VideoFile() = default;

std::variant<std::unique_ptr<VideoFile>, std::string> VideoFile::create(const std::string& path,
                                                                        const VideoFileSettings& settings) {
  // The libraries' notes would garble the progress bar; failures come back as errors instead.
  av_log_set_level(AV_LOG_ERROR);
  auto c = std::make_unique<Codecs>();
  c->settings = settings;
  const CodecChoice choice = codecsFor(settings.container);
  int status = avformat_alloc_output_context2(&c->format, nullptr, choice.muxer, path.c_str());
  if (status < 0) return std::string("cannot make a ") + choice.muxer + " file: " + describe(status);
  // The streams must be set up before the header, which records their parameters. Opening the file
  // comes after them, so a missing encoder leaves no new file behind.
  if (std::string error = openVideo(*c, choice); !error.empty()) return error;
  if (std::string error = openAudio(*c, choice); !error.empty()) return error;

  status = avio_open(&c->format->pb, path.c_str(), AVIO_FLAG_WRITE);
  if (status < 0) return "cannot write " + path + ": " + describe(status);
  AVDictionary* muxing = nullptr;
  // The index at the front, so the file plays while it is still arriving over a network.
  if (settings.container == Container::mp4) av_dict_set(&muxing, "movflags", "+faststart", 0);
  status = avformat_write_header(c->format, &muxing);
  av_dict_free(&muxing);
  if (status < 0) return "cannot write " + path + ": " + describe(status);
  c->headerWritten = true;
  return std::unique_ptr<VideoFile>(new VideoFile(std::move(c)));
}

namespace {

// Format and size must be set first, since av_frame_get_buffer lays out the planes from them; rows
// may come out longer than the picture is wide, hence the line sizes in planesOf.
bool allocatePicture(AVFrame*& frame, int side) {
  frame->format = AV_PIX_FMT_YUV420P;
  frame->width = side;
  frame->height = side;
  return av_frame_get_buffer(frame, 0) >= 0;
}

std::string openVideo(VideoFile::Codecs& c, const CodecChoice& choice) {
  const VideoFileSettings& s = c.settings;
  const AVCodec* codec = avcodec_find_encoder_by_name(choice.video);
  if (!codec) return std::string("this FFmpeg has no ") + choice.video + " encoder";
  c.videoStream = avformat_new_stream(c.format, nullptr);
  c.video = avcodec_alloc_context3(codec);
  c.picture = av_frame_alloc();
  c.lent = av_frame_alloc();
  c.packet = av_packet_alloc();
  if (!c.videoStream || !c.video || !c.picture || !c.lent || !c.packet) return "out of memory";
  c.video->width = s.size;
  c.video->height = s.size;
  c.video->time_base = {1, s.fps};
  c.video->framerate = {s.fps, 1};
  c.video->pix_fmt = AV_PIX_FMT_YUV420P;
  // What sws_scale's default coefficients and range produce, so players convert back the same way.
  c.video->colorspace = AVCOL_SPC_SMPTE170M;
  c.video->color_primaries = AVCOL_PRI_SMPTE170M;
  c.video->color_trc = AVCOL_TRC_SMPTE170M;
  c.video->color_range = AVCOL_RANGE_MPEG;
  if (c.format->oformat->flags & AVFMT_GLOBALHEADER) c.video->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  AVDictionary* options = nullptr;
  setVideoOptions(choice.video, s.fps, crfFor(s), s.size, &options);
  int status = avcodec_open2(c.video, codec, &options);
  av_dict_free(&options);
  if (status < 0) return std::string("cannot open the ") + choice.video + " encoder: " + describe(status);
  avcodec_parameters_from_context(c.videoStream->codecpar, c.video);
  c.videoStream->time_base = c.video->time_base;
  c.videoStream->avg_frame_rate = c.video->framerate;

  if (s.size == s.sourceSize) return "";
  // Lanczos, on the planes, where the picture grows or shrinks.
  if (!allocatePicture(c.picture, s.size)) return "out of memory";
  c.scaler = sws_getContext(s.sourceSize, s.sourceSize, AV_PIX_FMT_YUV420P, s.size, s.size, AV_PIX_FMT_YUV420P,
                            SWS_LANCZOS, nullptr, nullptr, nullptr);
  if (!c.scaler) return "cannot scale the pictures to " + std::to_string(s.size) + " x " + std::to_string(s.size);
  return "";
}

std::string openAudio(VideoFile::Codecs& c, const CodecChoice& choice) {
  const VideoFileSettings& s = c.settings;
  const AVCodec* codec = avcodec_find_encoder_by_name(choice.audio);
  if (!codec) return std::string("this FFmpeg has no ") + choice.audio + " encoder";
  c.audioStream = avformat_new_stream(c.format, nullptr);
  c.audio = avcodec_alloc_context3(codec);
  c.sound = av_frame_alloc();
  if (!c.audioStream || !c.audio || !c.sound) return "out of memory";
  c.audio->sample_fmt = codec->sample_fmts ? codec->sample_fmts[0] : AV_SAMPLE_FMT_S16;
  c.audio->sample_rate = sampleRateFor(codec, s.audioRate);
  av_channel_layout_default(&c.audio->ch_layout, s.audioChannels);
  c.audio->time_base = {1, c.audio->sample_rate};
  if (choice.audioBitRate > 0) c.audio->bit_rate = choice.audioBitRate;
  AVDictionary* options = nullptr;
  // A third of the default coder's time, with no difference to hear at this rate.
  if (codec->id == AV_CODEC_ID_AAC) av_dict_set(&options, "aac_coder", "fast", 0);
  if (c.format->oformat->flags & AVFMT_GLOBALHEADER) c.audio->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  int status = avcodec_open2(c.audio, codec, &options);
  av_dict_free(&options);
  if (status < 0) return std::string("cannot open the ") + choice.audio + " encoder: " + describe(status);
  avcodec_parameters_from_context(c.audioStream->codecpar, c.audio);
  c.audioStream->time_base = c.audio->time_base;
  // Known only once the encoder is open. 0 means that it takes frames of any length, and then 1024
  // is the chunk size.
  c.audioFrameSize = c.audio->frame_size > 0 ? c.audio->frame_size : 1024;

  AVChannelLayout in;
  av_channel_layout_default(&in, s.audioChannels);
  status = swr_alloc_set_opts2(&c.resampler, &c.audio->ch_layout, c.audio->sample_fmt, c.audio->sample_rate, &in,
                               AV_SAMPLE_FMT_S16, s.audioRate, 0, nullptr);
  av_channel_layout_uninit(&in);
  if (status < 0 || swr_init(c.resampler) < 0) return "cannot convert the sound for " + std::string(choice.audio);
  c.fifo = av_audio_fifo_alloc(c.audio->sample_fmt, c.audio->ch_layout.nb_channels, c.audioFrameSize * 2);
  if (!c.fifo) return "out of memory";
  c.sound->format = c.audio->sample_fmt;
  c.sound->sample_rate = c.audio->sample_rate;
  c.sound->nb_samples = c.audioFrameSize;
  av_channel_layout_copy(&c.sound->ch_layout, &c.audio->ch_layout);
  if (av_frame_get_buffer(c.sound, 0) < 0) return "out of memory";
  return "";
}

double secondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int64_t VideoFile::videoBytes() const { return codecs_->videoBytes; }

namespace {

// The encoder's reference to a lent picture: done is called when its last one goes.
AVBufferRef* lend(uint8_t* bytes, size_t size, std::function<void()> done) {
  auto* owner = new std::function<void()>(std::move(done));
  AVBufferRef* buffer = av_buffer_create(
      bytes, size,
      [](void* opaque, uint8_t*) {
        auto* d = static_cast<std::function<void()>*>(opaque);
        (*d)();
        delete d;
      },
      owner, AV_BUFFER_FLAG_READONLY);
  if (!buffer) {
    (*owner)();
    delete owner;
  }
  return buffer;
}

}  // namespace

bool VideoFile::writePicture(const uint8_t* yuv, int64_t firstFrame, int64_t count, std::function<void()> done) {
  Codecs& c = *codecs_;
  const auto start = std::chrono::steady_clock::now();
  const int side = c.settings.sourceSize;
  // Only ever read: the encoders copy what they keep of a picture, and its buffer is read-only.
  uint8_t* bytes = const_cast<uint8_t*>(yuv);
  const YuvPlanes planes = yuv420PlanesIn(bytes, side);
  AVFrame* frame = c.picture;
  if (c.scaler) {
    const int status = av_frame_make_writable(c.picture);
    if (status >= 0) {
      const uint8_t* in[3] = {planes.y, planes.u, planes.v};
      const int strides[3] = {planes.yStride, planes.uStride, planes.vStride};
      sws_scale(c.scaler, in, strides, 0, side, c.picture->data, c.picture->linesize);
    }
    done();
    if (status < 0) {
      error_ = "cannot scale a picture: " + describe(status);
      return false;
    }
  } else {
    // Lent rather than copied: the planes are already as the encoder takes them.
    frame = c.lent;
    frame->buf[0] = lend(bytes, yuv420Bytes(side), std::move(done));
    if (!frame->buf[0]) {
      error_ = "out of memory";
      return false;
    }
    frame->format = AV_PIX_FMT_YUV420P;
    frame->width = side;
    frame->height = side;
    uint8_t* data[3] = {planes.y, planes.u, planes.v};
    const int strides[3] = {planes.yStride, planes.uStride, planes.vStride};
    for (int plane = 0; plane < 3; ++plane) {
      frame->data[plane] = data[plane];
      frame->linesize[plane] = strides[plane];
    }
  }
  const auto scaled = std::chrono::steady_clock::now();
  seconds_.scaling += std::chrono::duration<double>(scaled - start).count();

  int status = 0;
  for (int64_t k = 0; k < count && status >= 0; ++k) {
    frame->pts = firstFrame + k;
    status = c.encode(c.video, c.videoStream, frame);
  }
  av_frame_unref(c.lent);
  seconds_.video += secondsSince(scaled);
  if (status < 0) {
    error_ = "cannot encode the video: " + describe(status);
    return false;
  }
  return true;
}

bool VideoFile::writeAudio(const int16_t* samples, int frames) {
  Codecs& c = *codecs_;
  auto start = std::chrono::steady_clock::now();
  const int room = swr_get_out_samples(c.resampler, frames);
  if (room > c.resampledCapacity) {
    if (c.resampled) av_freep(&c.resampled[0]);
    av_freep(&c.resampled);
    // Cleared before allocating, so that a failure does not leave a capacity without a buffer
    // behind it.
    c.resampledCapacity = 0;
    if (av_samples_alloc_array_and_samples(&c.resampled, nullptr, c.audio->ch_layout.nb_channels, room,
                                           c.audio->sample_fmt, 0) < 0) {
      error_ = "out of memory";
      return false;
    }
    c.resampledCapacity = room;
  }
  const uint8_t* in[1] = {reinterpret_cast<const uint8_t*>(samples)};
  // A null input makes the resampler give out what it holds, which is how finish() uses this
  // method.
  int made = swr_convert(c.resampler, c.resampled, room, samples ? in : nullptr, frames);
  int status = made;
  if (made > 0 && av_audio_fifo_write(c.fifo, reinterpret_cast<void**>(c.resampled), made) < made) status = AVERROR(ENOMEM);
  if (status >= 0) status = c.encodeWholeSoundFrames();
  seconds_.audio += secondsSince(start);
  if (status < 0) {
    error_ = "cannot encode the sound: " + describe(status);
    return false;
  }
  return true;
}

bool VideoFile::finish() {
  Codecs& c = *codecs_;
  // What the resampler still holds, then the last part frame, then each encoder's delay.
  if (!writeAudio(nullptr, 0)) return false;
  int status = 0;
  if (int left = av_audio_fifo_size(c.fifo); left > 0) status = c.encodeSound(left);
  if (status >= 0) status = c.encode(c.audio, c.audioStream, nullptr);
  if (status >= 0) status = c.encode(c.video, c.videoStream, nullptr);
  // Only after both encoders are drained, since the trailer flushes the packets held for
  // interleaving and ends the file. Closing can still report a failed write, and it sets pb to
  // null for the destructor.
  if (status >= 0) status = av_write_trailer(c.format);
  if (status >= 0) status = avio_closep(&c.format->pb);
  if (status < 0) {
    error_ = "cannot finish the video file: " + describe(status);
    return false;
  }
  return true;
}
