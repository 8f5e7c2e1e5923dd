// Every model the LP writer writes reads back into the same model.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "files/lp/lp_reader.h"
#include "files/lp/lp_writer.h"
#include "files/mps/mps_reader.h"
#include "files/names/legal_names.h"
#include "files/record_check.h"
#include "tests/support/name_text.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/shared_data.h"
#include "velquora/names_holder.h"

namespace velquora::cpp_impl {
namespace {

namespace fs = std::filesystem;
constexpr double kInf = std::numeric_limits<double>::infinity();

using test::name_of;
int id_of(const std::string& name) { return get_names_holder()->get_or_add_name(name); }

// LP files carry 15 significant digits.
bool same_number(double a, double b) {
  // Exact equality is checked first so that two equal infinities match, since inf minus inf is NaN
  // and fails the tolerance test. Otherwise the gap may be 1e-14 of the larger magnitude: 1/3
  // against 0.333333333333333 differs by about 3.3e-16, within 3.3e-15. Zero only matches zero
  // exactly, because the tolerance scales with the values.
  return a == b || std::fabs(a - b) <= 1e-14 * std::max(std::fabs(a), std::fabs(b));
}

// A model reduced to what an LP file keeps, keyed by names: columns, summed
// costs and quadratic terms, and rows whose pieces (a ranged row is written
// as two rows of one name) are joined again.
struct Canonical {
  // Bounds start unbounded so that the pieces of a ranged row, met one after another under one
  // name, narrow them with max and min rather than overwrite them. An empty indicator means the
  // row has none.
  struct Row {
    std::map<std::string, double> linear;
    std::map<std::pair<std::string, std::string>, double> quadratic;
    double lower = -kInf, upper = kInf;
    std::string indicator;
    int indicator_value = 1;
  };
  int sense = 0;
  double offset = 0;
  // Column name to (type, lower, upper), compared exactly, with no tolerance.
  std::map<std::string, std::tuple<int, double, double>> columns;
  std::map<std::string, double> costs;
  std::map<std::pair<std::string, std::string>, double> quadratic_costs;
  std::map<std::string, Row> rows;
  // General constraint name to its nodes in order: (type, parent, constant for type 0 nodes,
  // column name for type 1 nodes), with 0 and an empty text for every other field.
  std::map<std::string, std::vector<std::tuple<int, int, double, std::string>>> general;
};

// The names the writers give a model's elements, as texts.
struct WrittenNames {
  std::vector<std::string> columns, rows, general_constraints;

  // Names are taken by position, so the entry at index i belongs to variable, row or general
  // constraint i of this same model.
  explicit WrittenNames(const record::Model& model) {
    const LegalNames names(model);
    for (std::size_t i = 0; i < model.variables.size(); ++i) columns.emplace_back(names.column(i));
    for (std::size_t i = 0; i < model.constraints.size(); ++i) rows.emplace_back(names.row(i));
    for (std::size_t i = 0; i < model.general_constraints.size(); ++i)
      general_constraints.emplace_back(names.general_constraint(i));
  }
};

// With written names, elements are named as the writer names them.
Canonical canonical(const record::Model& model, const WrittenNames* legal = nullptr) {
  Canonical out;
  // With written names, columns are renamed by index; otherwise the names held in the name holder
  // are used as they are.
  auto column = [&](int index) {
    return legal ? legal->columns.at(index) : name_of(model.variables.at(index).name_id);
  };
  // The pair is put in text order, so x*y and y*x land on one key and their coefficients add up:
  // (y, x, 2) and (x, y, 1) give 3 under ("x", "y").
  auto pair = [&](const record::QuadTerm& t) {
    std::string first = column(t.index1), second = column(t.index2);
    if (second < first) first.swap(second);
    return std::make_pair(first, second);
  };
  out.sense = model.sense;
  out.offset = model.objective.constant;
  for (std::size_t i = 0; i < model.variables.size(); ++i) {
    const record::Variable& v = model.variables[i];
    // An integer column on [0, 1] is written (and read) as binary.
    const int type = v.type == 2 && v.lower == 0 && v.upper == 1 ? 1 : v.type;
    out.columns[column(static_cast<int>(i))] = {type, v.lower, v.upper};
  }
  for (const record::LinearTerm& t : model.objective.linear) out.costs[column(t.index)] += t.coefficient;
  for (const record::QuadTerm& t : model.objective.quadratic) out.quadratic_costs[pair(t)] += t.coefficient;
  for (std::size_t i = 0; i < model.constraints.size(); ++i) {
    const record::Constraint& c = model.constraints[i];
    // operator[] creates a row with open bounds the first time a name is seen, and returns the
    // same row for a later piece of that name.
    Canonical::Row& row = out.rows[legal ? legal->rows.at(i) : name_of(c.expression.name_id)];
    // Each piece of a ranged row carries the full set of terms, so the terms are replaced, not
    // summed; without clearing, a split row would count every coefficient twice.
    row.linear.clear();
    row.quadratic.clear();
    for (const record::LinearTerm& t : c.expression.linear) row.linear[column(t.index)] += t.coefficient;
    for (const record::QuadTerm& t : c.expression.quadratic) row.quadratic[pair(t)] += t.coefficient;
    // The expression constant is moved to the bounds: rt_range has [-1, 5] and constant 0.5,
    // giving [-1.5, 4.5]. When two pieces share a name, max and min combine their one-sided bounds
    // into a single range.
    row.lower = std::max(row.lower, c.lower - c.expression.constant);
    row.upper = std::min(row.upper, c.upper - c.expression.constant);
    // A negative indicator index means the row has no indicator, so the defaults stay.
    if (c.indicator_variable >= 0) {
      row.indicator = column(c.indicator_variable);
      row.indicator_value = c.indicator_value;
    }
  }
  // Only the node structure, constants and variable names are compared, so two models match when
  // their expression trees are written identically node by node.
  for (std::size_t i = 0; i < model.general_constraints.size(); ++i)
    for (const record::GenExprItem& node : model.general_constraints[i].nodes)
      out.general[legal ? legal->general_constraints.at(i) : model.general_constraints[i].name].emplace_back(
          node.type, node.parent, node.type == 0 ? node.value.constant : 0.0,
          node.type == 1 ? column(node.value.variable) : "");
  return out;
}

// Keys present only in `actual` are caught by the size check alone. The ASSERT inside this helper
// ends the helper, not the calling test.
template <typename Map>
void expect_same_numbers(const Map& expected, const Map& actual, const char* what) {
  EXPECT_EQ(expected.size(), actual.size()) << what;
  for (const auto& [key, value] : expected) {
    const auto found = actual.find(key);
    ASSERT_NE(found, actual.end()) << what;
    EXPECT_TRUE(same_number(value, found->second)) << what << ": " << value << " vs " << found->second;
  }
}

// `written` read back is `original` under the names the writer gave.
void expect_same_model(const record::Model& original, const record::Model& written) {
  // The canonical form indexes with at(), so an index out of range would throw rather than fail
  // cleanly; this check comes first.
  ASSERT_TRUE(record_indexes_valid(original));
  const WrittenNames legal(original);
  // The original is named as the writer names it, while the read model already carries the names
  // it was read with, so the two sides agree only if the writer's naming is kept.
  const Canonical expected = canonical(original, &legal), actual = canonical(written);
  EXPECT_EQ(expected.sense, actual.sense);
  EXPECT_TRUE(same_number(expected.offset, actual.offset));
  EXPECT_EQ(expected.columns, actual.columns);
  expect_same_numbers(expected.costs, actual.costs, "costs");
  expect_same_numbers(expected.quadratic_costs, actual.quadratic_costs, "quadratic costs");
  // Rows are matched by name; differing counts would make the lookups below misleading, so the
  // test stops here.
  ASSERT_EQ(expected.rows.size(), actual.rows.size());
  for (const auto& [name, row] : expected.rows) {
    SCOPED_TRACE(name);
    const auto found = actual.rows.find(name);
    ASSERT_NE(found, actual.rows.end());
    expect_same_numbers(row.linear, found->second.linear, "row terms");
    expect_same_numbers(row.quadratic, found->second.quadratic, "row quadratic terms");
    EXPECT_TRUE(same_number(row.lower, found->second.lower)) << row.lower << " vs " << found->second.lower;
    EXPECT_TRUE(same_number(row.upper, found->second.upper)) << row.upper << " vs " << found->second.upper;
    EXPECT_EQ(row.indicator, found->second.indicator);
    EXPECT_EQ(row.indicator_value, found->second.indicator_value);
  }
  EXPECT_EQ(expected.general, actual.general);
}

class LpRoundTrip : public ::testing::Test {
 protected:
  // Write and read failures are recorded without stopping, so the returned pointer can be null and
  // each caller checks it.
  std::shared_ptr<record::Model> write_and_read(const record::Model& model, const std::string& file = "round_trip.lp") {
    const std::string path = scratch_.file(file);
    EXPECT_EQ(write_lp_file(log_, path, model), 0);
    std::shared_ptr<record::Model> read;
    EXPECT_EQ(read_lp_model_record(log_, path, read), 0) << path;
    return read;
  }
  velquora::test::ScratchFolder scratch_;
  VelquoraLogOptions log_;  // quiet
};

TEST_F(LpRoundTrip, ModelWithEveryFeature) {
  record::Model model;
  model.sense = 1;
  const char* names[] = {"rt_x", "rt_y", "rt_bin", "rt_int", "rt_semi", "rt_semiint", "rt_free", "rt_neg"};
  const int types[] = {0, 0, 1, 2, 3, 4, 0, 0};
  // rt_y has the finite upper bound 1e30, and rt_neg has an upper bound of -2 with no lower bound,
  // so it cannot be written with default bounds.
  const double lowers[] = {0, 1.5, 0, -3, 2, 1, -kInf, -kInf};
  const double uppers[] = {kInf, 1e30, 1, 17, 9.25, 40, kInf, -2};
  for (int i = 0; i < 8; ++i) {
    record::Variable v;
    v.type = types[i];
    v.lower = lowers[i];
    v.upper = uppers[i];
    v.name_id = id_of(names[i]);
    model.variables.push_back(v);
  }
  model.objective.name_id = id_of("rt_profit");
  model.objective.linear = {{0, 3.25}, {1, -1}, {3, 1}, {4, 0.1}};
  model.objective.quadratic = {{0, 0, 1.5}, {0, 1, -2}};
  model.objective.constant = -12.5;
  auto row = [&](const char* name, std::vector<record::LinearTerm> terms, double lower, double upper) {
    record::Constraint c;
    c.expression.name_id = id_of(name);
    c.expression.linear = std::move(terms);
    c.lower = lower;
    c.upper = upper;
    model.constraints.push_back(c);
    // The pointer is valid only until the next push_back, which can move the vector; each caller
    // uses it at once.
    return &model.constraints.back();
  };
  row("rt_le", {{0, 1}, {1, 2}}, -kInf, 4);
  row("rt_ge", {{2, -1}, {3, 1.0 / 3}}, -7.125, kInf);
  row("rt_eq", {{4, 1}, {5, -1}}, 2, 2);
  // A constant inside a ranged row shifts both bounds before the row is split in two.
  row("rt_range", {{0, 1}, {6, 1}}, -1, 5)->expression.constant = 0.5;
  row("rt_free_row", {{7, 1}}, -kInf, kInf);
  row("rt_quad", {{0, 1}}, -kInf, 10)->expression.quadratic = {{0, 1, 3}, {1, 1, -1}};
  // Row rt_indicator is switched by column 2, rt_bin, on value 0; indicator_count is kept by hand
  // to match.
  record::Constraint* indicator = row("rt_indicator", {{0, 1}, {1, 1}}, -kInf, 3);
  indicator->indicator_variable = 2;
  indicator->indicator_value = 0;
  model.indicator_count = 1;
  record::GeneralConstraintItem general;
  general.name = "rt_gc";
  general.variable = 7;
  // The nodes refer to their parents by position in this list, and canonical compares their types,
  // parents, constants and variable names.
  general.nodes = {record::GenExprItem::make_operation(3, -1), record::GenExprItem::make_variable(0, 0),
                   record::GenExprItem::make_operation(9, 0), record::GenExprItem::make_constant(2, 2.5)};
  model.general_constraints.push_back(general);

  const auto read = write_and_read(model);
  ASSERT_NE(read, nullptr);
  expect_same_model(model, *read);
  EXPECT_EQ(read->indicator_count, 1);
  // The objective's own name, rt_profit, is not kept: it reads back as "obj".
  EXPECT_EQ(name_of(read->objective.name_id), "obj");  // the writer's objective name
}

// The netlib models, read from MPS, written as LP and read back.
TEST_F(LpRoundTrip, NetlibModels) {
  VELQUORA_NEEDS_SHARED_DATA();
  VelquoraLogOptions quiet;
  int models = 0;
  // Each model is written to its own file, named after the MPS stem, so a failing case leaves a
  // file that can be told apart.
  for (const auto& entry : fs::directory_iterator(test::shared_data("netlib"))) {
    if (entry.path().extension() != ".mps") continue;
    const auto original = read_mps_file(entry.path().c_str(), quiet);
    if (original == nullptr) continue;  // a file the MPS reader refuses is not this test's subject
    SCOPED_TRACE(entry.path().filename().string());
    const auto read = write_and_read(*original, entry.path().stem().string() + ".lp");
    ASSERT_NE(read, nullptr);
    expect_same_model(*original, *read);
    ++models;
  }
  // A floor on the number of models compared keeps the test from passing on a folder that is
  // missing or nearly empty.
  EXPECT_GE(models, 80);
}

}  // namespace
}  // namespace velquora::cpp_impl
