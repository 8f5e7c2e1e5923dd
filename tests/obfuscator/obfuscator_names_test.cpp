// The names the obfuscator gives: "objective", x<j> and c<j> by position,
// whatever the input called them, with everything else of the model kept:
// the file written reads back into the same model under the new names.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/obfuscator/model_files.h"
#include "tests/obfuscator/program_run.h"
#include "tests/support/model_canonical.h"
#include "tests/support/name_text.h"
#include "velquora/names_holder.h"

namespace {

namespace fs = std::filesystem;
using obfuscator_run::Folder;
using obfuscator_run::read_model;
using obfuscator_run::read_text;
using obfuscator_run::write_text;
using velquora::record::Model;
using velquora::test::name_of;

constexpr double kInf = HUGE_VAL;
// The LP writer keeps 15 significant digits; the MPS writer all of them.
constexpr double kLpPrecision = 1e-14;

void write_model(const Model& model, const fs::path& path) {
  ASSERT_TRUE(obfuscator_run::write_model(model, path)) << path;
}

int name_id(const std::string& text) { return velquora::get_names_holder()->get_or_add_name(text); }

int add_variable(Model& model, const std::string& name, int type, double lower, double upper) {
  velquora::record::Variable variable;
  variable.type = type;
  variable.lower = lower;
  variable.upper = upper;
  variable.name_id = name_id(name);
  model.variables.push_back(variable);
  return static_cast<int>(model.variables.size()) - 1;
}

velquora::record::Constraint& add_row(Model& model, const std::string& name, double lower, double upper,
                                      std::vector<velquora::record::LinearTerm> terms) {
  velquora::record::Constraint row;
  row.lower = lower;
  row.upper = upper;
  row.expression.linear = std::move(terms);
  row.expression.name_id = name_id(name);
  model.constraints.push_back(row);
  return model.constraints.back();
}

// Every kind of column, a quadratic objective with a constant, ranged and
// indicator rows, an SOS set and a general constraint; the names include
// the ones the obfuscator hands out, on other elements.
Model rich_model() {
  Model model;
  const int x = add_variable(model, "x2", 0, 0, kInf);
  const int y = add_variable(model, "c0", 0, -kInf, 4);
  const int b = add_variable(model, "pick", 1, 0, 1);
  const int n = add_variable(model, "x0", 2, 2, 9);
  const int s = add_variable(model, "semi", 3, 1, 10);
  const int t = add_variable(model, "semi_int", 4, 2, 8);
  const int f = add_variable(model, "objective", 0, -kInf, kInf);
  model.sense = 1;
  model.objective.name_id = name_id("profit");
  model.objective.linear = {{x, 2.5}, {y, -1}, {n, 1.0 / 3}, {t, 7}};
  model.objective.quadratic = {{x, y, 3}, {x, x, -0.5}};
  model.objective.constant = 5.25;
  add_row(model, "x1", 1, kInf, {{x, 1}, {y, 1}});
  add_row(model, "range", -2, 5, {{x, 1}, {y, -1e-7}, {s, 12345.678901234}});
  add_row(model, "eq", 4, 4, {{n, 1}, {f, 1}});
  add_row(model, "ind", -kInf, 3, {{x, 1}, {s, 1}}).indicator_variable = b;
  velquora::record::SosRecord set;
  set.name_id = name_id("set1");
  set.entries = {{x, 1}, {y, 2}};
  model.sos.push_back(set);
  velquora::record::GeneralConstraintItem general;
  general.name = "gexp";
  general.variable = f;
  general.nodes = {velquora::record::GenExprItem::make_operation(9, -1),
                   velquora::record::GenExprItem::make_variable(0, x)};
  model.general_constraints.push_back(general);
  return model;
}

TEST(ObfuscatorNames, EveryFormatReadsBackAsTheSameModelUnderNewNames) {
  Folder folder;
  const Model model = rich_model();
  for (const std::string source : {"plan.lp", "plan.mps"}) {
    write_model(model, folder / source);
    const auto original = read_model(folder / source);
    ASSERT_TRUE(original) << source;
    for (const std::string target : {"out.lp", "out.mps"}) {
      const auto result = obfuscator_run::run(folder.path(), {source, "--target", target});
      ASSERT_EQ(result.status, 0) << source << " -> " << target << "\n" << result.output;
      const auto obfuscated = read_model(folder / target);
      ASSERT_TRUE(obfuscated) << source << " -> " << target;
      const double precision = target == "out.lp" ? kLpPrecision : 0.0;
      EXPECT_EQ(model_canonical::differences_from_renamed(*original, *obfuscated, precision), "")
          << source << " -> " << target;
      // The LP writer names its objective row itself. The model keeps its
      // own name, which the reader took from the file.
      if (target == "out.mps") {
        EXPECT_EQ(name_of(obfuscated->objective.name_id), "objective");
        EXPECT_EQ(read_text(folder / target).rfind("NAME        " + source + "\n", 0), 0u);
      }
      fs::remove(folder / target);
    }
  }
}

TEST(ObfuscatorNames, NewNamesFollowPositionsWhateverTheOldOnes) {
  // The same model twice, once named plainly and once with the very names
  // the obfuscator hands out, in another order: both come out alike.
  const std::string plain =
      "Maximize\n profit: 3 a + 2 b + c\nSubject To\n cap: a + b + c <= 10\n mix: a - b >= -2\nEnd\n";
  const std::string confusing =
      "Maximize\n 3 x2 + 2 x0 + x1\nSubject To\n c1: x2 + x0 + x1 <= 10\n c0: x2 - x0 >= -2\nEnd\n";
  Folder folder;
  fs::create_directory(folder / "plain");
  fs::create_directory(folder / "confusing");
  write_text(folder / "plain" / "plan.lp", plain);
  write_text(folder / "confusing" / "plan.lp", confusing);
  for (const std::string target : {"plan_obfuscated.lp", "out.mps"}) {
    for (const std::string source : {"plain/plan.lp", "confusing/plan.lp"}) {
      const std::string target_path = fs::path(source).parent_path() / target;
      const auto result = obfuscator_run::run(folder.path(), {source, "--target", target_path});
      ASSERT_EQ(result.status, 0) << result.output;
    }
    const std::string written = read_text(folder / "plain" / target);
    EXPECT_EQ(written, read_text(folder / "confusing" / target));
    for (const char* name : {" x0 ", " x1 ", " x2 ", "c0", "c1"}) EXPECT_NE(written.find(name), std::string::npos);
    for (const char* name : {"cap", "mix", "profit", " a ", " b "}) EXPECT_EQ(written.find(name), std::string::npos);
  }
  EXPECT_NE(read_text(folder / "plain" / "out.mps").find("\n N  objective\n"), std::string::npos);
}

TEST(ObfuscatorNames, EmptyModelGetsOnlyTheObjectiveName) {
  Folder folder;
  write_model(Model(), folder / "empty.mps");
  const auto result = obfuscator_run::run(folder.path(), {"empty.mps", "--target", "out.mps"});
  EXPECT_EQ(result.status, 0) << result.output;
  const auto obfuscated = read_model(folder / "out.mps");
  ASSERT_TRUE(obfuscated);
  EXPECT_EQ(name_of(obfuscated->objective.name_id), "objective");
  EXPECT_TRUE(obfuscated->variables.empty());
  EXPECT_TRUE(obfuscated->constraints.empty());
}

}  // namespace
