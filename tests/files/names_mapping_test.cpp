/*
 * Checks reading a names mapping file into a map in either direction, and applying that file to a
 * solution. Each line holds a model name followed by a neutral name as its last field.
 * read_names_mapping lets a later line for the same key replace an earlier one, and gives an empty
 * map for a missing file or an empty path. apply_names_mapping renames the keys of the value, dual
 * and reduced-cost maps from neutral to model names, and turns indexed values into those maps. It
 * leaves the solution as it was for an empty path or an unreadable file.
 */
#include "files/names/names_mapping.h"
#include "tests/support/file_text.h"
#include "tests/support/scratch_folder.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <fstream>
#include <string>

namespace velquora::cpp_impl {
namespace {

class NamesMappingTest : public ::testing::Test {
 protected:
  // Rewrites the one mapping file on each call and returns the member path, which lives as long as
  // the fixture.
  const std::string& mapping_file(const std::string& text) {
    test::write_text(file_, text);
    return file_;
  }

  // Members are built in declaration order, so scratch_ exists before dir_ and file_ ask it for
  // paths.
  test::ScratchFolder scratch_;
  const std::string dir_ = scratch_.path();
  const std::string file_ = scratch_.file("names.map");
};

TEST_F(NamesMappingTest, ReadsEitherDirection) {
  struct Case {
    const char* text;
    NamesMapping model_to_neutral;
    NamesMapping neutral_to_model;
  };
  // For a x0 followed by a x1, the later line wins from model to neutral, while both neutral names
  // map back to a. A one-field line maps a name to itself, and a blank line gives an empty pair.
  const Case cases[] = {
      {"a x0\n", {{"a", "x0"}}, {{"x0", "a"}}},
      // The model's name may hold blanks; the neutral name never does.
      {"my var x3\n", {{"my var", "x3"}}, {{"x3", "my var"}}},
      {"a x0\na x1", {{"a", "x1"}}, {{"x0", "a"}, {"x1", "a"}}},
      // Windows line ends and trailing blanks are not part of the neutral name.
      {"a x0\r\nb x1 \t\r\n", {{"a", "x0"}, {"b", "x1"}}, {{"x0", "a"}, {"x1", "b"}}},
      {"solo\n\n", {{"solo", "solo"}, {"", ""}}, {{"solo", "solo"}, {"", ""}}},
  };
  for (const Case& c : cases) {
    const std::string& file = mapping_file(c.text);
    EXPECT_EQ(read_names_mapping(file, kModelToNeutral), c.model_to_neutral) << c.text;
    EXPECT_EQ(read_names_mapping(file, kNeutralToModel), c.neutral_to_model) << c.text;
  }
}

TEST_F(NamesMappingTest, UnreadableFileIsAnEmptyMapping) {
  EXPECT_TRUE(read_names_mapping(dir_ + "/missing.map", kModelToNeutral).empty());
  EXPECT_TRUE(read_names_mapping("", kNeutralToModel).empty());
}

TEST_F(NamesMappingTest, ColumnLineComesLastForASharedName) {
  // Objective and rows first, then columns: a row and a column both named a.
  const std::string& file = mapping_file("cost objective\na c0\nr 1 c1\na x0\nb x1\n");
  const NamesMapping to_neutral = read_names_mapping(file, kModelToNeutral);
  // The a entry takes x0 from the later column line, replacing c0 from the row line.
  EXPECT_EQ(to_neutral.at("a"), "x0");
  EXPECT_EQ(to_neutral.at("r 1"), "c1");
  const NamesMapping to_model = read_names_mapping(file, kNeutralToModel);
  EXPECT_EQ(to_model.at("c0"), "a");
  EXPECT_EQ(to_model.at("x0"), "a");
  EXPECT_EQ(to_model.at("objective"), "cost");
}

TEST_F(NamesMappingTest, AppliesToEveryMapOfASolution) {
  const std::string& file = mapping_file("a x0\nb x1\nrow one c0\n");
  UniversalSolution solution;
  solution.values = {{"x0", 1}, {"x1", 2}, {"unlisted", 3}};
  solution.dual_values = {{"c0", 4}};
  solution.reduced_costs = {{"x0", 5}};
  solution.has_dual_values = true;
  // The key unlisted has no line in the file and keeps its name; has_dual_values stays true.
  ASSERT_TRUE(apply_names_mapping(file, solution));
  EXPECT_EQ(solution.values, (SolutionValueMap{{"a", 1}, {"b", 2}, {"unlisted", 3}}));
  EXPECT_EQ(solution.dual_values, (SolutionValueMap{{"row one", 4}}));
  EXPECT_EQ(solution.reduced_costs, (SolutionValueMap{{"a", 5}}));
  EXPECT_TRUE(solution.has_dual_values);
}

TEST_F(NamesMappingTest, TranslatedNameWinsOverAnUnlistedOne) {
  // Column x0 of the model was sent as x1; an unlisted x0 must not replace it.
  const std::string& file = mapping_file("x0 x1\n");
  UniversalSolution solution;
  solution.values = {{"x0", 1}, {"x1", 2}};
  ASSERT_TRUE(apply_names_mapping(file, solution));
  // x1 is renamed to x0, and its value 2 replaces the 1 of the unlisted x0.
  EXPECT_EQ(solution.values, (SolutionValueMap{{"x0", 2}}));
}

TEST_F(NamesMappingTest, TakesOverIndexedValues) {
  const std::string& file = mapping_file("a x0\nr c0\n");
  UniversalSolution solution;
  auto indexed = std::make_shared<UniversalSolution::IndexedValues>();
  indexed->column_names = {"x0"};
  indexed->row_names = {"c0"};
  indexed->column_values = {1};
  indexed->row_duals = {2};
  indexed->column_reduced_costs = {3};
  solution.indexed_values = indexed;
  // Indexed column and row names are mapped as well, then indexed_values is reset to null.
  ASSERT_TRUE(apply_names_mapping(file, solution));
  EXPECT_EQ(solution.indexed_values, nullptr);
  EXPECT_EQ(solution.values, (SolutionValueMap{{"a", 1}}));
  EXPECT_EQ(solution.dual_values, (SolutionValueMap{{"r", 2}}));
  EXPECT_EQ(solution.reduced_costs, (SolutionValueMap{{"a", 3}}));
}

TEST_F(NamesMappingTest, EmptyPathOrUnreadableFileLeavesTheSolution) {
  UniversalSolution solution;
  solution.values = {{"x0", 1}};
  solution.indexed_values = std::make_shared<UniversalSolution::IndexedValues>();
  // An empty path returns true and a missing file returns false; neither changes values or
  // indexed_values.
  EXPECT_TRUE(apply_names_mapping("", solution));
  EXPECT_FALSE(apply_names_mapping(dir_ + "/missing.map", solution));
  EXPECT_EQ(solution.values, (SolutionValueMap{{"x0", 1}}));
  EXPECT_NE(solution.indexed_values, nullptr);
}

}  // namespace
}  // namespace velquora::cpp_impl
