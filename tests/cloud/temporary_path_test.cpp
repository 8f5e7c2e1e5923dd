#include "cloud/temporary_path.h"
#include "tests/support/scratch_folder.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace velquora::cpp_impl {
namespace {

namespace fs = std::filesystem;

// A folder of the test's own, which is also the system temporary directory
// while the test runs.
class TemporaryPathTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (const char* tmpdir = std::getenv("TMPDIR")) saved_tmpdir_ = tmpdir;
    had_tmpdir_ = std::getenv("TMPDIR") != nullptr;
    setenv("TMPDIR", folder_.c_str(), 1);
  }
  void TearDown() override {
    if (had_tmpdir_) {
      setenv("TMPDIR", saved_tmpdir_.c_str(), 1);
    } else {
      unsetenv("TMPDIR");
    }
  }
  static void write(const std::string& path) { std::ofstream(path) << "x"; }

  velquora::test::ScratchFolder scratch_;
  const fs::path folder_ = scratch_.path();
  std::string saved_tmpdir_;
  bool had_tmpdir_ = false;
};

TEST_F(TemporaryPathTest, JoinsFolderAndName) {
  const std::string folder = folder_.string();
  struct Case {
    std::string prefix, suffix, folder, expected;
  };
  const Case cases[] = {
      {"model.mps", "", folder, folder + "/model.mps"},
      {"model.mps", "", folder + "/", folder + "/model.mps"},
      {"start.sol", "", "", (fs::temp_directory_path() / "start.sol").string()},
      {"a", ".b", "/elsewhere", "/elsewhere/a.b"},
      {"/abs/model.lp", "", folder, "/abs/model.lp"},  // an absolute prefix replaces the folder
      {"sub/model.lp", "", folder, folder + "/sub/model.lp"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TemporaryPath(c.prefix, c.suffix, c.folder, false, false).path(), c.expected) << c.prefix;
  }
  EXPECT_FALSE(fs::exists(folder_ / "sub"));  // named, never created
}

TEST_F(TemporaryPathTest, RandomNamesAreVersion4UuidsInUpperCase) {
  const TemporaryPath first("mltprt", "tmp", "", true, true);
  const TemporaryPath second("mltprt", "tmp", "", true, true);
  EXPECT_NE(first.path(), second.path());
  for (const TemporaryPath* holder : {&first, &second}) {
    const fs::path path(holder->path());
    EXPECT_EQ(path.parent_path(), folder_);
    const std::string name = path.filename().string();
    ASSERT_EQ(name.size(), 41u) << name;
    EXPECT_EQ(name.substr(0, 6), "mltprt");
    EXPECT_EQ(name.substr(38), "tmp");
    const std::string random = name.substr(6, 32);
    EXPECT_EQ(random.find_first_not_of("0123456789ABCDEF"), std::string::npos) << random;
    EXPECT_EQ(random[12], '4') << random;
    EXPECT_NE(std::string("89AB").find(random[16]), std::string::npos) << random;
    EXPECT_FALSE(fs::exists(path));  // the owner writes the file
  }
}

TEST_F(TemporaryPathTest, RemovesWhatItNamesOnlyWhenAsked) {
  const std::string written = (folder_ / "written").string();
  const std::string kept = (folder_ / "kept").string();
  const std::string empty_folder = (folder_ / "empty").string();
  const std::string full_folder = (folder_ / "full").string();
  write(written);
  write(kept);
  fs::create_directory(empty_folder);
  fs::create_directory(full_folder);
  write(full_folder + "/inside");
  {
    auto holder = std::make_unique<TemporaryPath>("written", "", folder_.string(), true, false);
    std::unique_ptr<TemporaryPath> owner = std::move(holder);
    holder.reset();  // moved from: removes nothing
    EXPECT_TRUE(fs::exists(written));
    TemporaryPath never_written("absent", "", folder_.string(), true, false);
    TemporaryPath keep("kept", "", folder_.string(), false, false);
    TemporaryPath empty("empty", "", folder_.string(), true, false);
    TemporaryPath full("full", "", folder_.string(), true, false);
  }
  EXPECT_FALSE(fs::exists(written));
  EXPECT_TRUE(fs::exists(kept));
  EXPECT_FALSE(fs::exists(empty_folder));
  EXPECT_TRUE(fs::exists(full_folder + "/inside"));
  EXPECT_FALSE(fs::exists(folder_ / "absent"));
}

TEST_F(TemporaryPathTest, NoTemporaryDirectoryFails) {
  const std::string not_a_folder = (folder_ / "file").string();
  write(not_a_folder);
  setenv("TMPDIR", not_a_folder.c_str(), 1);
  EXPECT_THROW(TemporaryPath("a", "", "", true, false), fs::filesystem_error);
  EXPECT_EQ(TemporaryPath("a", "", folder_.string(), true, false).path(), (folder_ / "a").string());
}

}  // namespace
}  // namespace velquora::cpp_impl
