#include "files/mps/column_blocks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "files/column_kind.h"
#include "files/names/legal_names.h"
#include "tests/files/writer_test_support.h"

namespace velquora::cpp_impl {
namespace {

using namespace writer_test;

// (column, row) -> the row's terms of the column summed in term order, zero
// sums left out: what a full transposition gives.
using Transposed = std::map<std::pair<int, int>, double>;

Transposed transpose(const Model& model) {
  Transposed expected;
  auto add = [&](int row, const std::vector<LinearTerm>& terms) {
    for (const LinearTerm& t : terms)
      if (t.coefficient != 0.0) expected[{t.index, row}] += t.coefficient;
  };
  add(ColumnBlocks::kObjectiveRow, model.objective.linear);
  for (std::size_t r = 0; r < model.constraints.size(); ++r)
    add(static_cast<int>(r), model.constraints[r].expression.linear);
  for (auto it = expected.begin(); it != expected.end();) it = it->second == 0.0 ? expected.erase(it) : std::next(it);
  return expected;
}

// Every column once and in order, each column's rows rising.
Transposed gather(const Model& model, std::size_t max_entries, const LegalNames* names = nullptr) {
  Transposed got;
  std::size_t next_column = 0;
  ColumnBlocks(model, max_entries, names).for_each_column([&](std::size_t c, ConstSpan<ColumnBlocks::Entry> entries) {
    EXPECT_EQ(c, next_column++);
    int last_row = ColumnBlocks::kObjectiveRow - 1;
    for (const ColumnBlocks::Entry& e : entries) {
      EXPECT_LT(last_row, e.row);
      last_row = e.row;
      got[{static_cast<int>(c), e.row}] = e.coefficient;
      if (names != nullptr) {
        EXPECT_EQ(e.name, e.row == ColumnBlocks::kObjectiveRow ? names->objective()
                                                               : names->row(static_cast<std::size_t>(e.row)));
      }
    }
  });
  EXPECT_EQ(next_column, model.variables.size());
  return got;
}

// The row shapes a pass treats apart: in column order, in column order from
// some term on round to the start, and neither.
enum class Shape { sorted, rotated, shuffled };

std::vector<LinearTerm> row_terms(std::mt19937& random, Shape shape, int columns, std::size_t count) {
  std::uniform_int_distribution<int> column(0, columns - 1), small(-2, 2);
  std::vector<LinearTerm> terms(count);
  // Small integers and halves: repeated columns often sum to exactly zero.
  for (LinearTerm& t : terms) t = {column(random), small(random) * 0.5};
  if (shape != Shape::shuffled)
    std::stable_sort(terms.begin(), terms.end(),
                     [](const LinearTerm& a, const LinearTerm& b) { return a.index < b.index; });
  if (shape == Shape::rotated && count > 1)
    std::rotate(terms.begin(), terms.begin() + static_cast<std::ptrdiff_t>(random() % count), terms.end());
  return terms;
}

TEST(ColumnBlocks, MatchesAFullTranspositionForEveryRowShape) {
  struct Case {
    int columns;
    std::size_t longest;
    int rows;
  };
  std::mt19937 random(17);
  // Many short rows: a pass finds more rows due than it stages at once.
  for (const Case& c : {Case{300, 12, 300}, Case{300, 400, 300}, Case{20000, 40, 300}, Case{2000, 3, 3001}}) {
    Model model;
    for (int i = 0; i < c.columns; ++i) add_variable(model, "");
    std::uniform_int_distribution<std::size_t> count(0, c.longest);
    std::uniform_int_distribution<int> shape(0, 2);
    model.objective.linear = row_terms(random, Shape::rotated, c.columns, count(random));
    for (int r = 0; r < c.rows; ++r)
      add_row(model, "", 0, kInf, row_terms(random, static_cast<Shape>(shape(random)), c.columns, count(random)));
    const Transposed expected = transpose(model);
    // One entry a block makes, on 20000 columns, more blocks than a byte
    // can number.
    for (std::size_t max_entries : {std::size_t{1}, std::size_t{7}, std::size_t{100}, std::size_t{0}}) {
      SCOPED_TRACE(testing::Message() << c.columns << " columns, longest " << c.longest << ", " << c.rows
                                      << " rows, max " << max_entries);
      EXPECT_EQ(gather(model, max_entries), expected);
    }
  }
}

// Repeated columns are summed in term order, which floating point can tell
// apart: 1e16 + 1 - 1e16 is 0, 1e16 - 1e16 + 1 is 1. A row whose repeats of
// one column lie on both sides of its wrap must not be taken as in order.
TEST(ColumnBlocks, SumsRepeatedColumnsInTermOrder) {
  const std::vector<std::vector<LinearTerm>> rows = {
      {{1, 1e16}, {1, 1.0}, {1, -1e16}, {2, 1.0}},            // in order
      {{2, 1.0}, {0, 1e16}, {0, 1.0}, {0, -1e16}, {1, 3.0}},  // in order round to the start
      {{1, 1.0}, {2, 1.0}, {0, 4.0}, {1, 1e16}, {1, -1e16}},  // column 1 on both sides of the wrap
      {{2, 2.0}, {1, 1e16}, {0, 1.0}, {1, 1.0}, {1, -1e16}},  // in no order
  };
  Model model;
  for (int i = 0; i < 3; ++i) add_variable(model, "");
  for (const auto& terms : rows) add_row(model, "", 0, kInf, terms);
  const Transposed expected = {{{0, 2}, 4.0}, {{0, 3}, 1.0}, {{1, 1}, 3.0}, {{2, 0}, 1.0},
                               {{2, 1}, 1.0}, {{2, 2}, 1.0}, {{2, 3}, 2.0}};
  for (std::size_t max_entries : {std::size_t{1}, std::size_t{0}}) EXPECT_EQ(gather(model, max_entries), expected);
}

TEST(ColumnBlocks, SumsTermsOfOneColumnAndTransposes) {
  Model model;
  const int x = add_variable(model, "x", 2);
  const int y = add_variable(model, "y", 4);
  const int z = add_variable(model, "z", 3);
  model.objective.linear = {{x, 2}, {y, 1}, {x, 3}, {y, -1}, {z, 0}};
  add_row(model, "r0", 0, kInf, {{y, 1}, {x, 1}, {y, 2}, {x, -1}});
  add_row(model, "r1", 0, kInf, {{x, 4}, {z, 0}});

  std::vector<std::vector<ColumnBlocks::Entry>> columns(model.variables.size());
  ColumnBlocks(model).for_each_column([&](std::size_t c, ConstSpan<ColumnBlocks::Entry> entries) {
    columns[c].assign(entries.begin(), entries.end());
  });
  // The objective's terms, summed: only x keeps one.
  ASSERT_EQ(columns[x].size(), 2u);
  EXPECT_EQ(columns[x][0].row, ColumnBlocks::kObjectiveRow);
  EXPECT_EQ(columns[x][0].coefficient, 5);
  EXPECT_EQ(columns[x][1].row, 1);
  EXPECT_EQ(columns[x][1].coefficient, 4);
  ASSERT_EQ(columns[y].size(), 1u);
  EXPECT_EQ(columns[y][0].row, 0);
  EXPECT_EQ(columns[y][0].coefficient, 3);
  EXPECT_TRUE(columns[z].empty());
  EXPECT_EQ(column_kind(model.variables[x].type), ColumnKind::integer);
  EXPECT_EQ(column_kind(model.variables[y].type), ColumnKind::semiinteger);
  EXPECT_EQ(column_kind(model.variables[z].type), ColumnKind::semicontinuous);
}

TEST(ColumnBlocks, NamesEachEntryByItsRowWhenGivenTheNames) {
  std::mt19937 random(3);
  Model model;
  for (int i = 0; i < 200; ++i) add_variable(model, "bc" + std::to_string(i));
  model.objective.name_id = name_id("bc_cost");
  model.objective.linear = row_terms(random, Shape::sorted, 200, 50);
  // Names that are kept, renamed and defaulted.
  for (int r = 0; r < 100; ++r)
    add_row(model,
            r % 3 == 0   ? ""
            : r % 3 == 1 ? "br" + std::to_string(r)
                         : "1br",
            0, kInf, row_terms(random, static_cast<Shape>(r % 3), 200, 8));
  const LegalNames names(model);
  EXPECT_EQ(gather(model, 5, &names), transpose(model));
}

}  // namespace
}  // namespace velquora::cpp_impl

namespace velquora::cpp_impl {
namespace {

// The sixteen-at-a-time scan for due rows stops where its plain twin stops,
// with the same rows, whatever the density, the start and the room.
TEST(ColumnBlocks, DueRowScanAgreesWithItsPlainTwin) {
  std::mt19937 random(5);
  for (int n = 0; n < 3000; ++n) {
    std::vector<std::uint8_t> next(random() % 200);
    const unsigned spread = 1 + random() % 8;  // few or many rows due
    for (std::uint8_t& block : next) block = static_cast<std::uint8_t>(random() % spread == 0 ? 3 : random() % 6 + 250);
    const std::size_t first = next.empty() ? 0 : random() % next.size();
    const std::size_t capacity = 1 + random() % 60;
    std::vector<std::uint32_t> fast(capacity), plain(capacity);
    const DueScan a = collect_due_bytes(next.data(), next.size(), first, 3, 255, fast.data(), capacity);
    const DueScan b = collect_due_bytes_plain(next.data(), next.size(), first, 3, 255, plain.data(), capacity);
    ASSERT_EQ(a.next, b.next);
    ASSERT_EQ(a.count, b.count);
    for (std::size_t i = 0; i < a.count; ++i) ASSERT_EQ(fast[i], plain[i]);
  }
}

}  // namespace
}  // namespace velquora::cpp_impl
