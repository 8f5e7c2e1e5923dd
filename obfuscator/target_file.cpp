/*
 * Creates the output file exclusively and records its device and inode. The destructor deletes the
 * file unless keep() was called, and only if that same inode is still at the path.
 */
#include "obfuscator/target_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

namespace velquora::obfuscator {

TargetFile::~TargetFile() {
  if (!claimed_) return;
  // Only the empty file made here goes, not whatever may have replaced it.
  struct stat status {};
  // lstat examines the entry itself, so a link put at the path is not followed to some other file.
  if (lstat(path_.c_str(), &status) == 0 && status.st_dev == device_ && status.st_ino == inode_) {
    unlink(path_.c_str());
  }
}

TargetFile::Claim TargetFile::claim(const std::string& path) {
  // With O_CREAT, O_EXCL fails with EEXIST on any existing entry, links included. The descriptor
  // is closed at once, as only the name and identity are kept.
  const int descriptor = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (descriptor < 0) return errno == EEXIST ? Claim::exists : Claim::failed;
  struct stat status {};
  fstat(descriptor, &status);
  close(descriptor);
  path_ = path;
  claimed_ = true;
  device_ = status.st_dev;
  inode_ = status.st_ino;
  return Claim::claimed;
}

bool TargetFile::claim_default(const std::string& source) {
  const std::filesystem::path source_path(source);
  const std::filesystem::path folder = source_path.parent_path();
  const std::string stem = source_path.stem().string() + "_obfuscated";
  const std::string extension = source_path.extension().string();
  Claim result = claim((folder / (stem + extension)).string());
  for (unsigned long n = 1; result == Claim::exists; ++n) {
    result = claim((folder / (stem + "_" + std::to_string(n) + extension)).string());
  }
  return result == Claim::claimed;
}

}  // namespace velquora::obfuscator
