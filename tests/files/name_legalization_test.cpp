#include "files/names/name_legalization.h"

#include <gtest/gtest.h>

#include "tests/files/writer_test_support.h"

namespace velquora::cpp_impl {
namespace {

using namespace writer_test;

TEST(AssignLegalName, ChangesOnlyWhatAReaderWouldMisread) {
  struct Case {
    std::string candidate;
    std::string name;
    std::string given;
  };
  const Case cases[] = {
      {"x", "x", ""},
      {"e5", "e5", ""},
      {"rows", "rows", ""},  // MPS keywords count only in upper case
      {"пар", "пар", ""},
      {"x y", "x_y", "x y"},
      {"a:b+c[1];", "a_b_c_1__", "a:b+c[1];"},
      {"tab\tline\nend", "tab_line_end", "tab\tline\nend"},
      {"ctl\x01", "ctl_", "ctl\x01"},
      {"2x", "_2x", "2x"},
      {".5a", "_.5a", ".5a"},
      {"nanny", "_nanny", "nanny"},
      {"Infinite", "_Infinite", "Infinite"},
      {"End", "_End", "End"},
      {"inf", "_inf", "inf"},
      {"S.T.", "_S.T.", "S.T."},
      {"ROWS", "_ROWS", "ROWS"},
      {"MAX", "_MAX", "MAX"},
      {"RHS", "_RHS", "RHS"},
      {"'MARKER'", "_'MARKER'", "'MARKER'"},
      {"-5", "_5", "-5"},
      {"", "name", ""},
  };
  for (const Case& c : cases) {
    LegalNameSet names;
    LegalName entry;
    assign_legal_name(entry, c.candidate, names);
    EXPECT_EQ(entry.name, c.name) << c.candidate;
    EXPECT_EQ(entry.given_name, c.given) << c.candidate;
  }
}

TEST(AssignLegalName, NumbersRepeatedNamesPerBase) {
  const std::vector<std::pair<std::string, std::string>> sequence = {
      {"x y", "x_y"},     {"x_y", "x_y#1"}, {"x_y", "x_y#2"},  {"x_y#1", "x_y#1#1"},
      {"a#1", "a#1"},     {"a", "a"},       {"a", "a#2"},      {"a", "a#3"},
  };
  std::vector<LegalName> entries(sequence.size());  // sized first: the set keeps views
  LegalNameSet names;
  for (std::size_t i = 0; i < sequence.size(); ++i) {
    assign_legal_name(entries[i], sequence[i].first, names);
    EXPECT_EQ(entries[i].name, sequence[i].second) << i;
  }
  EXPECT_EQ(entries[2].given_name, "x_y");
  EXPECT_EQ(entries[3].given_name, "x_y#1");
  EXPECT_EQ(entries[5].given_name, "");
}

TEST(ModelWriteTable, NamesEachSpaceApart) {
  Model model;
  add_variable(model, "a");
  add_variable(model, "obj");
  add_variable(model, "");
  add_row(model, "", 0, kInf);
  add_row(model, "a", 0, kInf);
  add_row(model, "obj", 0, kInf);
  GeneralConstraintItem unnamed, blank;
  unnamed.variable = 0;
  blank.name = "g 1";
  blank.variable = 0;
  model.general_constraints = {unnamed, blank};

  ModelWriteTable table;
  ASSERT_TRUE(build_model_write_table(table, model));
  EXPECT_EQ(table.columns[0].name, "a");
  EXPECT_EQ(table.columns[1].name, "obj");
  EXPECT_EQ(table.columns[2].name, "X#2");
  EXPECT_EQ(table.objective.name, "obj");
  EXPECT_EQ(table.rows[0].name, "C#0");
  EXPECT_EQ(table.rows[1].name, "a");
  EXPECT_EQ(table.rows[2].name, "obj#1");
  EXPECT_EQ(table.rows[2].given_name, "obj");
  EXPECT_EQ(table.general_constraints[0].name, "GC#0");
  EXPECT_EQ(table.general_constraints[1].name, "g_1");
  EXPECT_EQ(table.general_constraints[1].given_name, "g 1");
}

TEST(ModelWriteTable, RowFormFollowsBoundsAndConstant) {
  struct Case {
    double lower, upper, constant;
    char type;
    double rhs, range;
  };
  const Case cases[] = {
      {-kInf, kInf, 0, 'N', -kInf, 0}, {3, kInf, 1, 'G', 2, 0},  {1, 5, 0, 'L', 5, 4},
      {kInf, 5, 0, 'L', 5, 0},         {-kInf, 7, 2, 'L', 5, 0}, {4, 4, 1, 'E', 3, 0},
  };
  for (const Case& c : cases) {
    Model model;
    add_row(model, "r", c.lower, c.upper).expression.constant = c.constant;
    ModelWriteTable table;
    ASSERT_TRUE(build_model_write_table(table, model));
    EXPECT_EQ(table.rows[0].type, c.type) << c.lower << " " << c.upper;
    EXPECT_EQ(table.rows[0].rhs, c.rhs) << c.lower << " " << c.upper;
    EXPECT_EQ(table.rows[0].range, c.range) << c.lower << " " << c.upper;
  }
}

TEST(ModelWriteTable, SumsTermsOfOneColumnAndTransposes) {
  Model model;
  const int x = add_variable(model, "x", 2);
  const int y = add_variable(model, "y", 4);
  const int z = add_variable(model, "z", 3);
  model.objective.linear = {{x, 2}, {y, 1}, {x, 3}, {y, -1}, {z, 0}};
  add_row(model, "r0", 0, kInf, {{y, 1}, {x, 1}, {y, 2}, {x, -1}});
  add_row(model, "r1", 0, kInf, {{x, 4}, {z, 0}});

  ModelWriteTable table;
  ASSERT_TRUE(build_model_write_table(table, model, ModelWriteTable::Layout::by_column));
  ASSERT_EQ(table.objective_terms.size(), 1u);
  EXPECT_EQ(table.columns[x].objective_coefficient, 5);
  EXPECT_EQ(table.columns[y].objective_coefficient, 0);
  auto y_entries = table.entries_of_column(y);
  ASSERT_EQ(y_entries.size(), 1u);
  EXPECT_EQ(y_entries.begin()->row, 0);
  EXPECT_EQ(y_entries.begin()->coefficient, 3);
  auto x_entries = table.entries_of_column(x);
  ASSERT_EQ(x_entries.size(), 1u);
  EXPECT_EQ(x_entries.begin()->row, 1);
  EXPECT_EQ(x_entries.begin()->coefficient, 4);
  EXPECT_TRUE(table.entries_of_column(z).empty());
  EXPECT_EQ(table.columns[x].kind, 1);
  EXPECT_EQ(table.columns[y].kind, 3);
  EXPECT_EQ(table.columns[z].kind, 2);
  EXPECT_FALSE(table.columns[z].referenced);
}

TEST(ModelWriteTable, RefusesReferencesToMissingColumns) {
  std::vector<Model> models(5);
  for (Model& m : models) add_variable(m, "x");
  models[0].objective.linear = {{1, 1}};
  models[1].objective.quadratic = {{0, -1, 1}};
  add_row(models[2], "r", 0, kInf).indicator_variable = 3;
  GeneralConstraintItem item;
  item.variable = 0;
  item.nodes = {GenExprItem::make_variable(-1, 7)};
  models[3].general_constraints = {item};
  item.nodes = {GenExprItem::make_operation(19, -1)};
  models[4].general_constraints = {item};
  for (std::size_t i = 0; i < models.size(); ++i) {
    ModelWriteTable table;
    EXPECT_FALSE(build_model_write_table(table, models[i])) << i;
    EXPECT_TRUE(table.columns.empty());
  }
}

TEST(RenameReport, ListsThreeAndCountsTheRest) {
  Model five, three, none;
  for (const char* n : {"a b", "c d", "e f", "g h", "i j"}) add_variable(five, n);
  for (const char* n : {"1", "2", "3"}) add_variable(three, n);
  add_row(three, "r r", 0, kInf);
  add_variable(none, "fine");

  ModelWriteTable table;
  ASSERT_TRUE(build_model_write_table(table, five));
  CapturedLog log5;
  report_renamed_names(table, log5.options);
  ASSERT_EQ(log5.messages.size(), 1u);
  EXPECT_EQ(log5.messages[0].first, LogMessageType::warning);
  EXPECT_EQ(log5.messages[0].second,
            "При сохранении LP-файла переименованы переменные: [a b] в [a_b], [c d] в [c_d], "
            "[e f] в [e_f] и ещё 2 переименований\n");

  ASSERT_TRUE(build_model_write_table(table, three));
  CapturedLog log3;
  report_renamed_names(table, log3.options);
  ASSERT_EQ(log3.messages.size(), 2u);
  EXPECT_EQ(log3.messages[0].second,
            "При сохранении LP-файла переименованы переменные: [1] в [_1], [2] в [_2], [3] в [_3]\n");
  EXPECT_EQ(log3.messages[1].second, "При сохранении LP-файла переименованы ограничения: [r r] в [r_r]\n");

  ASSERT_TRUE(build_model_write_table(table, none));
  CapturedLog log0;
  report_renamed_names(table, log0.options);
  EXPECT_TRUE(log0.messages.empty());
}

}  // namespace
}  // namespace velquora::cpp_impl
