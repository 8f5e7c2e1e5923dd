/*
 * Checks that LegalNames, which names a whole model at once, gives each column, the objective and
 * each row the same legal and given names that assign_legal_name gives element by element. The
 * models are random ones drawn from a pool of clashing names. Further tests cover texts that
 * differ only after a NUL, the separate name spaces of columns, rows and general constraints, the
 * warning that lists renamed names, and NameBlock, which stores texts and hands each back by
 * index.
 */
#include "files/names/legal_names.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "files/names/name_block.h"
#include "tests/files/writer_test_support.h"

namespace velquora::cpp_impl {
namespace {

using namespace writer_test;

// The names assign_legal_name gives element by element, one full set per
// name space: what the lean table must reproduce.
struct ReferenceNames {
  std::vector<std::pair<std::string, std::string>> columns, rows;  // (name, given)
  std::pair<std::string, std::string> objective;

  explicit ReferenceNames(const Model& model) {
    auto text = [](int id) -> const char* { return get_names_holder()->get_name(id); };
    // Names elements 0 to count-1 in order into one set. An element without stored text gets the
    // prefix followed by its index, so an unnamed column 2 becomes X#2.
    auto name_all = [&](LegalNameSet& set, std::size_t count, auto id_of, const std::string& prefix, auto& out) {
      std::vector<LegalName> entries(count);
      for (std::size_t i = 0; i < count; ++i) {
        const char* stored = text(id_of(i));
        assign_legal_name(entries[i], stored ? std::string_view(stored) : prefix + std::to_string(i), set);
        out.emplace_back(std::string(entries[i].name), std::string(entries[i].given_name));
      }
    };
    // Columns use one set, while the objective and the rows share the other, so a column may keep
    // a text that a row must change.
    LegalNameSet column_set, row_set;
    name_all(
        column_set, model.variables.size(), [&](std::size_t i) { return model.variables[i].name_id; }, "X#", columns);
    LegalName objective_entry;
    const char* objective_text = text(model.objective.name_id);
    // The objective goes into the row set before any row and falls back to obj when its text is
    // missing or empty. A later row named obj therefore becomes obj#1.
    assign_legal_name(objective_entry, objective_text && *objective_text ? objective_text : "obj", row_set);
    objective = {std::string(objective_entry.name), std::string(objective_entry.given_name)};
    name_all(
        row_set, model.constraints.size(), [&](std::size_t i) { return model.constraints[i].expression.name_id; }, "C#",
        rows);
  }
};

void expect_reference_names(const Model& model) {
  const ReferenceNames expected(model);
  LegalNames names(model);
  for (std::size_t i = 0; i < model.variables.size(); ++i) {
    const LegalName entry = names.column_entry(i);
    EXPECT_EQ(entry.name, expected.columns[i].first) << "column " << i;
    EXPECT_EQ(entry.given_name, expected.columns[i].second) << "column " << i;
    EXPECT_EQ(names.column(i), expected.columns[i].first) << "column " << i;
  }
  EXPECT_EQ(names.objective_entry().name, expected.objective.first);
  EXPECT_EQ(names.objective_entry().given_name, expected.objective.second);
  for (std::size_t i = 0; i < model.constraints.size(); ++i) {
    const LegalName entry = names.row_entry(i);
    EXPECT_EQ(entry.name, expected.rows[i].first) << "row " << i;
    EXPECT_EQ(entry.given_name, expected.rows[i].second) << "row " << i;
  }
}

// Names drawn from a small pool, so repeats, legalized forms that meet
// stored names, numbered names met later, reserved words and defaults all
// occur.
Model random_model(std::mt19937& random) {
  static const std::vector<std::string> pool = {"a",   "a#1", "a#2", "a b",   "a_b",  "a_b#1", "x",    "X#3",  "X#7",
                                                "C#2", "C#5", "obj", "obj#1", "End",  "_End",  "free", "ROWS", "_ROWS",
                                                "2x",  "_2x", "",    "lt7 ",  "lt7_", "q:r",   "q_r#1"};
  // The distribution includes both bounds, so pool.size() can be drawn, and then means an element
  // without a name.
  std::uniform_int_distribution<std::size_t> pick(0, pool.size());  // pool.size(): no name
  Model model;
  for (int i = 0; i < 40; ++i) {
    const std::size_t p = pick(random);
    add_variable(model, p == pool.size() ? "" : pool[p]);
    // A pool entry of "" is stored as an empty text with its own id. In the unnamed case,
    // add_variable is given "" and the column gets a default name, as NamesEachSpaceApart shows
    // with X#2.
    if (p < pool.size() && pool[p].empty()) model.variables.back().name_id = name_id("");
  }
  for (int i = 0; i < 40; ++i) {
    const std::size_t p = pick(random);
    // Rows pass "" both for the empty pool entry and for no name, so only columns tell those two
    // cases apart.
    add_row(model, p == pool.size() ? "" : pool[p], 0, kInf);
  }
  const std::size_t p = pick(random);
  // The objective keeps the model's own id unless a pool name is drawn.
  if (p < pool.size()) model.objective.name_id = name_id(pool[p]);
  return model;
}

TEST(LegalNames, GivesTheNamesOfElementByElementNaming) {
  std::mt19937 random(11);
  for (int round = 0; round < 200; ++round) {
    SCOPED_TRACE(round);
    expect_reference_names(random_model(random));
  }
  // Texts stored twice under different ids are still one name.
  Model model = random_model(random);
  for (const char* text : {"a", "x", "a_b", "X#3"}) {
    // add_name stores the text again under a second id. The column and the row both use that id,
    // and the table must still treat it as the same name.
    const int again = get_names_holder()->add_name(std::strlen(text), text);
    add_variable(model, "");
    model.variables.back().name_id = again;
    add_row(model, "", 0, kInf).expression.name_id = again;
  }
  expect_reference_names(model);
  for (int round = 0; round < 50; ++round) expect_reference_names(random_model(random));
}

// Texts that differ only after a NUL byte are written as one text, so they
// must get two names.
TEST(LegalNames, TellsApartTextsThatDifferAfterANul) {
  Model model;
  for (const std::string& text : {std::string("nul\0a", 5), std::string("nul\0b", 5)}) {
    add_variable(model, "");
    // The std::string keeps all five bytes, so the holder gets two different texts.
    model.variables.back().name_id = get_names_holder()->get_or_add_name(text);
  }
  const LegalNames names(model);
  EXPECT_EQ(names.column(0), "nul");
  EXPECT_EQ(names.column(1), "nul#1");
  expect_reference_names(model);
}

TEST(LegalNames, NamesEachSpaceApart) {
  Model model;
  add_variable(model, "a");
  add_variable(model, "obj");
  add_variable(model, "");
  add_row(model, "", 0, kInf);
  add_row(model, "a", 0, kInf);
  add_row(model, "obj", 0, kInf);
  // unnamed has no name and gets GC# with its index. blank's text has a space, which its legal
  // name replaces with an underscore while given_name keeps the original.
  GeneralConstraintItem unnamed, blank;
  unnamed.variable = 0;
  blank.name = "g 1";
  blank.variable = 0;
  model.general_constraints = {unnamed, blank};

  const LegalNames names(model);
  EXPECT_EQ(names.column(0), "a");
  EXPECT_EQ(names.column(1), "obj");
  // The third column has no name, so it gets X# with its own index 2.
  EXPECT_EQ(names.column(2), "X#2");
  EXPECT_EQ(names.objective(), "obj");
  EXPECT_EQ(names.row(0), "C#0");
  EXPECT_EQ(names.row(1), "a");
  // The objective took obj first in the row space, so this row becomes obj#1 even though a column
  // is also named obj.
  EXPECT_EQ(names.row(2), "obj#1");
  EXPECT_EQ(names.row_entry(2).given_name, "obj");
  EXPECT_EQ(names.general_constraint(0), "GC#0");
  EXPECT_EQ(names.general_constraint(1), "g_1");
  EXPECT_EQ(names.general_constraint_entry(1).given_name, "g 1");
}

TEST(RenameReport, ListsThreeAndCountsTheRest) {
  Model five, three, none;
  // Five columns that all need renaming; three numeric column texts plus one row; and a name that
  // needs no change.
  for (const char* n : {"a b", "c d", "e f", "g h", "i j"}) add_variable(five, n);
  for (const char* n : {"1", "2", "3"}) add_variable(three, n);
  add_row(three, "r r", 0, kInf);
  add_variable(none, "fine");
  // As the writers report: the holder released first.
  auto report = [](const Model& model, CapturedLog& log) {
    LegalNames names(model);
    names.release_holder();
    names.report(log.options);
  };

  CapturedLog log5;
  report(five, log5);
  ASSERT_EQ(log5.messages.size(), 1u);
  EXPECT_EQ(log5.messages[0].first, LogMessageType::warning);
  // With more than three renamed, the warning lists the first three and counts the remaining two.
  EXPECT_EQ(log5.messages[0].second,
            "При сохранении LP-файла переименованы переменные: [a b] в [a_b], [c d] в [c_d], "
            "[e f] в [e_f] и ещё 2 переименований\n");

  CapturedLog log3;
  report(three, log3);
  // Variables and constraints are reported in separate messages, and texts starting with a digit
  // gain a leading underscore.
  ASSERT_EQ(log3.messages.size(), 2u);
  EXPECT_EQ(log3.messages[0].second,
            "При сохранении LP-файла переименованы переменные: [1] в [_1], [2] в [_2], [3] в [_3]\n");
  EXPECT_EQ(log3.messages[1].second, "При сохранении LP-файла переименованы ограничения: [r r] в [r_r]\n");

  CapturedLog log0;
  report(none, log0);
  // A model that needs no renames logs nothing.
  EXPECT_TRUE(log0.messages.empty());
}

TEST(NameBlock, GivesEachNameBackInSlotsOrByOffsets) {
  // The spaces cover no names, an empty text, names of 15 and 16 bytes, a Cyrillic text of six
  // UTF-8 bytes, and a name of 5000 bytes.
  const std::vector<std::vector<std::string>> spaces = {
      {},
      {"a", "bb", "fifteen_chars__", ""},
      {"a", "sixteen_chars___", "пар", std::string(5000, 'n')},
  };
  for (const auto& names : spaces) {
    const NameBlock block(names.size(), [&](std::size_t i) { return std::string_view(names[i]); });
    for (std::size_t i = 0; i < names.size(); ++i) EXPECT_EQ(block[i], names[i]) << i;
  }
}

}  // namespace
}  // namespace velquora::cpp_impl
