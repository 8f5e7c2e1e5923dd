// Bounds no point satisfies reach a file only where the format gives them
// back as they are; otherwise the write fails, names the row or column and
// writes nothing.

#include "files/carried_bounds.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <limits>
#include <memory>
#include <string>

#include "files/lp/lp_reader.h"
#include "files/lp/lp_writer.h"
#include "files/mps/mps_reader.h"
#include "files/mps/mps_writer.h"
#include "tests/files/writer_test_support.h"
#include "velquora/base.h"

namespace velquora::cpp_impl {
namespace {

using namespace writer_test;

// Tells whether the bounds under test are set on the row or on the column y.
enum Element { kRow, kColumn };

struct Case {
  Element element;
  // Unused for rows, where every case has 0.
  int type;  // of the column
  double lower, upper;
  // Whether the MPS writer or the LP writer is expected to refuse these bounds.
  bool mps_refused, lp_refused;
};

const Case kCases[] = {
    // Crossed rows: an MPS range is read as its size.
    {kRow, 0, 1, 0.5, true, false},
    {kRow, 0, 5, -5, true, false},
    // Rows with an infinite bound of the wrong sign.
    {kRow, 0, -5, -kInf, true, false},
    {kRow, 0, kInf, 5, true, false},
    {kRow, 0, kInf, -kInf, true, false},
    {kRow, 0, kInf, kInf, false, false},
    {kRow, 0, -kInf, -kInf, false, false},
    // Columns: an upper bound of -inf has no bound line of its own.
    {kColumn, 0, -kInf, -kInf, false, true},
    {kColumn, 0, -5, -kInf, true, true},
    {kColumn, 2, 0, -kInf, true, true},
    {kColumn, 0, kInf, -kInf, true, true},
    {kColumn, 3, -5, -kInf, false, true},  // SC gives the upper bound
    {kColumn, 0, 5, 1, false, false},
    {kColumn, 2, 5, 1, false, false},
    {kColumn, 0, kInf, 5, false, false},
    {kColumn, 0, kInf, kInf, false, false},
};

// Builds the trace label; std::to_string prints six decimals, so the first case reads "row type 0
// [1.000000, 0.500000]".
std::string bounds_text(const Case& c) {
  return std::string(c.element == kRow ? "row" : "column") + " type " + std::to_string(c.type) + " [" +
         std::to_string(c.lower) + ", " + std::to_string(c.upper) + "]";
}

// x lies in [0, 10]. A column case gives y the case's bounds under a row r of x + y in [0, 1], and
// a row case gives r the case's bounds over x alone.
Model model_of(const Case& c) {
  Model model;
  const int x = add_variable(model, "x", 0, 0, 10);
  if (c.element == kColumn) {
    const int y = add_variable(model, "y", c.type, c.lower, c.upper);
    add_row(model, "r", 0, 1, {{x, 1}, {y, 1}});
  } else {
    add_row(model, "r", c.lower, c.upper, {{x, 1}});
  }
  return model;
}

// The bounds the read-back record gives the case's element: a row written
// as one line per side comes back as two rows, which together hold as it.
std::pair<double, double> read_bounds(const Model& read, Element element) {
  // The case's column is y, at index 1.
  if (element == kColumn) return {read.variables[1].lower, read.variables[1].upper};
  if (read.constraints.size() == 1) return {read.constraints[0].lower, read.constraints[0].upper};
  EXPECT_EQ(read.constraints.size(), 2u);
  EXPECT_EQ(read.constraints[0].lower, -kInf);
  EXPECT_EQ(read.constraints[1].upper, kInf);
  // The first row holds the upper side (its lower bound is -inf) and the second holds the lower
  // side, so together they give back the original pair.
  return {read.constraints[1].lower, read.constraints[0].upper};
}

TEST(CarriedBounds, WritersRefuseBoundsTheirFormatWouldChange) {
  for (const Case& c : kCases) {
    for (const bool mps : {true, false}) {
      SCOPED_TRACE(bounds_text(c) + (mps ? " MPS" : " LP"));
      const Model model = model_of(c);
      const std::string path = temp_path(mps ? "bounds.mps" : "bounds.lp");
      // Deletes any earlier file so that the access check can prove a refused write created
      // nothing.
      std::remove(path.c_str());
      CapturedLog log;
      const bool written =
          mps ? write_mps_file(model, path.c_str(), log.options) : write_lp_file(log.options, path, model) == 0;
      std::shared_ptr<Model> read;
      if (mps ? c.mps_refused : c.lp_refused) {
        EXPECT_FALSE(written);
        EXPECT_NE(access(path.c_str(), F_OK), 0) << "nothing is written";
        // A refusal logs two messages: an error that names the element, followed by the failure
        // that names the path.
        ASSERT_EQ(log.messages.size(), 2u);
        EXPECT_EQ(log.messages[0].first, LogMessageType::error);
        EXPECT_NE(log.messages[0].second.find(c.element == kRow ? "Ограничение r " : "Переменная y "),
                  std::string::npos)
            << log.messages[0].second;
        EXPECT_NE(log.messages[1].second.find("Невозможно записать файл [" + path + "]"), std::string::npos);
        continue;
      }
      ASSERT_TRUE(written) << log.all();
      if (mps)
        read = read_mps_file(path.c_str(), log.options);
      else
        ASSERT_EQ(read_lp_model_record(log.options, path, read), lp_read_success);
      ASSERT_TRUE(read);
      // The bounds that are carried must read back exactly as written, infinities included.
      EXPECT_EQ(read_bounds(*read, c.element), std::make_pair(c.lower, c.upper));
    }
  }
}

// A NaN written as "nan" would read back as a name (LP) or fail to read
// (MPS): both writers refuse it, name where it is and write nothing.
TEST(CarriedBounds, WritersRefuseNaN) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct NanCase {
    const char* where;
    // Puts the NaN into one place of a model whose row r holds x + y.
    void (*place)(Model& model, double nan);
    const char* named;
  };
  const NanCase cases[] = {
      {"row bound", [](Model& m, double v) { m.constraints[0].upper = v; }, "Ограничение r "},
      {"row coefficient", [](Model& m, double v) { m.constraints[0].expression.linear[1].coefficient = v; },
       "Ограничение r "},
      {"row quadratic",
       [](Model& m, double v) {
         m.constraints[0].expression.quadratic.push_back({0, 1, v});
       },
       "Ограничение r "},
      {"column bound", [](Model& m, double v) { m.variables[1].lower = v; }, "Переменная y "},
      {"objective coefficient",
       [](Model& m, double v) {
         // The objective term is on y, so the error names the variable y.
         m.objective.linear.push_back({1, v});
       },
       "Переменная y "},
      {"objective constant", [](Model& m, double v) { m.objective.constant = v; }, "Целевая функция"},
      {"general constant",
       [](Model& m, double v) {
         GeneralConstraintItem item;
         item.name = "g";
         item.variable = 0;
         // A plus operation over x and a constant, with the NaN placed in that constant.
         item.nodes = {GenExprItem::make_operation(velquora::plus, -1), GenExprItem::make_variable(0, 1),
                       GenExprItem::make_constant(0, v)};
         m.general_constraints.push_back(item);
       },
       "Ограничение g "},
  };
  for (const NanCase& c : cases) {
    for (const bool mps : {true, false}) {
      SCOPED_TRACE(std::string(c.where) + (mps ? " MPS" : " LP"));
      Model model;
      const int x = add_variable(model, "x");
      const int y = add_variable(model, "y");
      add_row(model, "r", 0, 1, {{x, 1}, {y, 1}});
      c.place(model, nan);
      const std::string path = temp_path(mps ? "nan.mps" : "nan.lp");
      std::remove(path.c_str());
      CapturedLog log;
      const bool written =
          mps ? write_mps_file(model, path.c_str(), log.options) : write_lp_file(log.options, path, model) == 0;
      // Every placement is refused by both writers.
      EXPECT_FALSE(written);
      EXPECT_NE(access(path.c_str(), F_OK), 0) << "nothing is written";
      ASSERT_EQ(log.messages.size(), 2u) << log.all();
      EXPECT_EQ(log.messages[0].first, LogMessageType::error);
      EXPECT_NE(log.messages[0].second.find(c.named), std::string::npos) << log.messages[0].second;
      // The error names both the element and the NaN.
      EXPECT_NE(log.messages[0].second.find("NaN"), std::string::npos) << log.messages[0].second;
    }
  }
}

TEST(CarriedBounds, NamesUnnamedElementsAsTheWritersDo) {
  Model model;
  add_variable(model, "x");
  // The second column has lower bound 3 and upper bound -inf, and the row has lower bound 2 and
  // upper bound 1; neither of them has a name.
  add_variable(model, "", 0, 3, -kInf);
  add_row(model, "", 2, 1);
  CapturedLog log;
  // Rows are always refused here and columns always accepted, so this call can report only the
  // row.
  const CarriedBounds refuse_rows{[](double, double) { return false; }, [](const Variable&) { return true; }};
  EXPECT_FALSE(bounds_carried(model, refuse_rows, log.options));
  const CarriedBounds refuse_columns{[](double, double) { return true; },
                                     [](const Variable& v) { return v.upper != -kInf; }};
  EXPECT_FALSE(bounds_carried(model, refuse_columns, log.options));
  // One message per call: the single refused element in each case.
  ASSERT_EQ(log.messages.size(), 2u);
  // Unnamed elements get names by prefix and index (C#0 for the row, X#1 for the column), and the
  // message shows their bounds as [2, 1] and [3, -inf].
  EXPECT_NE(log.messages[0].second.find("Ограничение C#0 имеет несовместные границы [2, 1]\n"), std::string::npos);
  EXPECT_NE(log.messages[1].second.find("Переменная X#1 имеет несовместные границы [3, -inf]\n"), std::string::npos);
}

}  // namespace
}  // namespace velquora::cpp_impl
