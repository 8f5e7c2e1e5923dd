// Model, solution and names-mapping files replace the file at their path
// only when complete: a write that fails leaves that file byte for byte, and
// no new file behind. Links at the path are followed, modes kept.

#include "files/text/replacing_file.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "files/lp/lp_writer.h"
#include "files/mps/mps_writer.h"
#include "files/names/neutral_names.h"
#include "files/solution_file.h"
#include "files/text/file_writer.h"
#include "tests/files/writer_test_support.h"
#include "tests/support/scratch_folder.h"

namespace velquora::cpp_impl {
namespace {

namespace fs = std::filesystem;
using namespace writer_test;

// A folder of the test's own; `small_disk` mounts a tmpfs of 64 KiB on it
// when the test may mount (else `disk_limited` stays false).
class Folder {
 public:
  explicit Folder(bool small_disk) {
    mounted_ = small_disk && mount("tmpfs", path_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=64k") == 0;
  }
  ~Folder() {
    if (mounted_) umount2(path_.c_str(), MNT_DETACH);
  }
  std::string file(const std::string& name) const { return (path_ / name).string(); }
  std::vector<std::string> names() const {
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(path_)) found.push_back(entry.path().filename().string());
    std::sort(found.begin(), found.end());
    return found;
  }
  bool mounted() const { return mounted_; }

 private:
  velquora::test::ScratchFolder scratch_;
  fs::path path_ = scratch_.path();
  bool mounted_ = false;
};

// Files larger than 64 KiB fail: on the small disk when there is one, else
// through the process's file size limit (the signal it sends ignored).
class FileSizeLimit {
 public:
  explicit FileSizeLimit(bool needed) : needed_(needed) {
    if (!needed_) return;
    getrlimit(RLIMIT_FSIZE, &saved_);
    rlimit limit = saved_;
    limit.rlim_cur = 64 * 1024;
    setrlimit(RLIMIT_FSIZE, &limit);
    old_handler_ = signal(SIGXFSZ, SIG_IGN);
  }
  ~FileSizeLimit() {
    if (!needed_) return;
    setrlimit(RLIMIT_FSIZE, &saved_);
    signal(SIGXFSZ, old_handler_);
  }

 private:
  bool needed_;
  rlimit saved_{};
  void (*old_handler_)(int) = nullptr;
};

std::string write_text(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
  return path;
}

// Writers given a path, each with contents far beyond 64 KiB.
struct Writer {
  const char* what;
  std::function<bool(const std::string&)> write;
};

std::vector<Writer> large_writers() {
  static const Model model = [] {
    Model large;
    for (int c = 0; c < 4000; ++c) {
      const int x = add_variable(large, "column" + std::to_string(c), 0, 0, 10);
      add_row(large, "row" + std::to_string(c), 1, 5, {{x, 1.5}});
    }
    return large;
  }();
  static const UniversalSolution solution = [] {
    UniversalSolution values;
    for (int c = 0; c < 4000; ++c) values.values["column" + std::to_string(c)] = c + 0.25;
    return values;
  }();
  static const std::vector<NameMappingEntry> mapping = [] {
    std::vector<NameMappingEntry> entries;
    for (int c = 0; c < 4000; ++c) entries.push_back({"column" + std::to_string(c), "x" + std::to_string(c)});
    return entries;
  }();
  static const VelquoraLogOptions quiet;
  return {
      {"MPS", [](const std::string& path) { return write_mps_file(model, path.c_str(), quiet); }},
      {"LP", [](const std::string& path) { return write_lp_file(quiet, path, model) == 0; }},
      {"solution", [](const std::string& path) { return write_solution_file(solution, path); }},
      {"names mapping", [](const std::string& path) { return write_names_mapping(path, mapping); }},
  };
}

TEST(ReplacingFile, AFullDiskLeavesTheEarlierFile) {
  // A good file of 577 bytes, which a failed write once cut to a fragment.
  const std::string earlier(576, 'a');
  for (const Writer& writer : large_writers()) {
    SCOPED_TRACE(writer.what);
    const Folder folder(true);
    const std::string target = write_text(folder.file("model"), earlier + "\n");
    {
      const FileSizeLimit limit(!folder.mounted());
      EXPECT_FALSE(writer.write(target));
    }
    const std::string kept = read_text(target);
    EXPECT_EQ(kept.size(), 577u);
    EXPECT_TRUE(kept == earlier + "\n");
    EXPECT_EQ(folder.names(), std::vector<std::string>{"model"});
    // With room again, the same write replaces the file.
    if (!folder.mounted()) {
      EXPECT_TRUE(writer.write(target));
      EXPECT_GT(read_text(target).size(), 64u * 1024);
      EXPECT_EQ(folder.names(), std::vector<std::string>{"model"});
    }
  }
}

TEST(ReplacingFile, AnAbandonedWriteLeavesNothing) {
  const Folder folder(false);
  const std::string target = write_text(folder.file("kept"), "kept\n");
  {
    FileWriter out;
    ASSERT_TRUE(out.open(target.c_str()));
    out.write(std::string(200000, 'x'));
  }
  EXPECT_EQ(read_text(target).size(), 5u);
  EXPECT_EQ(folder.names(), std::vector<std::string>{"kept"});
}

TEST(ReplacingFile, ALinkStaysAndTheFileItNamesIsReplaced) {
  const Folder folder(false);
  const std::string real = write_text(folder.file("real"), "old\n");
  fs::create_symlink("real", folder.file("link"));                // relative
  fs::create_symlink(folder.file("link"), folder.file("chain"));  // absolute, to a link
  fs::create_symlink("missing", folder.file("dangling"));
  for (const char* path : {"link", "chain", "dangling"}) {
    SCOPED_TRACE(path);
    FileWriter out;
    ASSERT_TRUE(out.open(folder.file(path).c_str()));
    out.write(std::string("new through ") + path + "\n");
    ASSERT_TRUE(out.close());
  }
  EXPECT_TRUE(fs::is_symlink(folder.file("link")));
  EXPECT_TRUE(fs::is_symlink(folder.file("chain")));
  EXPECT_TRUE(fs::is_symlink(folder.file("dangling")));
  EXPECT_EQ(read_text(real), "new through chain\n");
  EXPECT_EQ(read_text(folder.file("missing")), "new through dangling\n");
  EXPECT_EQ(folder.names(), (std::vector<std::string>{"chain", "dangling", "link", "missing", "real"}));
}

TEST(ReplacingFile, KeepsTheModeOrTakesTheUmask) {
  const Folder folder(false);
  const mode_t saved_umask = umask(027);
  const std::string kept = write_text(folder.file("kept"), "old\n");
  chmod(kept.c_str(), 0604);
  for (const std::string& path : {kept, folder.file("new")}) {
    FileWriter out;
    ASSERT_TRUE(out.open(path.c_str()));
    out.write("new\n");
    ASSERT_TRUE(out.close());
  }
  umask(saved_umask);
  struct stat status {};
  ASSERT_EQ(stat(kept.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 07777, 0604u);
  ASSERT_EQ(stat(folder.file("new").c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 07777, 0640u);
}

TEST(ReplacingFile, WhatCannotBeReplacedIsWrittenInPlaceOrRefused) {
  {
    // A device stays a device.
    FileWriter out;
    ASSERT_TRUE(out.open("/dev/null"));
    out.write("nothing\n");
    EXPECT_TRUE(out.close());
    struct stat status {};
    ASSERT_EQ(stat("/dev/null", &status), 0);
    EXPECT_TRUE(S_ISCHR(status.st_mode));
  }
  const Folder folder(false);
  FileWriter out;
  EXPECT_FALSE(out.open(folder.file("").c_str()));  // the folder itself
  EXPECT_FALSE(out.open(folder.file("no/such/folder/file").c_str()));
  EXPECT_FALSE(out.open(""));
  if (geteuid() != 0) {
    // A file that could not be written over is not replaced either.
    const std::string read_only = write_text(folder.file("read-only"), "old\n");
    chmod(read_only.c_str(), 0444);
    EXPECT_FALSE(out.open(read_only.c_str()));
  }
  EXPECT_EQ(folder.names().size(), geteuid() != 0 ? 1u : 0u);
}

}  // namespace
}  // namespace velquora::cpp_impl
