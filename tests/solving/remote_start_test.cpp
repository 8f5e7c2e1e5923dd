// The uploaded model's file name and the private folder of a remote start.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "solving/remote_start.h"
#include "tests/support/catalog_text.h"

namespace velquora::cpp_impl {
namespace {

namespace fs = std::filesystem;

// The cases expect only the last path component to be kept, an extension kept whatever its case,
// and ".mps" appended otherwise ("data.mps.gz" becomes "data.mps.gz.mps"); an empty name, "." or
// ".." gives "temp.mps".
TEST(RemoteModelFileName, KeepsAModelExtensionAndNeverLeavesTheFolder) {
  const struct {
    const char* model_name;
    const char* file_name;
  } cases[] = {
      {"Plan", "Plan.mps"}, {"plan.LP", "plan.LP"}, {"net.MPS", "net.MPS"},        {"data.mps.gz", "data.mps.gz.mps"},
      {"", "temp.mps"},     {"../x", "x.mps"},      {"/etc/passwd", "passwd.mps"}, {"..", "temp.mps"},
      {".", "temp.mps"},    {"dir/", "temp.mps"},   {"a/b/c.lp", "c.lp"},
  };
  // Streaming the model name tells which case failed.
  for (const auto& c : cases) EXPECT_EQ(remote_model_file_name(c.model_name), c.file_name) << c.model_name;
}

TEST(PrivateFolder, OnlyItsOwnerReachesItAndItGoesWithItsContents) {
  const fs::path parent = fs::temp_directory_path();
  std::string path;
  {
    PrivateFolder folder(parent.string());
    path = folder.path();
    EXPECT_EQ(fs::path(path).parent_path(), parent);
    struct stat status {};
    ASSERT_EQ(stat(path.c_str(), &status), 0);
    EXPECT_TRUE(S_ISDIR(status.st_mode));
    // Only the owner may read, write or enter the folder.
    EXPECT_EQ(status.st_mode & 0777, 0700u);
    // A nested folder and file show that destruction removes contents too, not just an empty
    // folder.
    fs::create_directory(path + "/inner");
    std::ofstream(path + "/inner/model.mps") << "x";
    // With an empty parent a folder is still made, and its path differs from the first.
    PrivateFolder other("");
    EXPECT_NE(other.path(), path);
  }
  // The destructor at the end of the scope removed the folder.
  EXPECT_FALSE(fs::exists(path));
}

TEST(PrivateFolder, AMissingParentIsACannotWriteFailure) {
  const std::string parent = "/nonexistent-velquora-parent";
  try {
    PrivateFolder folder(parent);
    FAIL() << "made " << folder.path();
  } catch (const std::runtime_error& failure) {
    // The message must equal catalog entry 118 formatted with the parent path.
    EXPECT_EQ(failure.what(), velquora::test::catalog(118, parent.c_str()));
  }
}

}  // namespace
}  // namespace velquora::cpp_impl
