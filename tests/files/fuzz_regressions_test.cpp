// Every input kept under tests/data/fuzz-regressions/<reader>/ (inputs that
// once broke a reader, found by the fuzz targets or by other programs' files)
// goes through its reader again, with the fuzz targets' own agreement
// checks, so the ordinary test run, sanitizers included, keeps them fixed.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "core/logger.h"
#include "files/lp/lp_reader.h"
#include "files/mps/mps_reader.h"
#include "files/names/names_mapping.h"
#include "files/solution_file.h"
#include "fuzz/agreement.h"
#include "tests/support/file_text.h"
#include "tests/support/scratch_folder.h"

namespace velquora::cpp_impl {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> regression_files(const std::string& reader) {
  std::vector<std::string> files;
  const fs::path folder = fs::path(VELQUORA_TEST_DATA) / "fuzz-regressions" / reader;
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (entry.is_regular_file()) files.push_back(entry.path().string());
  }
  EXPECT_FALSE(files.empty()) << folder;
  return files;
}

using test::read_text;

const VelquoraLogOptions kQuiet{};

// Read twice (names new to the holder, then known to it), written and read
// back.
TEST(FuzzRegressions, MpsReader) {
  const test::ScratchFolder scratch;
  const std::string written = scratch.file("regression.mps");
  for (const auto& path : regression_files("mps_reader")) {
    SCOPED_TRACE(path);
    const auto model = read_mps_file(path.c_str(), kQuiet);
    EXPECT_TRUE(velquora_fuzz::same_read(model.get(), read_mps_file(path.c_str(), kQuiet).get()));
    if (!model) continue;
    for (const auto& row : model->constraints) EXPECT_LE(row.lower, row.upper);
    EXPECT_TRUE(velquora_fuzz::mps_round_trip_agrees(*model, written));
  }
}

TEST(FuzzRegressions, LpReader) {
  for (const auto& path : regression_files("lp_reader")) {
    SCOPED_TRACE(path);
    std::shared_ptr<record::Model> model;
    const int result = read_lp_model_record(kQuiet, path, model);
    EXPECT_TRUE(result == lp_read_success || result == lp_read_bad_model);
    EXPECT_EQ(model != nullptr, result == lp_read_success);
  }
}

// The file reader works in blocks, the text reader on the whole text: they
// must agree on every input.
TEST(FuzzRegressions, SolutionReader) {
  for (const auto& path : regression_files("solution_reader")) {
    SCOPED_TRACE(path);
    UniversalSolution from_file;
    ASSERT_TRUE(read_solution_file(from_file, path.c_str()));
    UniversalSolution from_text;
    read_solution_text(from_text, read_text(path));
    EXPECT_TRUE(velquora_fuzz::same_solutions(from_file, from_text));
  }
}

TEST(FuzzRegressions, NamesMappingReader) {
  for (const auto& path : regression_files("names_mapping_reader")) {
    SCOPED_TRACE(path);
    read_names_mapping(path, kModelToNeutral);
    read_names_mapping(path, kNeutralToModel);
    UniversalSolution solution;
    solution.values.emplace("x", 1.0);
    EXPECT_TRUE(apply_names_mapping(path, solution));
  }
}

}  // namespace
}  // namespace velquora::cpp_impl
