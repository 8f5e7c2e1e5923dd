/*
 * Tests the LP writer by writing small models, built with the writer_test helpers, to temporary
 * files and checking the text: whole files, single lines, or only the Bounds section cut out by
 * bounds_section. Other tests read the written file back with the LP reader and compare
 * NamedRecord views of both models, so that row order and names decide the match. Further tests
 * cover line breaking on long rows, the return value and log messages for files that cannot be
 * written, and numbers written the same under a decimal-comma locale.
 */
#include "files/lp/lp_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>
#include <tuple>

#include "files/lp/lp_reader.h"
#include "files/mps/mps_reader.h"
#include "tests/files/writer_test_support.h"
#include "tests/support/comma_locale.h"
#include "tests/support/shared_data.h"

namespace velquora::cpp_impl {
namespace {

using namespace writer_test;

// The caller keeps the log so that it can count the messages the writer sent.
std::string write_lp(const Model& model, CapturedLog& log, const std::string& file = "out.lp") {
  const std::string path = temp_path(file);
  EXPECT_EQ(write_lp_file(log.options, path, model), 0);
  return read_text(path);
}

std::string write_lp(const Model& model) {
  CapturedLog log;
  return write_lp(model, log);
}

// The lines between "Bounds" and the next empty line.
std::string bounds_section(const std::string& text) {
  // The slice starts just after the 8 characters of "\nBounds\n" and ends at the earlier of a
  // blank line or "\nEnd\n". Searching from at - 1 makes an empty section yield "": for
  // "Bounds\nEnd\n", "\nEnd\n" is found at at - 1, giving length 0. For "Bounds\nv >= 0\n\n" the
  // result is "v >= 0\n", including its newline.
  const std::size_t at = text.find("\nBounds\n") + 8;
  const std::size_t end = std::min(text.find("\n\n", at - 1), text.find("\nEnd\n", at - 1));
  return text.substr(at, end + 1 - at);
}

TEST(LpWriter, WritesEveryFeature) {
  CapturedLog log;
  // The whole file is compared character by character, so any change in spacing, order or number
  // format breaks this test. The ranged rows "range" and "ind2" appear as two lines of one name
  // each.
  EXPECT_EQ(write_lp(every_feature_model(), log), R"(\ File written by VelQuora LP filereader
Maximize
 obj: 3 x - y + n + [ 6 x * y + x^2 ]/ 2  +5

Subject To
c1 : x + y >= 1
range : x - y <= 4
range : x - y >= 1
eq : n + m = 4
ind :b = 1 -> x + s <= 3
ind2 :b = 0 -> x_y + t <= 6
ind2 :b = 0 -> x_y + t >= 1
q : x + [ x * y + x^2 ] <= 10
fr : f >= -inf
C#7 : y <= 7
cost#1 : k >= 0

Bounds
 -inf <= y <= 4
 2 <= n <= 9
 -inf <= m <= 5
 1 <= s <= 10
 2 <= t <= 8
f Free
 -3 <= x_y
X#10 >= 0

Binaries
b
k

Generals
n
m
t
_ROWS

Semi-continuous
s
t
gencons
 g1 : y = NL : ( EXP , -1 , -1 ) ( VARIABLE , x , 0 ) 
 GC#1 : f = NL : ( PLUS , -1 , -1 ) ( VARIABLE , x , 0 ) ( CONSTANT , 3 , 0 ) 

End
)");
  // This model makes the writer log exactly two messages.
  EXPECT_EQ(log.messages.size(), 2u);
}

TEST(LpWriter, EmptyAndMaximisedModels) {
  // Even an empty model gets the Minimize, objective, Subject To and Bounds headers.
  EXPECT_EQ(write_lp(Model()),
            "\\ File written by VelQuora LP filereader\nMinimize\n obj: \n\nSubject To\n\nBounds\nEnd\n");
  Model odd_sense;
  // A sense of 7 is written as Maximize, not rejected.
  odd_sense.sense = 7;
  EXPECT_NE(write_lp(odd_sense).find("\nMaximize\n"), std::string::npos);
}

TEST(LpWriter, ExpressionsAndNumbers) {
  Model model;
  const int x = add_variable(model, "x");
  const int y = add_variable(model, "y");
  // x appears twice: -1 + 1/3 prints at 15 digits as -0.666666666666667. Objective squares are
  // doubled inside "[ ]/ 2", so 3 x*y becomes 6 and -0.5 y^2 becomes "- y^2".
  model.objective.linear = {{x, -1}, {y, 0.1}, {x, 1.0 / 3}};
  model.objective.quadratic = {{x, y, 3}, {y, y, -0.5}};
  model.objective.constant = -2.5;
  // A row with no bounds is kept and written as ">= -inf".
  add_row(model, "both", -kInf, kInf, {{x, -2}});
  // The range [2, 5] with constant 1 becomes two lines of one name, y <= 4 and y >= 1.
  add_row(model, "two", 2, 5, {{y, 1}}).expression.constant = 1;
  // Row squares are not halved: 3 x*y stays 3 and has no "/ 2".
  add_row(model, "sq", -kInf, 1).expression.quadratic = {{x, y, 3}, {x, x, 1}};
  const std::string text = write_lp(model);
  EXPECT_NE(text.find(" obj: - 0.666666666666667 x + 0.1 y + [ 6 x * y - y^2 ]/ 2  -2.5\n"), std::string::npos) << text;
  EXPECT_NE(text.find("both : - 2 x >= -inf\n"), std::string::npos) << text;
  EXPECT_NE(text.find("two : y <= 4\ntwo : y >= 1\n"), std::string::npos) << text;
  EXPECT_NE(text.find("sq : [ 3 x * y + x^2 ] <= 1\n"), std::string::npos) << text;
}

TEST(LpWriter, BoundLinesByType) {
  struct Case {
    int type;
    double lower, upper;
    std::string lines;
  };
  // Lines with a leading space and lines without one are told apart here, as the writer produces
  // both. Integer columns on [0, 1] or [0, inf] need no bound line; [0, 5] does.
  const Case cases[] = {
      {0, 0, kInf, "v >= 0\n"},  // named nowhere else
      {0, -3, kInf, " -3 <= v\n"},
      {0, -kInf, 4, " -inf <= v <= 4\n"},
      {0, -kInf, kInf, "v Free\n"},
      {0, 0, 5, "v <= 5\n"},
      {1, 0, 1, ""},
      {2, 0, 1, ""},
      {2, 0, 5, "v <= 5\n"},
      {2, 0, kInf, ""},
      {3, 0, kInf, ""},
  };
  for (const Case& c : cases) {
    Model model;
    add_variable(model, "v", c.type, c.lower, c.upper);
    EXPECT_EQ(bounds_section(write_lp(model)), c.lines) << c.type << " " << c.lower << " " << c.upper;
  }
  // Once v is used in the objective, its default bounds are written with no line at all.
  Model used;
  add_variable(used, "v");
  used.objective.linear = {{0, 1}};
  EXPECT_EQ(bounds_section(write_lp(used)), "");
}

TEST(LpWriter, NameSectionsByType) {
  Model model;
  add_variable(model, "i", 2, 0, 5);
  add_variable(model, "s", 3, 0, 5);
  add_variable(model, "si", 4, 0, 5);
  add_variable(model, "ib", 2, 0, 1);
  const std::string text = write_lp(model);
  // ib, an integer on [0, 1], goes under Binaries; si, of type 4, is listed under both Generals
  // and Semi-continuous.
  EXPECT_NE(text.find("\nBinaries\nib\n\nGenerals\ni\nsi\n\nSemi-continuous\ns\nsi\nEnd\n"), std::string::npos) << text;
  Model continuous;
  add_variable(continuous, "c");
  EXPECT_EQ(write_lp(continuous).find("Binaries"), std::string::npos);
}

TEST(LpWriter, BreaksLinesOnlyBetweenPieces) {
  Model model;
  std::vector<LinearTerm> terms;
  // 300 terms of 1.5 make the objective and the row far longer than one line.
  for (int i = 0; i < 300; ++i) terms.push_back({add_variable(model, "x" + std::to_string(i)), 1.5});
  const std::string long_name(5000, 'w');
  terms.push_back({add_variable(model, long_name, 2, 0, 5), 1});
  add_row(model, "r", 0, kInf, terms);
  model.objective.linear = terms;
  const std::string text = write_lp(model);
  std::istringstream lines(text);
  std::string line;
  int empty_lines = 0;
  while (std::getline(lines, line)) {
    if (line.find(long_name) == std::string::npos) {
      // Every line not holding the long name stays within 559 characters.
      EXPECT_LE(line.size(), 559u);
    }
    if (line.empty()) ++empty_lines;
  }
  // A piece longer than a line stands alone, whole, after a break.
  EXPECT_NE(text.find("\n" + long_name + "\n"), std::string::npos);
  // The section breaks before "Subject To", "Bounds" and "Generals", and the
  // breaks before the bound and the Generals line of the long name.
  EXPECT_EQ(empty_lines, 5);
}

TEST(LpWriter, ReportsFilesItCannotProduce) {
  Model model;
  add_variable(model, "x");
  CapturedLog log;
  // Both the file that cannot be opened and the write to /dev/full, which fails on every write,
  // return -1 and log one message each: first for opening, then for writing.
  EXPECT_EQ(write_lp_file(log.options, "/nonexistent-dir/out.lp", model), -1);
  EXPECT_EQ(write_lp_file(log.options, "/dev/full", model), -1);
  ASSERT_EQ(log.messages.size(), 2u);
  EXPECT_NE(log.messages[0].second.find("Невозможно открыть файл /nonexistent-dir/out.lp\n"), std::string::npos);
  EXPECT_NE(log.messages[1].second.find("Невозможно записать файл [/dev/full]"), std::string::npos);
}

// Columns and rows of a record by name, for records whose order differs.
struct NamedRecord {
  std::map<std::string, std::tuple<int, double, double>> columns;
  std::map<std::string, double> objective;
  // A multimap, since a ranged row reads back as two rows under one name. The tuple is (lower,
  // upper, indicator value or -1 when there is none, 0, terms).
  std::multimap<std::string, std::tuple<double, double, int, int, std::map<std::string, double>>> rows;

  explicit NamedRecord(const Model& model) {
    auto name = [](int id) { return std::string(get_names_holder()->get_name(id)); };
    auto column = [&](int index) { return name(model.variables[index].name_id); };
    // An integer column with bounds [0, 1] is written as a binary one.
    for (const Variable& v : model.variables)
      columns[name(v.name_id)] = {v.type == 2 && v.lower == 0 && v.upper == 1 ? 1 : v.type, v.lower, v.upper};
    for (const LinearTerm& t : model.objective.linear) objective[column(t.index)] += t.coefficient;
    for (const Constraint& c : model.constraints) {
      std::map<std::string, double> terms;
      for (const LinearTerm& t : c.expression.linear) terms[column(t.index)] += t.coefficient;
      // Bounds are shifted by the expression constant, as the writer does, so the original and the
      // read model compare equal.
      rows.emplace(name(c.expression.name_id),
                   std::make_tuple(c.lower - c.expression.constant, c.upper - c.expression.constant,
                                   c.indicator_variable < 0 ? -1 : int(c.indicator_value), 0, terms));
    }
  }
};

TEST(LpWriter, ReadsBackIntoTheSameModel) {
  VELQUORA_NEEDS_SHARED_DATA();
  for (const char* file :
       {"netlib/afiro.mps", "netlib/e226.mps", "netlib/boeing1.mps", "miplib3/p0033.mps", "miplib3/bell5.mps"}) {
    CapturedLog log;
    const auto original = read_mps_file(test::shared_data(file).c_str(), log.options);
    ASSERT_TRUE(original) << file;
    const std::string path = temp_path("round.lp");
    ASSERT_EQ(write_lp_file(log.options, path, *original), 0) << file;
    std::shared_ptr<Model> read;
    ASSERT_EQ(read_lp_model_record(log.options, path, read), 0) << file;
    const NamedRecord a(*original), b(*read);
    EXPECT_EQ(a.columns, b.columns) << file;
    EXPECT_EQ(a.objective, b.objective) << file;
    EXPECT_EQ(original->objective.constant, read->objective.constant) << file;
    EXPECT_EQ(original->sense, read->sense) << file;
    // Ranged rows come back as two rows; compare the one-sided ones.
    std::size_t ranged = 0;
    // Ranged rows have finite, unequal bounds, and each one reads back as one extra row.
    for (const Constraint& c : original->constraints)
      if (c.lower != c.upper && std::isfinite(c.lower) && std::isfinite(c.upper)) ++ranged;
    EXPECT_EQ(read->constraints.size(), original->constraints.size() + ranged) << file;
    // Rows are compared only without ranged rows, since split rows would not match their originals
    // one to one.
    if (ranged == 0) {
      EXPECT_EQ(a.rows, b.rows) << file;
    }
  }
}

TEST(LpWriter, EveryFeatureReadsBack) {
  CapturedLog log;
  const Model original = every_feature_model();
  const std::string first = write_lp(original, log, "features.lp");
  std::shared_ptr<Model> read;
  ASSERT_EQ(read_lp_model_record(log.options, temp_path("features.lp"), read), 0);
  ASSERT_EQ(read->variables.size(), original.variables.size());
  // The rows "range" and "ind2" each come back as two rows.
  EXPECT_EQ(read->constraints.size(), original.constraints.size() + 2);
  EXPECT_EQ(read->general_constraints.size(), 2u);
  EXPECT_EQ(read->indicator_count, 3);  // the ranged indicator row is two rows
  const NamedRecord b(*read);
  EXPECT_EQ(std::get<0>(b.columns.at("t")), 4);  // semi-integer
  EXPECT_EQ(std::get<0>(b.columns.at("s")), 3);
  // X#10 reads back as a continuous column on [0, inf].
  EXPECT_EQ(b.columns.at("X#10"), std::make_tuple(0, 0.0, kInf));
  EXPECT_EQ(b.columns.at("m"), std::make_tuple(2, -kInf, 5.0));
  // The objective coefficient of x and the constant 5 match "3 x" and "+5" in the text written for
  // this model.
  EXPECT_EQ(b.objective.at("x"), 3);
  EXPECT_EQ(read->objective.constant, 5);
}

TEST(LpWriter, NumbersIgnoreTheProcessLocale) {
  Model model;
  add_variable(model, "x", 0, 0.5, 2.25);
  const std::string expected = write_lp(model);
  std::string text;
  {
    // The comma locale holds only for this block; text written under it must match text written
    // before it, byte for byte.
    test::CommaNumericLocale comma;
    if (!comma.active()) GTEST_SKIP() << "no locale with a decimal comma can be built here";
    text = write_lp(model);
  }
  EXPECT_EQ(text, expected);
  EXPECT_NE(text.find(" 0.5 <= x <= 2.25\n"), std::string::npos);
}

}  // namespace
}  // namespace velquora::cpp_impl
