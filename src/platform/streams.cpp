#include "platform/streams.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string_view>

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

// The process id in a name of the form PREFIX + "PID-N" (both decimal), or 0 when it has another form.
pid_t partialFileOwner(std::string_view name, std::string_view prefix) {
  if (!name.starts_with(prefix)) return 0;
  name.remove_prefix(prefix.size());
  const auto dash = name.find('-');
  if (dash == 0 || dash == std::string_view::npos || dash + 1 == name.size() || dash > 9) return 0;
  for (std::size_t i = 0; i < name.size(); ++i) {
    if (i != dash && (name[i] < '0' || name[i] > '9')) return 0;
  }
  return static_cast<pid_t>(std::stol(std::string(name.substr(0, dash))));
}

// A write killed between its partial file and the rename leaves that file behind. Before the next
// write to the same place, such leftovers are removed: plain files of our own naming for this
// target, from processes that no longer run (an own or a running process may still be writing).
void removeLeftoverPartialFiles(const std::string& path) {
  const auto slash = path.find_last_of('/');
  const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
  const std::string prefix = path.substr(slash == std::string::npos ? 0 : slash + 1) + ".partial-";
  DIR* dir = opendir(folder.c_str());
  if (dir == nullptr) return;
  while (const dirent* entry = readdir(dir)) {
    const pid_t owner = partialFileOwner(entry->d_name, prefix);
    if (owner <= 0 || owner == getpid() || kill(owner, 0) == 0 || errno != ESRCH) continue;
    struct stat info;
    if (fstatat(dirfd(dir), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(info.st_mode)) {
      unlinkat(dirfd(dir), entry->d_name, 0);
    }
  }
  closedir(dir);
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
  removeLeftoverPartialFiles(path);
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
