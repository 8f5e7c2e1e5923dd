/*
 * Wraps one library model behind a client_detail::Handle<IModel> made by CreateModel, which is its
 * only state. Most methods pass a lambda to handle_.call, which runs it on the library model and
 * hands back what it returns: Variable, Constraint, GeneralConstraint, LinearExpression and
 * SolveResult wrappers around the library's objects. get_objective_sense and set_log_callback go
 * through handle_.object() instead. Writing in a named format with a names mapping goes through
 * write_in_format, which checks the file's extension and then hands off to write. The helpers
 * ahead of the class turn null library text into an empty string and match file extensions.
 */
#pragma once

// The model: files, parameters, variables, constraints, objective, general
// constraints, MIP start values, logging and solving. Copies share one
// library model.

#include <cctype>
#include <cstring>
#include <initializer_list>
#include <string>

#include "velquora/client/constraint.h"
#include "velquora/client/general_expression.h"
#include "velquora/client/handle.h"
#include "velquora/client/linear_expression.h"
#include "velquora/client/quad_expression.h"
#include "velquora/client/solve_result.h"
#include "velquora/client/variable.h"
#include "velquora/factories.h"
#include "velquora/log_callback.h"
#include "velquora/model.h"

namespace velquora {

namespace client_detail {

// Null library text becomes an empty std::string, so get_string_param and get_calc_uid never build
// a string from a null pointer.
inline std::string text_or_empty(const char* text) { return text != nullptr ? text : ""; }

// Whether the extension of `path`'s last component is one of `extensions`
// (lower case, with the dot), in any case.
inline bool has_extension(const char* path, std::initializer_list<const char*> extensions) {
  // The dot is looked for only after the last '/', so a dot in a directory name, as in
  // "out.d/model", is not taken for an extension. With no slash the whole path is searched.
  const char* slash = std::strrchr(path, '/');
  const char* dot = std::strrchr(slash != nullptr ? slash : path, '.');
  // No dot after the last slash means no extension, so nothing can match.
  if (dot == nullptr) return false;
  // The extension runs from the last dot to the end, so "run.tar.MPS" gives ".MPS". Lower-casing
  // through unsigned char keeps tolower defined for negative chars, and ".MPS" becomes ".mps",
  // which matches.
  std::string extension(dot);
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (const char* wanted : extensions)
    if (extension == wanted) return true;
  return false;
}

}  // namespace client_detail

// Every call goes to the library model that handle_ holds, so changes made through one copy are
// seen through all the others.
class Model {
 public:
  // A null name leaves the model unnamed.
  explicit Model(const char* name = nullptr) : handle_(CreateModel()) {
    // This runs before SetName, so a name is applied only to a model that has passed
    // client_detail::check.
    client_detail::check(handle_.object());
    if (name != nullptr) handle_.object().SetName(name);
  }

  // Read leaves the format to the library; read_mps and read_lp name the format themselves.
  void read(const char* file_name) {
    handle_.call([&](IModel& m) { m.Read(file_name); });
  }
  void read_mps(const char* file_name) {
    handle_.call([&](IModel& m) { m.ReadMps(file_name); });
  }
  void read_lp(const char* file_name) {
    handle_.call([&](IModel& m) { m.ReadLp(file_name); });
  }

  // Parameters are looked up by name. Each getter and setter maps to the library call for its
  // type.
  int get_int_param(const char* param_name) const {
    return handle_.call([&](IModel& m) { return m.GetIntParam(param_name); });
  }
  double get_dbl_param(const char* param_name) const {
    return handle_.call([&](IModel& m) { return m.GetDblParam(param_name); });
  }
  std::string get_string_param(const char* param_name) const {
    return handle_.call([&](IModel& m) { return client_detail::text_or_empty(m.GetStringParam(param_name)); });
  }
  bool get_bool_param(const char* param_name) const {
    return handle_.call([&](IModel& m) { return m.GetBoolParam(param_name); });
  }
  void set_int_param(const char* param_name, int param_value) {
    handle_.call([&](IModel& m) { m.SetIntParam(param_name, param_value); });
  }
  void set_dbl_param(const char* param_name, double param_value) {
    handle_.call([&](IModel& m) { m.SetDblParam(param_name, param_value); });
  }
  void set_string_param(const char* param_name, const char* param_value) {
    handle_.call([&](IModel& m) { m.SetStringParam(param_name, param_value); });
  }
  void set_bool_param(const char* param_name, bool param_value) {
    handle_.call([&](IModel& m) { m.SetBoolParam(param_name, param_value); });
  }

  // The format by the file's extension; an empty names-mapping file name
  // means no renaming.
  void write(const char* file_name, const char* name_mapping_file = "") const {
    handle_.call([&](IModel& m) { m.Write(file_name, name_mapping_file); });
  }
  // With a names mapping, the file's extension must name the format: the
  // mapping is never silently ignored.
  void write_mps(const char* file_name, const char* name_mapping_file = "") const {
    // With no mapping, WriteMps runs whatever the extension is. With a mapping, "out.MPS" passes
    // the ".mps" check and goes to write, which picks the format from the extension. "out.txt"
    // throws instead.
    write_in_format(file_name, name_mapping_file, {".mps"}, &IModel::WriteMps);
  }
  void write_lp(const char* file_name, const char* name_mapping_file = "") const {
    // Either ".lp" or ".ilp" passes the check when a names mapping is given.
    write_in_format(file_name, name_mapping_file, {".lp", ".ilp"}, &IModel::WriteLp);
  }

  // The defaults give a continuous, unnamed variable on [0, kVelquoraInf) with objective
  // coefficient 0. The library call takes the type and name before the bounds, so the arguments
  // are reordered here.
  Variable add_variable(double lower_bound = 0.0, double upper_bound = kVelquoraInf, double obj_value = 0.0,
                        variable_type var_type = continuous, const char* var_name = "") {
    return handle_.call(
        [&](IModel& m) { return Variable(m.AddVariable(var_type, var_name, lower_bound, upper_bound, obj_value)); });
  }

  Constraint add_constraint(const LinearExpression& expr, constraint_sense sense, double rhs, const char* constr_name) {
    return handle_.call(
        [&](IModel& m) { return Constraint(m.AddConstraintLinear1(expr.get_interface(), sense, constr_name, rhs)); });
  }
  Constraint add_constraint(const QuadExpression& expr, constraint_sense sense, double rhs, const char* constr_name) {
    return handle_.call(
        [&](IModel& m) { return Constraint(m.AddConstraintQuad1(expr.get_interface(), sense, constr_name, rhs)); });
  }
  // lhs sense rhs, stored as lhs - rhs sense 0; lhs is left unchanged.
  Constraint add_constraint(const LinearExpression& lhs, constraint_sense sense, const LinearExpression& rhs,
                            const char* constr_name) {
    // The subtraction works on a copy, so neither operand changes. For example, x + 2 <= y + 5
    // becomes x - y - 3 <= 0.
    LinearExpression difference = lhs.copy();
    difference -= rhs;
    // The constant stays inside the expression, and the right-hand side passed on is 0.
    return add_constraint(difference, sense, 0.0, constr_name);
  }
  // Ranged form: lower_bound <= expr <= upper_bound, with no sense argument.
  Constraint add_constraint(const LinearExpression& expr, double lower_bound, double upper_bound,
                            const char* constr_name) {
    return handle_.call([&](IModel& m) {
      return Constraint(m.AddConstraintLinear2(expr.get_interface(), constr_name, lower_bound, upper_bound));
    });
  }
  Constraint add_constraint(const QuadExpression& expr, double lower_bound, double upper_bound,
                            const char* constr_name) {
    return handle_.call([&](IModel& m) {
      return Constraint(m.AddConstraintQuad2(expr.get_interface(), constr_name, lower_bound, upper_bound));
    });
  }
  // A free constraint, added under the name.
  Constraint add_constraint(const Constraint& constr, const char* constr_name) {
    return handle_.call([&](IModel& m) { return Constraint(m.AddConstraint(constr.get_interface(), constr_name)); });
  }

  // Variables and constraints can be fetched by index or by name. Each fetch wraps what the
  // library returns in a new client object.
  int get_variables_count() const {
    return handle_.call([](IModel& m) { return m.GetVariablesCount(); });
  }
  Variable get_variable(int idx) const {
    return handle_.call([&](IModel& m) { return Variable(m.GetVariable(idx)); });
  }
  Variable get_variable(const char* var_name) const {
    return handle_.call([&](IModel& m) { return Variable(m.GetVariableByName(var_name)); });
  }
  int get_constraints_count() const {
    return handle_.call([](IModel& m) { return m.GetConstraintsCount(); });
  }
  Constraint get_constraint(int idx) const {
    return handle_.call([&](IModel& m) { return Constraint(m.GetConstraint(idx)); });
  }
  Constraint get_constraint(const char* constr_name) const {
    return handle_.call([&](IModel& m) { return Constraint(m.GetConstraintByName(constr_name)); });
  }

  void set_objective_sense(objective_sense sense) {
    handle_.call([&](IModel& m) { m.SetObjectiveSense(sense); });
  }
  // This reads through handle_.object() directly rather than through handle_.call.
  objective_sense get_objective_sense() const { return handle_.object().GetObjectiveSense(); }
  void set_objective_offset(double offset) {
    handle_.call([&](IModel& m) { m.SetObjectiveOffset(offset); });
  }
  // The objective's sense is set in the same library call as its terms.
  void set_objective(const LinearExpression& expr, objective_sense sense) {
    handle_.call([&](IModel& m) { m.SetObjectiveLinear(expr.get_interface(), sense); });
  }
  void set_objective(const QuadExpression& expr, objective_sense sense) {
    handle_.call([&](IModel& m) { m.SetObjectiveQuad(expr.get_interface(), sense); });
  }
  // The linear part of the objective, as a new expression.
  LinearExpression get_objective() const {
    return handle_.call([](IModel& m) { return LinearExpression(m.GetObjective()); });
  }

  // There is no local solver engine: this throws the model's message.
  SolveResult solve() {
    return handle_.call([](IModel& m) { return SolveResult(m.Solve()); });
  }
  SolveResult solve_remote(const char* name_mapping_file) {
    return handle_.call([&](IModel& m) { return SolveResult(m.SolveRemote(name_mapping_file)); });
  }
  // Starts a remote calculation without waiting; get_calc_uid then names it
  // for SolveResult(calc_uid, name_mapping_file).
  void solve_remote_async(const char* name_mapping_file) {
    handle_.call([&](IModel& m) { m.SolveRemoteAsync(name_mapping_file); });
  }
  // Held by the model until its next get_remote_solve_log.
  const char* get_remote_solve_log(const char* calc_uid) {
    return handle_.call([&](IModel& m) { return m.GetRemoteSolveLog(calc_uid); });
  }
  std::string get_calc_uid() const {
    return handle_.call([](IModel& m) { return client_detail::text_or_empty(m.GetCalcUID()); });
  }

  // Each remove passes the wrapped library object of the variable or constraint to the library.
  void remove(const Variable& var) {
    handle_.call([&](IModel& m) { m.RemoveVar(var.get_interface()); });
  }
  void remove(const Constraint& constr) {
    handle_.call([&](IModel& m) { m.RemoveConstr(constr.get_interface()); });
  }
  void remove(const GeneralConstraint& constr) {
    handle_.call([&](IModel& m) { m.RemoveGeneralConstraint(constr.get_interface()); });
  }
  void clear() {
    handle_.call([](IModel& m) { m.Clear(); });
  }

  void set_log_file(const char* log_file) {
    handle_.call([&](IModel& m) { m.SetLogFile(log_file); });
  }
  // Null detaches. The callback is the caller's and must outlive its use.
  void set_log_callback(ILogCallback* callback) { handle_.object().SetLogCallback(callback); }

  void add_mip_start_value(const char* var_name, double value) {
    handle_.call([&](IModel& m) { m.AddMipStartValueByName(var_name, value); });
  }
  void add_mip_start_value(const Variable& var, double value) {
    handle_.call([&](IModel& m) { m.AddMipStartValue(var.get_interface(), value); });
  }
  // Values read from a solution file.
  void add_mip_start_values(const char* sol_file) {
    handle_.call([&](IModel& m) { m.AddMipStartValues(sol_file); });
  }
  void clear_mip_start_values() {
    handle_.call([](IModel& m) { m.ClearMipStartValues(); });
  }

  // The empty text when the model has no name.
  const char* get_name() const {
    return handle_.call([](IModel& m) { return m.GetName(); });
  }
  void set_name(const char* name) {
    handle_.call([&](IModel& m) { m.SetName(name); });
  }
  bool is_mip() const {
    return handle_.call([](IModel& m) { return m.IsMip(); });
  }
  bool is_nonlinear() const {
    return handle_.call([](IModel& m) { return m.IsNonlinear(); });
  }

  int get_general_constraints_count() const {
    return handle_.call([](IModel& m) { return m.GetGeneralConstraintsCount(); });
  }
  GeneralConstraint get_general_constraint(int idx) const {
    return handle_.call([&](IModel& m) { return GeneralConstraint(m.GetGeneralConstraint(idx)); });
  }
  GeneralConstraint get_general_constraint(const char* constr_name) const {
    return handle_.call([&](IModel& m) { return GeneralConstraint(m.GetGeneralConstraintByName(constr_name)); });
  }
  // var = expr.
  GeneralConstraint add_general_constraint(const GeneralExpression& expr, const Variable& var, const char* name) {
    return handle_.call([&](IModel& m) {
      return GeneralConstraint(m.AddGeneralConstraint(expr.get_interface(), var.get_interface(), name));
    });
  }
  GeneralConstraint add_general_constraint(const QuadExpression& expr, const Variable& var, const char* name) {
    // The quadratic expression is wrapped as a GeneralExpression through its library interface and
    // then takes the general overload's path.
    return add_general_constraint(GeneralExpression(expr.get_interface()), var, name);
  }
  GeneralConstraint add_general_constraint(const LinearExpression& expr, const Variable& var, const char* name) {
    // The linear form is wrapped the same way as the quadratic one.
    return add_general_constraint(GeneralExpression(expr.get_interface()), var, name);
  }
  // Adds a GeneralConstraint that already exists, and returns nothing, unlike the builders above.
  void add_general_constraint(const GeneralConstraint& gen_constr) {
    handle_.call([&](IModel& m) { m.AddGeneralConstraintObject(gen_constr.get_interface()); });
  }

 protected:
  // Lets derived classes reach the same library model without copying the handle.
  const client_detail::Handle<IModel>& handle() const noexcept { return handle_; }

 private:
  void write_in_format(const char* file_name, const char* name_mapping_file,
                       std::initializer_list<const char*> extensions, void (IModel::*write_format)(const char*)) const {
    // A null or empty mapping means no renaming, so the format-specific writer runs with the file
    // name alone.
    if (name_mapping_file == nullptr || name_mapping_file[0] == '\0') {
      handle_.call([&](IModel& m) { (m.*write_format)(file_name); });
    } else if (file_name != nullptr && client_detail::has_extension(file_name, extensions)) {
      write(file_name, name_mapping_file);
    } else {
      // A mapping was given but the extension does not name the format, so nothing is written and
      // code -1 is thrown with a message naming the file.
      throw velquora_exception(-1, client_text::unwritable_file(file_name).c_str());
    }
  }

  // This is the only state; copying a Model copies the handle.
  client_detail::Handle<IModel> handle_;
};

}  // namespace velquora
