#pragma once

// A private folder for the files a test writes: made afresh (mkdtemp) under
// the temporary folder, removed with everything in it at the end, so cases
// never meet each other's files and leave none behind.

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <system_error>

namespace velquora::test {

class ScratchFolder {
 public:
  ScratchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "velquora-test-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr)
      throw std::system_error(errno, std::generic_category(), "mkdtemp " + pattern);
    path_ = pattern;
  }
  // A forked child that exits normally leaves the folder to its parent.
  ~ScratchFolder() {
    std::error_code ignored;
    if (::getpid() == owner_) std::filesystem::remove_all(path_, ignored);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::string& path() const { return path_; }
  // The path of a file or folder inside.
  std::string file(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
  pid_t owner_ = ::getpid();
};

// The folder of the process, for helpers that write files outside a fixture;
// made at first use and removed at exit. Each case runs in a process of its own.
inline const ScratchFolder& process_scratch() {
  static const ScratchFolder folder;
  return folder;
}

// The fixture of cases that write files: each case gets its own folder.
class ScratchTest : public ::testing::Test {
 protected:
  ScratchFolder scratch;
};

}  // namespace velquora::test
