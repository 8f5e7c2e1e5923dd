// The obfuscator on real models of other people: every file the library
// reads comes out, in either format, as the same model under new names;
// every file it refuses fails with the read message and leaves nothing.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/obfuscator/model_files.h"
#include "tests/obfuscator/program_run.h"
#include "tests/support/model_canonical.h"
#include "tests/support/name_text.h"
#include "tests/support/shared_data.h"

namespace {

namespace fs = std::filesystem;
using obfuscator_run::read_model;

bool ends_with(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

struct Collection {
  const char* folder;  // under the shared data
  const char* target;  // the obfuscated file's name
};

class ObfuscatorModels : public testing::TestWithParam<Collection> {};

// The model files of a collection, in a fixed order.
std::vector<fs::path> model_files(const fs::path& folder) {
  std::vector<fs::path> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    const std::string extension = entry.path().extension().string();
    if (entry.is_regular_file() && (extension == ".mps" || extension == ".lp")) files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

TEST_P(ObfuscatorModels, ReadBackAsTheSameModelUnderNewNames) {
  VELQUORA_NEEDS_SHARED_DATA();
  const fs::path folder = velquora::test::shared_data(GetParam().folder);
  const std::string target = GetParam().target;
  // The LP writer keeps 15 significant digits; the MPS writer all of them.
  const double precision = fs::path(target).extension() == ".lp" ? 1e-14 : 0.0;
  obfuscator_run::Folder work;
  int read = 0;
  for (const fs::path& source : model_files(folder)) {
    const auto original = read_model(source);
    const auto result = obfuscator_run::run(work.path(), {source.string(), "--target", target});
    // The reader's own warnings, if any, come first.
    if (!original) {
      EXPECT_EQ(result.status, 1) << source;
      EXPECT_TRUE(ends_with(result.output, "ОШИБКА: Невозможно прочитать файл [" + source.string() + "]\n"))
          << result.output;
      EXPECT_FALSE(fs::exists(work / target)) << source;
      continue;
    }
    ++read;
    ASSERT_EQ(result.status, 0) << source << "\n" << result.output;
    EXPECT_TRUE(ends_with(result.output, "Файл [" + target + "] успешно записан\n")) << result.output;
    const auto obfuscated = read_model(work / target);
    ASSERT_TRUE(obfuscated) << source;
    EXPECT_EQ(model_canonical::differences_from_renamed(*original, *obfuscated, precision), "") << source;
    fs::remove(work / target);
  }
  EXPECT_GT(read, 0) << "no model of " << folder << " was read";
}

INSTANTIATE_TEST_SUITE_P(Collections, ObfuscatorModels,
                         testing::Values(Collection{"netlib", "out.mps"}, Collection{"netlib", "out.lp"},
                                         Collection{"miplib3", "out.mps"}, Collection{"miplib3", "out.lp"},
                                         Collection{"lp", "out.mps"}, Collection{"lp", "out.lp"}),
                         [](const testing::TestParamInfo<Collection>& info) {
                           return std::string(info.param.folder) + "_to_" +
                                  fs::path(info.param.target).extension().string().substr(1);
                         });

}  // namespace
