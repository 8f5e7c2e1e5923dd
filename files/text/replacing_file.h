#pragma once

// A file written in full before it takes the place of the one at its path,
// so that a write that fails (a full disk, a size limit) leaves the earlier
// file as it was. The new file is made in the target's folder and renamed
// over the target once everything reached it; until then it has a hidden
// name of its own, and it is removed when the write does not finish.
//
// A symbolic link at the path is followed: the link stays, the file it names
// is replaced. A target that is not a regular file (a device, a pipe) cannot
// be replaced and is written in place, as is a file reached through a link
// the file system cannot follow by name (a /proc descriptor link).

#include <cstdio>
#include <string>

namespace velquora::cpp_impl {

class ReplacingFile {
 public:
  ReplacingFile() = default;
  ReplacingFile(const ReplacingFile&) = delete;
  ReplacingFile& operator=(const ReplacingFile&) = delete;
  // Closes and removes a new file that was never committed.
  ~ReplacingFile();

  // The stream to write the file's contents to, or null when the target
  // cannot be written (errno tells why). The new file has the mode of the
  // file it replaces, or 0666 less the umask.
  std::FILE* open(const char* path);

  // Closes the stream and, when nothing failed before (`written`) nor on
  // closing, puts the new file in the target's place. False when the file
  // is not where the path says; the new file is then gone and the target
  // untouched (a target written in place may hold part of the contents).
  bool commit(bool written);

 private:
  void discard();

  std::FILE* stream_ = nullptr;
  std::string new_path_;  // empty when writing in place
  std::string target_;
};

}  // namespace velquora::cpp_impl
