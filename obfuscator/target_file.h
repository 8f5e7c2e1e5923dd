#pragma once

// The file the program writes, taken before the model is read: it is created
// empty and exclusively, so that nothing already at the path (a file, a
// directory, a symbolic link, even a dangling one) is ever written over or
// through, and no other process can take the name meanwhile. The writer
// then puts the model in its place. Unless the write succeeded, the empty
// file is removed again when this object ends.

#include <sys/types.h>

#include <string>

namespace velquora::obfuscator {

class TargetFile {
 public:
  enum class Claim { claimed, exists, failed };

  TargetFile() = default;
  TargetFile(const TargetFile&) = delete;
  TargetFile& operator=(const TargetFile&) = delete;
  ~TargetFile();

  // Creates the file at `path`; `exists` when the path names anything already.
  Claim claim(const std::string& path);

  // Creates the default target beside `source`: <stem>_obfuscated<ext>, or
  // the first free of <stem>_obfuscated_1<ext>, _2, ... False when a
  // candidate cannot be created for another reason than being taken.
  bool claim_default(const std::string& source);

  const std::string& path() const { return path_; }

  // The writer has filled the file: it stays.
  void keep() { claimed_ = false; }

 private:
  std::string path_;
  bool claimed_ = false;
  dev_t device_ = 0;
  ino_t inode_ = 0;
};

}  // namespace velquora::obfuscator
