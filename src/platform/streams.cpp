#include "platform/streams.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "platform/dialogs.h"

struct Stream {
  std::FILE* file = nullptr;
  bool writing = false;
  bool failed = false;      // a write went wrong; the place must not be touched
  std::string path;         // where a written file belongs
  std::string partialPath;  // where it grows until closeStream renames it into place

  ~Stream() {
    // Dropped without closeStream: the program ended while the file was open.
    if (file != nullptr) std::fclose(file);
    if (writing && !partialPath.empty()) unlink(partialPath.c_str());
  }
};

namespace {
[[noreturn]] void readError() {
  std::fputs("Error reading from stream\n", stderr);
  std::fflush(stderr);
  endProgramWithStatus(-1);
}

void readBytes(const StreamPtr& stream, unsigned char* bytes, size_t count) {
  if (!stream || stream->writing || stream->file == nullptr ||
      std::fread(bytes, 1, count, stream->file) != count) {
    readError();
  }
}

void writeBytes(const StreamPtr& stream, const unsigned char* bytes, size_t count) {
  if (!stream || !stream->writing || stream->file == nullptr) return;
  if (std::fwrite(bytes, 1, count, stream->file) != count) stream->failed = true;
}

// A name beside path that nothing else uses, created empty with the usual permissions.
int createPartialFile(const std::string& path, std::string& partialPath) {
  static unsigned serial = 0;
  for (int attempt = 0; attempt < 100; ++attempt) {
    partialPath = path + ".partial-" + std::to_string(getpid()) + "-" + std::to_string(serial++);
    int fd = open(partialPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}
}  // namespace

StreamPtr openReadStream(const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "rbe");
  if (file == nullptr) return nullptr;
  auto stream = std::make_shared<Stream>();
  stream->file = file;
  stream->path = path;
  return stream;
}

StreamPtr openWriteStream(const std::string& path) {
  if (path.empty()) return nullptr;
  auto stream = std::make_shared<Stream>();
  stream->writing = true;
  stream->path = path;
  int fd = createPartialFile(path, stream->partialPath);
  if (fd < 0) {
    stream->partialPath.clear();
    return nullptr;
  }
  stream->file = fdopen(fd, "wb");
  if (stream->file == nullptr) {
    close(fd);
    return nullptr;  // the destructor removes the partial file
  }
  return stream;
}

uint8_t readUInt8(const StreamPtr& stream) {
  unsigned char byte;
  readBytes(stream, &byte, 1);
  return byte;
}

int32_t readInt32(const StreamPtr& stream) {
  unsigned char b[4];
  readBytes(stream, b, 4);
  uint32_t value = uint32_t{b[0]} | uint32_t{b[1]} << 8 | uint32_t{b[2]} << 16 | uint32_t{b[3]} << 24;
  return static_cast<int32_t>(value);
}

void writeUInt8(const StreamPtr& stream, int value) {
  unsigned char byte = static_cast<unsigned char>(value & 0xFF);
  writeBytes(stream, &byte, 1);
}

void writeInt32(const StreamPtr& stream, int32_t value) {
  uint32_t v = static_cast<uint32_t>(value);
  unsigned char b[4] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8),
                        static_cast<unsigned char>(v >> 16), static_cast<unsigned char>(v >> 24)};
  writeBytes(stream, b, 4);
}

bool endOfStream(const StreamPtr& stream) {
  if (!stream || stream->writing || stream->file == nullptr) return true;
  int c = std::getc(stream->file);
  if (c == EOF) return std::feof(stream->file) != 0;  // an error is no end: the next read reports it
  std::ungetc(c, stream->file);
  return false;
}

bool closeStream(const StreamPtr& stream) {
  if (!stream || stream->file == nullptr) return false;
  std::FILE* file = stream->file;
  stream->file = nullptr;
  if (!stream->writing) return std::fclose(file) == 0;

  bool complete = !stream->failed && std::fflush(file) == 0 && fsync(fileno(file)) == 0;
  complete = std::fclose(file) == 0 && complete;
  complete = complete && std::rename(stream->partialPath.c_str(), stream->path.c_str()) == 0;
  if (!complete) unlink(stream->partialPath.c_str());
  stream->partialPath.clear();
  return complete;
}
