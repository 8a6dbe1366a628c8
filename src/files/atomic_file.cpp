/*
 * Builds a file under a temporary name in the target's own folder and renames it over the target
 * once its bytes are flushed. The constructor checks the target, clears dead processes'
 * temporaries and opens its own; writes then append until commit. Two members carry the state: a
 * negative fd_ refuses further writes and commits, and a non-empty temporary_ is what the
 * destructor unlinks.
 */
#include "files/atomic_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>

namespace {
struct Place {
  std::string folder;  // ends in '/', or "./"
  std::string name;

  // The folder as the user would write it.
  std::string folderName() const {
    if (folder == "./") return ".";
    return folder.size() > 1 ? folder.substr(0, folder.size() - 1) : folder;
  }
};

Place placeOf(const std::string& path) {
  const auto slash = path.find_last_of('/');
  // "a/b.mp4" splits into "a/" and "b.mp4". A path ending in a slash leaves the name empty, which
  // the constructor refuses.
  if (slash == std::string::npos) return {"./", path};
  return {path.substr(0, slash + 1), path.substr(slash + 1)};
}

// Temporaries are named "." + NAME + ".partial-" + PID + "-" + N: hidden, and telling whose they are.
std::string temporaryPrefix(const std::string& name) { return "." + name + ".partial-"; }

// The process id in PREFIX + "PID-N", or 0 when the name has another form.
pid_t temporaryOwner(std::string_view name, std::string_view prefix) {
  if (!name.starts_with(prefix)) return 0;
  name.remove_prefix(prefix.size());
  const auto dash = name.find('-');
  // At most nine digits may precede the dash, so the number fits both stol and a 32-bit pid_t.
  // "123-4" gives 123; "-4" and "123-" give 0.
  if (dash == 0 || dash == std::string_view::npos || dash + 1 == name.size() || dash > 9) return 0;
  for (std::size_t i = 0; i < name.size(); ++i) {
    if (i != dash && (name[i] < '0' || name[i] > '9')) return 0;
  }
  return static_cast<pid_t>(std::stol(std::string(name.substr(0, dash))));
}

// Regular files of our naming for this place whose writer no longer runs; a running one (this
// process among them) may still be writing its own.
void removeLeftovers(const Place& place) {
  DIR* dir = opendir(place.folder.c_str());
  if (dir == nullptr) return;
  const std::string prefix = temporaryPrefix(place.name);
  while (const dirent* entry = readdir(dir)) {
    const pid_t owner = temporaryOwner(entry->d_name, prefix);
    // Signal 0 delivers nothing and only asks whether the process exists. Only ESRCH proves it
    // gone: EPERM means it runs under another user, so its file stays.
    if (owner <= 0 || owner == getpid() || kill(owner, 0) == 0 || errno != ESRCH) continue;
    struct stat info{};
    // The entry itself is examined, not what a symbolic link points to.
    if (fstatat(dirfd(dir), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(info.st_mode)) {
      unlinkat(dirfd(dir), entry->d_name, 0);
    }
  }
  closedir(dir);
}

std::string reason() { return std::strerror(errno); }
}  // namespace

AtomicFile::AtomicFile(std::string target) : target_(std::move(target)) {
  const Place place = placeOf(target_);
  if (place.name.empty() || place.name == "." || place.name == "..") {
    error_ = "cannot write " + target_ + ": it names no file";
    return;
  }
  struct stat info{};
  if (stat(target_.c_str(), &info) == 0) {
    if (S_ISDIR(info.st_mode)) {
      error_ = target_ + " is a folder";
      return;
    }
    if (!S_ISREG(info.st_mode)) {
      error_ = target_ + " exists and is not a regular file";
      return;
    }
  }
  removeLeftovers(place);
  // Shared by all objects in the process, so two writers of the same target get different
  // temporaries.
  static std::atomic<unsigned> serial{0};
  for (int attempt = 0; attempt < 100; ++attempt) {
    temporary_ = place.folder + temporaryPrefix(place.name) + std::to_string(getpid()) + "-" + std::to_string(serial++);
    fd_ = open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    // Only a name already taken is worth another number; other errors end the loop at once.
    if (fd_ >= 0 || errno != EEXIST) break;
  }
  if (fd_ < 0) {
    error_ = "cannot write in " + place.folderName() + ": " + reason();
    // Nothing was created, so the destructor must have no name to unlink.
    temporary_.clear();
  }
}

AtomicFile::~AtomicFile() {
  if (fd_ >= 0) close(fd_);
  if (!temporary_.empty()) unlink(temporary_.c_str());
}

bool AtomicFile::write(std::span<const uint8_t> bytes) {
  if (fd_ < 0) return false;
  size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t n = ::write(fd_, bytes.data() + written, bytes.size() - written);
    if (n < 0 && errno == EINTR) continue;
    // Zero bytes written counts as failure too, or the loop could spin forever; errno says nothing
    // then, hence the fixed text.
    if (n <= 0) {
      error_ = "cannot write " + target_ + ": " + (n < 0 ? reason() : "the disk takes no more");
      close(fd_);
      fd_ = -1;
      return false;
    }
    written += static_cast<size_t>(n);
  }
  return true;
}

bool AtomicFile::commit() {
  if (fd_ < 0) return false;
  // The same file written by name through another descriptor is flushed by this one as well.
  const auto fail = [&] { error_ = "cannot write " + target_ + ": " + reason(); };
  // The flush comes before the rename, so that a crash cannot leave the target's name on data that
  // never reached the disk. The descriptor is closed even after a failed flush, and the first
  // error is the one kept.
  if (fsync(fd_) != 0) fail();
  if (close(fd_) != 0 && error_.empty()) fail();
  fd_ = -1;
  if (error_.empty() && std::rename(temporary_.c_str(), target_.c_str()) != 0) fail();
  if (!error_.empty()) return false;
  // The temporary name is gone after the rename; clearing it keeps the destructor from unlinking
  // anything.
  temporary_.clear();
  return true;
}

std::string writeWholeFile(const std::string& path, std::span<const uint8_t> bytes) {
  AtomicFile file(path);
  // On failure the temporary is removed as file goes out of scope, after its error has been copied
  // out.
  if (file.write(bytes)) file.commit();
  return file.error();
}
