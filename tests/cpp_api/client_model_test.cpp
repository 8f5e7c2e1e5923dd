// The model through the client API alone: building, parameters, objective,
// general constraints, MIP start values, files written and read back, and
// failures that neither leak into later calls nor hand out objects.

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "../support/scratch_folder.h"
#include "client_fixture.h"

namespace velquora::test {
namespace {

namespace fs = std::filesystem;

// A folder of its own for the files a test writes.
struct TempFolder {
  ScratchFolder scratch;
  // Each TempFolder has its own scratch folder, and operator/ turns a file name into a path inside
  // it.
  std::string operator/(const char* name) const { return scratch.file(name); }
};

// max x + 2y + 3z: c1: x + y - z <= 0, c2: 1 <= x + y <= 4 (range),
// q: xy >= 1, g: z = exp(y); z integer.
Model build(const char* name) {
  Model model(name);
  const Variable x = model.add_variable(0.0, 10.0, 1.0, continuous, "x");
  const Variable y = model.add_variable(0.0, 10.0, 2.0, continuous, "y");
  const Variable z = model.add_variable(0.0, 10.0, 3.0, integer, "z");
  // With expressions on both sides, the row is stored as x + y - z <= 0, as checked for c1 below.
  model.add_constraint(x + y, less_equal, LinearExpression(z, 1.0), "c1");
  // Two doubles after the expression make a range row, 1 <= x + y <= 4.
  model.add_constraint(x + y, 1.0, 4.0, "c2");
  model.add_constraint(x * y, greater_equal, 1.0, "q");
  // The objective sense comes from this call, and the file tests below rely on it being maximize.
  model.set_objective(x + 2.0 * y + 3.0 * z, maximize);
  return model;
}

TEST(ClientModel, NameAndDefaults) {
  // An unnamed model reads back an empty name rather than null.
  EXPECT_STREQ(Model().get_name(), "");
  Model model("plan");
  EXPECT_STREQ(model.get_name(), "plan");
  model.set_name("other");
  EXPECT_STREQ(model.get_name(), "other");

  // With no arguments, the variable is continuous on [0, kInf] and gets a generated, non-empty
  // name.
  const Variable v = model.add_variable();
  EXPECT_EQ(v.get_type(), continuous);
  EXPECT_EQ(v.get_lower_bound(), 0.0);
  EXPECT_EQ(v.get_upper_bound(), kInf);
  EXPECT_EQ(model.get_objective().get_terms_count(), 0);
  EXPECT_STRNE(v.get_name(), "");
}

TEST(ClientModel, BuildsVariablesAndConstraints) {
  Model model = build("m");
  EXPECT_EQ(model.get_variables_count(), 3);
  EXPECT_EQ(model.get_constraints_count(), 3);
  // z is integer, which makes the model a MIP.
  EXPECT_TRUE(model.is_mip());

  // lhs <= rhs is stored as lhs - rhs <= 0.
  const Constraint c1 = model.get_constraint("c1");
  EXPECT_EQ(contents(c1.get_linear_expression()), (LinearContents{{{"x", 1.0}, {"y", 1.0}, {"z", -1.0}}, 0.0}));
  EXPECT_EQ(c1.get_upper_bound(), 0.0);
  // Constraints are indexed in order of addition, so index 1 is c2.
  const Constraint c2 = model.get_constraint(1);
  EXPECT_EQ(c2.get_lower_bound(), 1.0);
  EXPECT_EQ(c2.get_upper_bound(), 4.0);
  EXPECT_EQ(model.get_variable(2).get_type(), integer);
  EXPECT_STREQ(model.get_variable("y").get_name(), "y");

  // A Constraint built outside the model is added under the name c3, and the returned handle
  // carries that name.
  const Constraint free_row(LinearExpression(model.get_variable("x"), 1.0), greater_equal, 2.0);
  const Constraint added = model.add_constraint(free_row, "c3");
  EXPECT_STREQ(added.get_name(), "c3");
  EXPECT_EQ(model.get_constraints_count(), 4);
  model.add_constraint(QuadExpression(model.get_variable("x"), model.get_variable("x"), 1.0), 0.0, 9.0, "qr");

  // Removing c3 and z leaves 2 variables, and a name lookup of z then throws.
  model.remove(added);
  model.remove(model.get_variable("z"));
  EXPECT_EQ(model.get_variables_count(), 2);
  EXPECT_EQ(thrown([&] { model.get_variable("z"); }).get_code(), -1);
  model.clear();
  EXPECT_EQ(model.get_variables_count(), 0);
}

TEST(ClientModel, RefusedVariableIsReleasedAndNotAdded) {
  Model model;
  // A lower bound of 5 above an upper bound of 1 is refused, and the model stays empty.
  const velquora_exception e = thrown([&] { model.add_variable(5.0, 1.0); });
  EXPECT_EQ(e.get_code(), -1);
  EXPECT_STRNE(e.what(), "");
  EXPECT_EQ(model.get_variables_count(), 0);
}

TEST(ClientModel, Parameters) {
  Model model;
  model.set_int_param("random_seed", 7);
  model.set_dbl_param("time_limit", 12.5);
  model.set_bool_param("output_flag", false);
  model.set_string_param("solver", "auto");
  EXPECT_EQ(model.get_int_param("random_seed"), 7);
  EXPECT_EQ(model.get_dbl_param("time_limit"), 12.5);
  EXPECT_FALSE(model.get_bool_param("output_flag"));
  EXPECT_EQ(model.get_string_param("solver"), "auto");
  // log_file was never set and reads back as an empty string.
  EXPECT_EQ(model.get_string_param("log_file"), "");
  EXPECT_EQ(thrown([&] { model.get_int_param("no_such_option"); }).get_code(), -1);
  // time_limit holds a double, so setting it as an int is refused with -1.
  EXPECT_EQ(thrown([&] { model.set_int_param("time_limit", 1); }).get_code(), -1);
}

TEST(ClientModel, Objective) {
  Model model;
  const Variable x = model.add_variable(0.0, 1.0, 0.0, continuous, "x");
  model.set_objective(3.0 * x, maximize);
  EXPECT_EQ(model.get_objective_sense(), maximize);
  model.set_objective_sense(minimize);
  model.set_objective_offset(2.0);
  EXPECT_EQ(contents(model.get_objective()), (LinearContents{{{"x", 3.0}}, 2.0}));
  model.set_objective(x * x, minimize);
  EXPECT_EQ(model.get_objective().get_terms_count(), 0);
}

TEST(ClientModel, GeneralConstraints) {
  Model model;
  const Variable x = model.add_variable(0.0, 10.0, 0.0, continuous, "x");
  const Variable y = model.add_variable(0.0, 10.0, 0.0, continuous, "y");
  const Variable z = model.add_variable(0.0, 10.0, 0.0, continuous, "z");
  model.add_general_constraint(GeneralExpression(y.get_interface()) / z, x, "g1");
  model.add_general_constraint(y * z, x, "g2");
  model.add_general_constraint(y + 1.0, z, "g3");
  model.add_general_constraint(GeneralConstraint(GeneralExpression(z.get_interface()) * 2.0, y, "g4"));
  EXPECT_EQ(model.get_general_constraints_count(), 4);
  EXPECT_TRUE(model.is_nonlinear());
  EXPECT_EQ(shape(model.get_general_constraint("g2").get_expression()), "mul(y,z)");
  EXPECT_STREQ(model.get_general_constraint(3).get_variable().get_name(), "y");

  model.remove(model.get_general_constraint("g1"));
  EXPECT_EQ(model.get_general_constraints_count(), 3);
  EXPECT_EQ(thrown([&] { model.get_general_constraint("g1"); }).get_code(), -1);
}

TEST(ClientModel, MipStartValues) {
  TempFolder folder;
  Model model = build("m");
  model.add_mip_start_value("x", 1.0);
  model.add_mip_start_value(model.get_variable("y"), 2.0);
  // Values given by name and by variable are both dropped before the file's value for z is read.
  model.clear_mip_start_values();
  const std::string solution = folder / "start.sol";
  // Writes a small solution file. add_mip_start_values reads it, and a missing file throws.
  std::ofstream(solution) << "# Columns  1\nz 3\n";
  model.add_mip_start_values(solution.c_str());
  EXPECT_EQ(thrown([&] { model.add_mip_start_values((folder / "missing.sol").c_str()); }).get_code(), -1);
}

TEST(ClientModel, FilesWrittenAndReadBack) {
  TempFolder folder;
  const Model model = build("m");
  struct Case {
    const char* file;
    std::function<void(const char*)> write;
    std::function<void(Model&, const char*)> read;
  };
  const std::string mapping = folder / "names.map";
  // A mapping path makes the writer use neutral names and fill the mapping file. The mixed-case
  // extensions c.LP and d.Mps still select their formats in read, and read_lp accepts .ilp.
  const std::vector<Case> cases = {
      {"a.mps", [&](const char* f) { model.write_mps(f); }, [](Model& m, const char* f) { m.read_mps(f); }},
      {"a.lp", [&](const char* f) { model.write_lp(f); }, [](Model& m, const char* f) { m.read_lp(f); }},
      {"b.mps", [&](const char* f) { model.write(f); }, [](Model& m, const char* f) { m.read(f); }},
      {"c.LP", [&](const char* f) { model.write_lp(f, mapping.c_str()); }, [](Model& m, const char* f) { m.read(f); }},
      {"c.ilp", [&](const char* f) { model.write_lp(f, mapping.c_str()); },
       [](Model& m, const char* f) { m.read_lp(f); }},
      {"d.Mps", [&](const char* f) { model.write_mps(f, mapping.c_str()); },
       [](Model& m, const char* f) { m.read(f); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string path = folder / c.file;
    c.write(path.c_str());
    Model back;
    c.read(back, path.c_str());
    EXPECT_EQ(back.get_variables_count(), 3);
    EXPECT_TRUE(back.is_mip());
    // Written under neutral names when a mapping is given.
    if (std::string(c.file).rfind("c.", 0) == 0 || std::string(c.file).rfind("d.", 0) == 0) {
      EXPECT_THROW(back.get_variable("x"), velquora_exception);
    } else {
      EXPECT_EQ(back.get_variable("x").get_upper_bound(), 10.0);
      EXPECT_EQ(back.get_constraint("c1").get_upper_bound(), 0.0);
    }
  }
  // At least one mapped write produced the mapping file.
  EXPECT_TRUE(fs::exists(mapping));
}

TEST(ClientModel, MappingWithAPathOfAnotherFormatIsRefusedWithoutWriting) {
  TempFolder folder;
  const Model model = build("m");
  const std::string mapping = folder / "names.map";
  // x.lp has the wrong extension for MPS, x has none, and dir.mps/x puts .mps only on the folder.
  // Each is refused with the fixed message that ends in the bracketed path.
  for (const std::string& file : {folder / "x.lp", folder / "x", folder / "dir.mps/x"}) {
    SCOPED_TRACE(file);
    const velquora_exception e = thrown([&] { model.write_mps(file.c_str(), mapping.c_str()); });
    EXPECT_EQ(e.get_code(), -1);
    EXPECT_EQ(e.what(), "Невозможно записать файл [" + file + "]");
    EXPECT_FALSE(fs::exists(file));
  }
  // The reverse mismatch is refused too. Since no refused write creates anything, neither x.mps
  // nor the mapping file exists.
  EXPECT_EQ(thrown([&] { model.write_lp((folder / "x.mps").c_str(), mapping.c_str()); }).get_code(), -1);
  EXPECT_FALSE(fs::exists(folder / "x.mps"));
  EXPECT_FALSE(fs::exists(mapping));
}

TEST(ClientModel, ReadFailureThrowsTheModelsText) {
  Model model;
  // Reading a path that does not exist throws with a non-empty message.
  const velquora_exception e = thrown([&] { model.read("/nonexistent/velquora/model.mps"); });
  EXPECT_EQ(e.get_code(), -1);
  EXPECT_STRNE(e.what(), "");
}

TEST(ClientModel, LocalSolvingThrowsAndLeaksIntoNoLaterCall) {
  Model model = build("m");
  // solve throws with a fixed message text and code -1.
  const velquora_exception e = thrown([&] { model.solve(); });
  EXPECT_EQ(e.get_code(), -1);
  EXPECT_STREQ(e.what(), "Локальное решение моделей не предусмотрено в данной версии.");

  const std::vector<std::pair<const char*, std::function<void()>>> later = {
      {"get_name", [&] { EXPECT_STREQ(model.get_name(), "m"); }},
      {"is_mip", [&] { EXPECT_TRUE(model.is_mip()); }},
      {"is_nonlinear", [&] { model.is_nonlinear(); }},
      {"get_calc_uid", [&] { EXPECT_EQ(model.get_calc_uid(), ""); }},
      {"get_objective_sense", [&] { EXPECT_EQ(model.get_objective_sense(), maximize); }},
      {"clear_mip_start_values", [&] { model.clear_mip_start_values(); }},
      {"get_objective", [&] { model.get_objective(); }},
      {"set_log_callback", [&] { model.set_log_callback(nullptr); }},
      {"clear", [&] { model.clear(); }},
  };
  // solve fails again before each call, so every call runs right after a failure and must not
  // rethrow it. clear is last because the earlier checks need the built model.
  for (const auto& [what, call] : later) {
    SCOPED_TRACE(what);
    EXPECT_THROW(model.solve(), velquora_exception);
    EXPECT_NO_THROW(call());
  }
}

TEST(ClientModel, LogCallbackReceivesTheModelsMessages) {
  // Collect appends each message it is given. The model holds its address until
  // set_log_callback(nullptr).
  struct Collect : ILogCallback {
    std::string text;
    void Log(const char* message) override { text += message; }
  } collect;
  Model model;
  model.set_log_callback(&collect);
  // A refused option value is logged as well as thrown.
  EXPECT_THROW(model.set_int_param("time_limit", 1), velquora_exception);
  // Detaching before the text is read stops further messages from being appended.
  model.set_log_callback(nullptr);
  EXPECT_NE(collect.text.find("time_limit"), std::string::npos) << collect.text;
}

}  // namespace
}  // namespace velquora::test
