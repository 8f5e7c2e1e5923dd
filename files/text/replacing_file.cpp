#include "files/text/replacing_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <string>

namespace velquora::cpp_impl {

namespace {

// Links followed before giving up, as the kernel does (ELOOP).
constexpr int kMaxLinks = 40;
// Names the new file may try before the write gives up: each clash means
// another writer took that name first.
constexpr int kNewNameAttempts = 100;
// Room left in a 255-byte file name for the new file's prefix and suffix.
constexpr std::size_t kKeptNameBytes = 200;

// The path of the file that a chain of symbolic links at `path` ends in
// (the path itself when it is no link); false after too many links.
bool final_target(std::string path, std::string& target) {
  for (int links = 0; links < kMaxLinks; ++links) {
    struct stat status {};
    if (lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) {
      target = std::move(path);
      return true;
    }
    char text[PATH_MAX];
    const ssize_t length = readlink(path.c_str(), text, sizeof text);
    if (length < 0 || static_cast<std::size_t>(length) == sizeof text) return false;
    std::string next(text, static_cast<std::size_t>(length));
    // A relative link is taken from the link's own folder.
    if (next.empty() || next[0] != '/') next.insert(0, path.substr(0, path.rfind('/') + 1));
    path = std::move(next);
  }
  errno = ELOOP;
  return false;
}

// A name for the new file beside the target, hidden and unlikely to clash.
std::string new_file_name(const std::string& target, int attempt) {
  static std::atomic<unsigned long> made{0};
  const std::size_t folder_end = target.rfind('/') + 1;  // 0 without a folder
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  std::string name = target.substr(0, folder_end);
  name += '.';
  name += target.substr(folder_end, kKeptNameBytes);
  name += '.' + std::to_string(getpid()) + '-' + std::to_string(made.fetch_add(1)) + '-' +
          std::to_string((now.tv_nsec + attempt) % 1000000000) + ".tmp";
  return name;
}

}  // namespace

ReplacingFile::~ReplacingFile() { discard(); }

std::FILE* ReplacingFile::open(const char* path) {
  discard();
  if (path == nullptr || path[0] == '\0') {
    errno = ENOENT;
    return nullptr;
  }
  struct stat through_links {};
  const bool exists = stat(path, &through_links) == 0;
  struct stat at_target {};
  const bool in_place =
      exists &&
      (!S_ISREG(through_links.st_mode) || !final_target(path, target_) || lstat(target_.c_str(), &at_target) != 0 ||
       at_target.st_dev != through_links.st_dev || at_target.st_ino != through_links.st_ino);
  if (in_place) {
    stream_ = std::fopen(path, "w");
    return stream_;
  }
  if (!exists && !final_target(path, target_)) return nullptr;
  // The new file replaces only what could have been written over.
  if (exists && faccessat(AT_FDCWD, target_.c_str(), W_OK, AT_EACCESS) != 0) return nullptr;

  const mode_t mode = exists ? (through_links.st_mode & 07777) : 0666;
  int descriptor = -1;
  for (int attempt = 0; attempt < kNewNameAttempts && descriptor < 0; ++attempt) {
    new_path_ = new_file_name(target_, attempt);
    // Created with the umask applied, so a new target gets 0666 less it.
    descriptor = ::open(new_path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode & 0777);
    if (descriptor < 0 && errno != EEXIST) break;
  }
  if (descriptor < 0) {
    new_path_.clear();
    return nullptr;
  }
  // The replaced file's mode exactly, umask or not; a folder that keeps no
  // modes leaves the new file at most as open as the old one.
  if (exists) (void)fchmod(descriptor, mode);
  stream_ = fdopen(descriptor, "w");
  if (stream_ == nullptr) {
    ::close(descriptor);
    discard();
  }
  return stream_;
}

bool ReplacingFile::commit(bool written) {
  if (stream_ == nullptr) return false;
  const bool closed = std::fclose(stream_) == 0;
  stream_ = nullptr;
  if (new_path_.empty()) return written && closed;
  if (!written || !closed || std::rename(new_path_.c_str(), target_.c_str()) != 0) {
    discard();
    return false;
  }
  new_path_.clear();
  return true;
}

void ReplacingFile::discard() {
  if (stream_ != nullptr) std::fclose(stream_);
  stream_ = nullptr;
  if (!new_path_.empty()) unlink(new_path_.c_str());
  new_path_.clear();
}

}  // namespace velquora::cpp_impl
