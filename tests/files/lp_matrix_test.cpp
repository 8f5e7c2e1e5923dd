// The matrix form: rows split and indicator rows relaxed, costs summed, the
// Hessian of the quadratic objective, the curvature test, generated row
// names, and writing the form as LP text that reads back.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "files/lp/lp_reader.h"
#include "files/lp/matrix_form/lp_matrix.h"
#include "tests/support/name_text.h"
#include "writer_test_support.h"

namespace velquora::cpp_impl {
namespace {

using writer_test::add_row;
using writer_test::add_variable;
using writer_test::CapturedLog;
using writer_test::kInf;
using writer_test::name_id;
using writer_test::read_text;
using writer_test::temp_path;

using test::name_of;

// The entries of one column as (row, value) pairs.
std::vector<std::pair<int, double>> column_entries(const LpMatrixForm& form, int column) {
  // Walks the compressed columns: matrix_starts holds one more entry than there are columns, and
  // column c owns the entries from matrix_starts[c] up to but not including matrix_starts[c + 1],
  // so the helper fits only a form stored by columns.
  std::vector<std::pair<int, double>> out;
  for (int e = form.matrix_starts[column]; e < form.matrix_starts[column + 1]; ++e) {
    out.emplace_back(form.matrix_indexes[e], form.matrix_values[e]);
  }
  return out;
}

using Entries = std::vector<std::pair<int, double>>;

// A two-sided row such as r, 2 <= x <= 5, becomes a PART1 row keeping only the upper side and a
// PART2 row keeping only the lower side, in that order. One-sided rows and the plain equality eq
// stay whole, the indicator equality is split too, and both unnamed rows get generated names.
TEST(LpMatrixTest, SplitsTwoSidedAndEqualityIndicatorRows) {
  record::Model model;
  const int x = add_variable(model, "x");
  const int b = add_variable(model, "b", 1, 0, 1);
  add_row(model, "plain", 1, kInf, {{x, 1}});
  add_row(model, "r", 2, 5, {{x, 1}});
  add_row(model, "", 4, 4, {{x, 1}}).indicator_variable = b;  // position 3
  add_row(model, "", -1, 1, {{x, 2}});                        // position 4
  add_row(model, "eq", 3, 3, {{x, 1}});

  record::Model split;
  split_constraints(model, split);
  std::vector<std::string> names;
  for (const record::Constraint& c : split.constraints) names.push_back(name_of(c.expression.name_id));
  EXPECT_EQ(names, (std::vector<std::string>{"plain", "r_PART1", "r_PART2", "INDICATOR_CONSTR_3_PART1",
                                             "INDICATOR_CONSTR_3_PART2", "C#3_PART1", "C#3_PART2", "eq"}));
  EXPECT_EQ(split.constraints[1].upper, 5);
  EXPECT_EQ(split.constraints[1].lower, -kInf);
  EXPECT_EQ(split.constraints[2].lower, 2);
  EXPECT_EQ(split.constraints[2].upper, kInf);
  // The first half of the split indicator row still carries b as its indicator variable.
  EXPECT_EQ(split.constraints[3].indicator_variable, b);
  // Splitting adds rows only; the column list keeps its size.
  EXPECT_EQ(split.variables.size(), model.variables.size());

  LpMatrixForm form;
  // fill_from_model applies the same split itself, so five rows become eight and row 2 of the form
  // is r_PART2 with lower bound 2; a null log pointer is accepted.
  ASSERT_TRUE(form.fill_from_model(model, nullptr));
  EXPECT_EQ(form.num_rows, 8);
  EXPECT_EQ(form.row_lower[2], 2);
  EXPECT_EQ(form.row_upper[1], 5);
}

// Each case relaxes the row with a coefficient of 1e12 on b, so that the row binds only when b
// takes its active value. For "<= active on 1" the row becomes x + y + 1e12 b <= 4 + 1e12: b = 1
// gives x + y <= 4, while b = 0 leaves the bound at 4 + 1e12. For >= the sign flips: x + y - 1e12
// b >= 2 - 1e12. When the row is active on 0, the coefficient changes sign and the bound is left
// as it is.
TEST(LpMatrixTest, IndicatorRowsGetALargeCoefficient) {
  struct Case {
    const char* what;
    double lower, upper;
    int active_value;
    bool b_in_row;
    double expected_lower, expected_upper;
    Entries b_entries;
  };
  const Case cases[] = {
      {"<= active on 1", -kInf, 4, 1, false, -kInf, 4 + 1e12, {{0, 1e12}}},
      {"<= active on 0", -kInf, 4, 0, false, -kInf, 4, {{0, -1e12}}},
      {">= active on 1", 2, kInf, 1, false, 2 - 1e12, kInf, {{0, -1e12}}},
      {">= active on 0", 2, kInf, 0, false, 2, kInf, {{0, 1e12}}},
      {"b in the row", -kInf, 4, 1, true, -kInf, 4 + 1e12, {{0, 3 + 1e12}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    record::Model model;
    const int x = add_variable(model, "x");
    const int y = add_variable(model, "y");
    const int b = add_variable(model, "b", 1, 0, 1);
    std::vector<record::LinearTerm> terms{{x, 1}, {y, 1}};
    // With b already in the row at 3, the big coefficient is added to it, giving one entry 3 +
    // 1e12 rather than two.
    if (c.b_in_row) terms.push_back({b, 3});
    record::Constraint& row = add_row(model, "ind", c.lower, c.upper, terms);
    row.indicator_variable = b;
    row.indicator_value = static_cast<std::uint8_t>(c.active_value);
    LpMatrixForm form;
    ASSERT_TRUE(form.fill_from_model(model, nullptr));
    EXPECT_EQ(form.row_lower[0], c.expected_lower);
    EXPECT_EQ(form.row_upper[0], c.expected_upper);
    EXPECT_EQ(column_entries(form, b), c.b_entries);
    // Other columns of the row keep their plain coefficients.
    EXPECT_EQ(column_entries(form, x), (Entries{{0, 1}}));
  }
}

// Traced here: sense 1 comes out as form.sense -1, the two x costs 2 and 3 sum to 5, z gets cost
// 0, and r0's upper bound 10 loses the terms constant 3 to give 7.
TEST(LpMatrixTest, FillsColumnsCostsMatrixAndHessian) {
  record::Model model;
  model.name = "m";
  model.sense = 1;
  const int x = add_variable(model, "x", 2, 0, 1);
  const int y = add_variable(model, "y", 3, 1, 5);
  const int z = add_variable(model, "z", 4, 0, 9);
  model.objective.linear = {{x, 2}, {x, 3}, {y, 1}};
  model.objective.quadratic = {{x, y, 4}, {z, z, -1.5}};
  model.objective.constant = 7;
  add_row(model, "r0", -kInf, 10, {{x, 1}, {z, 0}, {y, 2}}).expression.constant = 3;
  add_row(model, "r1", 1, kInf, {{y, -1}, {y, 4}});

  LpMatrixForm form;
  ASSERT_TRUE(form.fill_from_model(model, nullptr));
  EXPECT_EQ(form.model_name, "m");
  EXPECT_EQ(form.sense, -1);
  EXPECT_EQ(form.offset, 7);
  EXPECT_EQ(form.column_costs, (std::vector<double>{5, 1, 0}));  // duplicates summed
  EXPECT_EQ(form.integrality, (std::vector<std::uint8_t>{1, 2, 3}));
  EXPECT_EQ(form.row_upper[0], 7);  // the terms constant moves to the bounds
  EXPECT_EQ(form.matrix_format, 1);
  // Starts {0, 1, 4, 4}: x owns entry 0, y owns entries 1 to 3, and z has an empty range.
  EXPECT_EQ(form.matrix_starts, (std::vector<std::int32_t>{0, 1, 4, 4}));
  EXPECT_EQ(column_entries(form, y), (Entries{{0, 2}, {1, -1}, {1, 4}}));  // zero dropped, duplicates kept
  // x'Qx/2 with Q_xy = Q_yx = 4 and Q_zz = -3.
  EXPECT_EQ(form.hessian_dim, 3);
  // The Hessian is held by columns too, with one entry each: column x holds row y, column y holds
  // row x, and column z holds z. The diagonal -1.5 is doubled to -3, while the off-diagonal 4 is
  // mirrored, not halved.
  EXPECT_EQ(form.hessian_starts, (std::vector<std::int32_t>{0, 1, 2, 3}));
  EXPECT_EQ(form.hessian_indexes, (std::vector<std::int32_t>{1, 0, 2}));
  EXPECT_EQ(form.hessian_values, (std::vector<double>{4, 4, -3}));
  EXPECT_TRUE(form.is_nonlinear);

  // A record that names a column it does not have is refused untouched.
  model.constraints[0].expression.linear.push_back({9, 1});
  // Index 9 lies past the three columns, so the call returns false.
  EXPECT_FALSE(form.fill_from_model(model, nullptr));
  EXPECT_EQ(form.model_name, "m");
}

// Minimization (sense 0) needs a convex objective and maximization a concave one. A quadratic row
// passes only when it is convex with just an upper side, or when it has no finite side at all. The
// xy coefficient is summed over both orders before the test, so 2 and 2 give the same 4 as the
// indefinite pair: the matrix [[1, 2], [2, 1]], which has eigenvalue -1.
TEST(LpMatrixTest, QuadraticSignTest) {
  struct Case {
    const char* what;
    int sense;
    std::vector<record::QuadTerm> objective;
    double row_lower, row_upper;
    std::vector<record::QuadTerm> row;
    bool passes;
  };
  const Case cases[] = {
      {"convex min", 0, {{0, 0, 1}, {1, 1, 1}, {0, 1, 1}}, 0, 0, {}, true},
      {"concave min", 0, {{0, 0, -1}}, 0, 0, {}, false},
      {"concave max", 1, {{0, 0, -1}}, 0, 0, {}, true},
      {"indefinite pair", 0, {{0, 0, 1}, {1, 1, 1}, {0, 1, 4}}, 0, 0, {}, false},
      {"pair split over both orders", 0, {{0, 0, 1}, {1, 1, 1}, {0, 1, 2}, {1, 0, 2}}, 0, 0, {}, false},
      {"row <= convex", 0, {}, -kInf, 4, {{0, 0, 1}}, true},
      {"row >= convex", 0, {}, 1, kInf, {{0, 0, 1}}, false},
      {"row two-sided", 0, {}, 1, 4, {{0, 0, 1}}, false},
      {"row free", 0, {}, -kInf, kInf, {{0, 0, -1}}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    record::Model model;
    add_variable(model, "x");
    add_variable(model, "y");
    model.sense = c.sense;
    model.objective.quadratic = c.objective;
    if (!c.row.empty()) add_row(model, "q", c.row_lower, c.row_upper, {}).expression.quadratic = c.row;
    EXPECT_EQ(passes_quadratic_sign_test(model), c.passes);
  }
}

// An unnamed row, here at position 1, is named VELQUORA_R1 and nothing is logged.
TEST(LpMatrixTest, GeneratedRowNames) {
  record::Model model;
  const int x = add_variable(model, "x");
  add_row(model, "a", -kInf, 1, {{x, 1}});
  add_row(model, "", -kInf, 1, {{x, 1}}).expression.name_id = name_id("");
  LpMatrixForm form;
  CapturedLog log;
  ASSERT_TRUE(form.fill_from_model(model, &log.options));
  EXPECT_EQ(name_of(form.row_name_ids[1]), "VELQUORA_R1");
  EXPECT_TRUE(log.messages.empty());

  // When an existing row name already starts with the VELQUORA_R prefix, the form keeps no row
  // names at all. It logs an info message naming that row, then a warning.
  add_row(model, "VELQUORA_Rx", -kInf, 1, {{x, 1}});
  ASSERT_TRUE(form.fill_from_model(model, &log.options));
  EXPECT_TRUE(form.row_name_ids.empty());
  ASSERT_EQ(log.messages.size(), 2u);
  EXPECT_EQ(log.messages[0].first, LogMessageType::info);
  EXPECT_NE(log.messages[0].second.find("VELQUORA_Rx"), std::string::npos);
  EXPECT_EQ(log.messages[1].first, LogMessageType::warning);
}

// Round trip: the reader gives sense -1 for Maximize, the writer lists binaries in their own
// section, and a second read of the written text must give the same arrays.
TEST(LpMatrixTest, WritesTextThatReadsBackAsTheSameModel) {
  const std::string source = temp_path("source.lp");
  {
    std::FILE* f = std::fopen(source.c_str(), "w");
    std::fputs(
        "Maximize\n obj: 2 x + 3 y - z + [ 2 x ^ 2 + 4 x * y ]/2 + 5\n"
        "Subject To\n c1: x + y + z <= 10\n c2: x - y >= -2\n c3: x + z = 4\n"
        "Bounds\n y <= 8\n -1 <= z <= 6\n w free\n"
        "Generals\n y\nBinaries\n b\nSemi-continuous\n s\nEnd\n",
        f);
    std::fclose(f);
  }
  CapturedLog log;
  LpMatrixForm form;
  ASSERT_EQ(read_lp_matrix_file(log.options, source, form), lp_read_success);
  EXPECT_EQ(form.sense, -1);
  const std::string written = temp_path("written.lp");
  ASSERT_EQ(write_lp_matrix_file(log.options, written, form), 0) << log.all();
  const std::string text = read_text(written);
  EXPECT_NE(text.find("\nBinaries\n b\n"), std::string::npos) << text;

  LpMatrixForm again;
  ASSERT_EQ(read_lp_matrix_file(log.options, written, again), lp_read_success) << text;
  EXPECT_EQ(again.sense, form.sense);
  EXPECT_EQ(again.offset, form.offset);
  EXPECT_EQ(again.num_rows, form.num_rows);
  EXPECT_EQ(again.num_columns, form.num_columns);
  EXPECT_EQ(again.hessian_values, form.hessian_values);
  EXPECT_EQ(again.hessian_indexes, form.hessian_indexes);
  EXPECT_EQ(again.integrality, form.integrality);
  EXPECT_EQ(again.row_lower, form.row_lower);
  EXPECT_EQ(again.row_upper, form.row_upper);
  EXPECT_EQ(again.column_lower, form.column_lower);
  EXPECT_EQ(again.column_upper, form.column_upper);
  EXPECT_EQ(again.column_costs, form.column_costs);
  EXPECT_EQ(again.matrix_values, form.matrix_values);

  // A missing file has its own result code, separate from format errors.
  EXPECT_EQ(read_lp_matrix_file(log.options, temp_path("missing.lp"), again), lp_read_file_missing);
  std::remove(source.c_str());
  std::remove(written.c_str());
}

// A form built by hand with no names: the writer falls back to x1 and x2 for the columns and con1
// for the row, counting from 1, and reads the row-wise storage of matrix_format 2.
TEST(LpMatrixTest, WriterFallbackNamesSectionsAndRefusals) {
  LpMatrixForm form;
  form.num_columns = 2;
  form.num_rows = 1;
  form.column_costs = {1, 0};
  form.column_lower = {0, 0};
  form.column_upper = {5, 9};
  form.row_lower = {-kInf};
  form.row_upper = {3};
  form.integrality = {3, 0};  // semi-integer
  // Stored by rows: x1 + 2 x2 <= 3.
  form.matrix_format = 2;
  form.matrix_starts = {0, 2};
  form.matrix_indexes = {0, 1};
  form.matrix_values = {1, 2};
  CapturedLog log;
  const std::string path = temp_path("rows.lp");
  ASSERT_EQ(write_lp_matrix_file(log.options, path, form), 0);
  const std::string text = read_text(path);
  EXPECT_NE(text.find(" con1: x1 + 2 x2 <= 3\n"), std::string::npos) << text;
  // A semi-integer column (integrality 3) is listed under both Generals and Semi-continuous, and
  // an empty Binaries heading is still written.
  EXPECT_NE(text.find("\nBinaries\n\nGenerals\n x1\n\nSemi-continuous\n x1\n"), std::string::npos) << text;

  std::shared_ptr<record::Model> back;
  ASSERT_EQ(read_lp_model_record(log.options, path, back), lp_read_success);
  // Reading the file back joins the two listings into type 4.
  EXPECT_EQ(back->variables[0].type, 4);  // still semi-integer

  // A matrix index past num_columns makes the writer return -1. So does a path that cannot be
  // opened, and the log then names that path.
  form.matrix_indexes = {0, 2};  // no third column
  EXPECT_EQ(write_lp_matrix_file(log.options, path, form), -1);
  form.matrix_indexes = {0, 1};
  EXPECT_EQ(write_lp_matrix_file(log.options, "/no/such/dir/x.lp", form), -1);
  EXPECT_NE(log.all().find("/no/such/dir/x.lp"), std::string::npos);
  std::remove(path.c_str());
}

}  // namespace
}  // namespace velquora::cpp_impl
