/*
 * Tests of the solution file writer and reader. write_solution_file lays out a version header,
 * optional objective, bound and gap lines, then dual, reduced-cost and counted column sections;
 * read_solution_text and read_solution_file parse such text back into the name-to-value maps of a
 * UniversalSolution. Most tests write into the fixture's scratch folder and then compare the exact
 * text or read it back. Round trips are compared bit for bit, so -0.0, subnormals and infinities
 * must come back unchanged. When indexed values are set, they take the place of the solution's own
 * maps, both in the map accessors and on write.
 */
#include "files/solution_file.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "tests/support/file_text.h"
#include "tests/support/scratch_folder.h"

namespace velquora::cpp_impl {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

// Each test gets the scratch folder that test::ScratchTest provides; path places a file name
// inside it.
class SolutionFileTest : public test::ScratchTest {
 protected:
  std::string path(const std::string& name) { return scratch.file(name); }
};

// Copies the double's representation into an integer, so a comparison tells -0.0 from 0.0, which
// == treats as equal.
std::uint64_t bits(double value) {
  std::uint64_t result;
  std::memcpy(&result, &value, sizeof result);
  return result;
}

// Equal sizes plus each written name found exactly once with identical bits means the read map
// holds no extra names and no altered value.
void expect_same_bits(const SolutionValueMap& back, const SolutionValueMap& written) {
  ASSERT_EQ(back.size(), written.size());
  for (const auto& [name, value] : written) {
    ASSERT_EQ(back.count(name), 1u) << name;
    EXPECT_EQ(bits(back.at(name)), bits(value)) << name;
  }
}

// With every flag set, the sections come in this order: header, objective, bound, gap, duals,
// reduced costs, columns. The gap is |10 - 9| / 10 = 10 %. Values are printed with 17 significant
// digits, so 0.1 becomes 0.10000000000000001.
TEST_F(SolutionFileTest, WritesEverySectionInFileOrder) {
  UniversalSolution solution;
  solution.write_zeroes = true;
  solution.has_objective_value = true;
  solution.objective_value = 10;
  solution.has_dual_bound = true;
  solution.dual_bound = 9;
  solution.has_dual_values = true;
  solution.dual_values = {{"row one", -0.5}};
  solution.has_reduced_costs = true;
  solution.reduced_costs = {{"x", 0.1}};
  solution.values = {{"x", 1.0 / 3.0}};
  const std::string file = path("all.sol");
  ASSERT_TRUE(write_solution_file(solution, file));
  EXPECT_EQ(test::read_text(file),
            "# Velquora Solution File Version 1.1\n\n"
            "# Objective Value  10\n"
            "# Dual Bound       9\n"
            "# Gap  10.000000 %\n\n"
            "\n# Dual Solution\nrow one -0.5\n"
            "\n# Reduced Costs\nx 0.10000000000000001\n"
            "# Columns  1\nx 0.33333333333333331\n");
}

// The gap line appears only when both figures are present. The expected text gives (-4, -5) as |1|
// / |-4| = 25 %, and objective 0 with bound 5 as 100 %, not a division by zero. A blank line
// closes the head whenever any of these lines is written.
TEST_F(SolutionFileTest, WritesHeadLinesAsTheFiguresAllow) {
  struct Case {
    bool has_objective;
    double objective;
    bool has_bound;
    double bound;
    const char* head;  // what stands between the header and the columns line
  };
  const Case cases[] = {
      {true, 0, true, 0, "# Objective Value  0\n# Dual Bound       0\n# Gap  0.000000 %\n\n"},
      {true, 0, true, 5, "# Objective Value  0\n# Dual Bound       5\n# Gap  100.000000 %\n\n"},
      {true, -4, true, -5, "# Objective Value  -4\n# Dual Bound       -5\n# Gap  25.000000 %\n\n"},
      {false, 0, true, 9, "# Dual Bound       9\n\n"},
      {true, 2.5, false, 0, "# Objective Value  2.5\n\n"},
      {false, 0, false, 0, ""},
  };
  for (const Case& c : cases) {
    UniversalSolution solution;
    solution.has_objective_value = c.has_objective;
    solution.objective_value = c.objective;
    solution.has_dual_bound = c.has_bound;
    solution.dual_bound = c.bound;
    const std::string file = path("head.sol");
    ASSERT_TRUE(write_solution_file(solution, file));
    EXPECT_EQ(test::read_text(file),
              std::string("# Velquora Solution File Version 1.1\n\n") + c.head + "# Columns  0\n")
        << c.head;
  }
}

// 0.0 and -0.0 both count as zeros and are left out. The dual heading still appears for its
// non-empty map, and the columns count still says 1. NaN is no zero, so it is written as "nan
// nan".
TEST_F(SolutionFileTest, LeavesOutZerosUnlessAskedButCountsThem) {
  UniversalSolution solution;
  solution.values = {{"zero", 0.0}};
  solution.dual_values = {{"negative zero", -0.0}};
  const std::string file = path("zeros.sol");
  ASSERT_TRUE(write_solution_file(solution, file));
  EXPECT_EQ(test::read_text(file), "# Velquora Solution File Version 1.1\n\n\n# Dual Solution\n# Columns  1\n");

  solution.values = {{"nan", std::nan("")}};
  ASSERT_TRUE(write_solution_file(solution, file));
  EXPECT_NE(test::read_text(file).find("# Columns  1\nnan nan\n"), std::string::npos);

  solution.write_zeroes = true;
  solution.values = {{"zero", 0.0}};
  ASSERT_TRUE(write_solution_file(solution, file));
  // With write_zeroes set, the negative zero keeps its sign in the text.
  EXPECT_NE(test::read_text(file).find("negative zero -0\n# Columns  1\nzero 0\n"), std::string::npos);
}

// The names hold blanks, a tab and an inner '#', and the dual values run in reverse order, so
// every value, sign and special value is checked under a different name.
TEST_F(SolutionFileTest, RoundTripKeepsNamesAndEveryBit) {
  const std::vector<double> numbers = {0.0,   -0.0,     0.1,  -1.0 / 3.0, 1e-310,
                                       1e308, -2.5e-17, kInf, -kInf,      123456789.123456789};
  UniversalSolution written;
  written.write_zeroes = true;
  written.has_reduced_costs = true;  // an empty section still comes back as present
  for (std::size_t i = 0; i < numbers.size(); ++i) {
    written.values.emplace("col " + std::to_string(i) + " with\tblanks", numbers[i]);
    written.dual_values.emplace("r" + std::to_string(i), numbers[numbers.size() - 1 - i]);
  }
  written.values.emplace("x#3", 7.0);
  const std::string file = path("round.sol");
  ASSERT_TRUE(write_solution_file(written, file));

  // Both read paths, from a file and from text, must give the same result.
  UniversalSolution from_file;
  ASSERT_TRUE(read_solution_file(from_file, file.c_str()));
  UniversalSolution from_text;
  read_solution_text(from_text, test::read_text(file));
  for (const UniversalSolution* read : {&from_file, &from_text}) {
    EXPECT_TRUE(read->has_dual_values);
    EXPECT_TRUE(read->has_reduced_costs);
    EXPECT_TRUE(read->reduced_costs.empty());
    expect_same_bits(read->values, written.values);
    expect_same_bits(read->dual_values, written.dual_values);
  }

  // Sections that were not written do not come back as present.
  UniversalSolution values_only;
  values_only.values = {{"a", 1}};
  ASSERT_TRUE(write_solution_file(values_only, file));
  // from_file is reused here, so this also checks that reading clears the section flags set by the
  // earlier read.
  ASSERT_TRUE(read_solution_file(from_file, file.c_str()));
  EXPECT_FALSE(from_file.has_dual_values);
  EXPECT_FALSE(from_file.has_reduced_costs);
  EXPECT_EQ(from_file.values, (SolutionValueMap{{"a", 1}}));
}

// The name is everything before the last blank or tab, and a line without a value such as "z" is
// skipped. A repeated name keeps its first value. An unparsable value reads as 0 and is not
// skipped. Section lines switch the target map, and "# Columns  n" switches back to the values.
TEST(SolutionTextTest, ReadsDataAndSectionLines) {
  struct Case {
    const char* text;
    SolutionValueMap values;
    SolutionValueMap duals;
    SolutionValueMap reduced_costs;
  };
  const Case cases[] = {
      {"x 1.5\nx 2\n", {{"x", 1.5}}, {}, {}},
      {"my var 3\n  y   7\nz\n", {{"my var", 3}, {"y", 7}}, {}, {}},
      {"# Columns  1\nlast 4", {{"last", 4}}, {}, {}},
      {"a 1\r\nb 2\r\n", {{"a", 1}, {"b", 2}}, {}, {}},
      // Line ends cleaned of blanks, tabs and CR; a tab separates too.
      {"a 1 \t\r\nb\t2\nc d\t3\r", {{"a", 1}, {"b", 2}, {"c d", 3}}, {}, {}},
      {"bad abc\npartly 1.5x\nsigned +2\n", {{"bad", 0}, {"partly", 0}, {"signed", 2}}, {}, {}},
      {"up inf\ndown -inf\n", {{"up", kInf}, {"down", -kInf}}, {}, {}},
      {" 5\n", {{"", 5}}, {}, {}},
      {"before 1\n# Dual Solution\nr 2\n# Reduced Costs\nc 3\n# Columns  1\nc 4\n",
       {{"before", 1}, {"c", 4}},
       {{"r", 2}},
       {{"c", 3}}},
      // Without its blank the columns line does not switch the section.
      {"# Dual Solution\nr 1\n# Columns\nv 2\n", {}, {{"r", 1}, {"v", 2}}, {}},
      {"# Velquora Solution File Version 1.1\n\n# Objective Value  10\n# Gap  1.000000 %\n\nx 1\n", {{"x", 1}}, {}, {}},
  };
  for (const Case& c : cases) {
    UniversalSolution solution;
    read_solution_text(solution, c.text);
    EXPECT_EQ(solution.values, c.values) << c.text;
    EXPECT_EQ(solution.dual_values, c.duals) << c.text;
    EXPECT_EQ(solution.reduced_costs, c.reduced_costs) << c.text;
  }
}

// A reread clears the three maps, both section flags and indexed_values, but keeps write_zeroes
// and the objective figures.
TEST(SolutionTextTest, RereadingStartsFromEmptyMapsAndKeepsTheFigures) {
  UniversalSolution solution;
  read_solution_text(solution, "# Dual Solution\nr 1\n# Reduced Costs\nc 1\n");
  ASSERT_TRUE(solution.has_dual_values && solution.has_reduced_costs);
  solution.write_zeroes = true;
  solution.has_objective_value = true;
  solution.objective_value = 3;
  solution.indexed_values = std::make_shared<UniversalSolution::IndexedValues>();

  read_solution_text(solution, "x 2");
  EXPECT_EQ(solution.values, (SolutionValueMap{{"x", 2}}));
  EXPECT_TRUE(solution.dual_values.empty());
  EXPECT_TRUE(solution.reduced_costs.empty());
  EXPECT_FALSE(solution.has_dual_values);
  EXPECT_FALSE(solution.has_reduced_costs);
  EXPECT_EQ(solution.indexed_values, nullptr);
  EXPECT_TRUE(solution.write_zeroes);
  EXPECT_TRUE(solution.has_objective_value);
  EXPECT_EQ(solution.objective_value, 3);
}

// Names and values are paired by position: "unused" has no dual and gets no entry, and the reduced
// costs 5 and 6 go to "a" and "b". The solution's own "ignored" entry is not used.
TEST_F(SolutionFileTest, IndexedValuesReplaceTheOwnMaps) {
  UniversalSolution solution;
  solution.write_zeroes = true;
  solution.values = {{"ignored", 9}};
  auto indexed = std::make_shared<UniversalSolution::IndexedValues>();
  indexed->column_names = {"a", "b", "a"};
  indexed->row_names = {"r", "unused"};
  indexed->column_values = {1, 2, 3};  // the repeated name keeps its first value
  indexed->row_duals = {4};
  indexed->column_reduced_costs = {5, 6};
  solution.indexed_values = indexed;

  EXPECT_EQ(solution.value_map(), (SolutionValueMap{{"a", 1}, {"b", 2}}));
  EXPECT_EQ(solution.dual_map(), (SolutionValueMap{{"r", 4}}));
  EXPECT_EQ(solution.reduced_cost_map(), (SolutionValueMap{{"a", 5}, {"b", 6}}));

  const std::string file = path("indexed.sol");
  // Writing uses the indexed maps, so reading the file back gives exactly the maps built above.
  ASSERT_TRUE(write_solution_file(solution, file));
  UniversalSolution back;
  read_solution_text(back, test::read_text(file));
  EXPECT_EQ(back.values, solution.value_map());
  EXPECT_EQ(back.dual_values, solution.dual_map());
  EXPECT_EQ(back.reduced_costs, solution.reduced_cost_map());
}

TEST_F(SolutionFileTest, ReadsLargeFilesAcrossBlocksAndOddLastLines) {
  // Well over one 256 KiB block, with the last line ending in CR only.
  std::string text = "# Columns  40000\n";
  for (int i = 0; i < 40000; ++i) text += "variable_" + std::to_string(i) + " " + std::to_string(i) + "\n";
  // A final line ending in CR alone must still be read, which makes 40000 variables plus this one.
  text += "tail 1\r";
  const std::string file = path("large.sol");
  test::write_text(file, text);
  UniversalSolution solution;
  ASSERT_TRUE(read_solution_file(solution, file.c_str()));
  ASSERT_EQ(solution.values.size(), 40001u);
  EXPECT_EQ(solution.values.at("variable_39999"), 39999);
  EXPECT_EQ(solution.values.at("tail"), 1);
}

// A failed read, whether from a missing file or a null path, returns false and leaves the existing
// values unchanged.
TEST_F(SolutionFileTest, MissingFileLeavesTheSolutionAlone) {
  UniversalSolution solution;
  solution.values = {{"kept", 1}};
  EXPECT_FALSE(read_solution_file(solution, path("missing.sol").c_str()));
  EXPECT_FALSE(read_solution_file(solution, nullptr));
  EXPECT_EQ(solution.values, (SolutionValueMap{{"kept", 1}}));
}

TEST_F(SolutionFileTest, ReportsFailedWrites) {
  UniversalSolution solution;
  solution.values = {{"x", 1}};
  // A path inside a missing folder and an empty path both fail at open.
  EXPECT_FALSE(write_solution_file(solution, path("no/such/dir.sol")));
  EXPECT_FALSE(write_solution_file(solution, ""));
  // A full disk shows only when the buffered bytes are flushed.
  if (access("/dev/full", W_OK) == 0) {
    EXPECT_FALSE(write_solution_file(solution, "/dev/full"));
  }
}

// A newline inside a name, or a leading '#', would read back as another line. The whole write is
// refused, and the earlier file is left untouched even though the other name is valid.
TEST_F(SolutionFileTest, RefusesNamesThatWouldReadBackAsOtherLines) {
  const std::string file = path("forged.sol");
  test::write_text(file, "before");
  for (const char* name : {"a 1\nb", "# Dual Solution", "#x"}) {
    UniversalSolution solution;
    solution.values = {{"fine", 1}, {name, 2}};
    EXPECT_FALSE(write_solution_file(solution, file)) << name;
    EXPECT_EQ(test::read_text(file), "before") << name;
  }
  UniversalSolution solution;
  // A '#' that does not begin the name cannot start a section line, so this name is accepted.
  solution.dual_values = {{"x#0", 1}};
  EXPECT_TRUE(write_solution_file(solution, file));
}

}  // namespace
}  // namespace velquora::cpp_impl
