/*
 * Exposes the model to C. Each entry point takes the opaque handle and runs the matching member
 * call inside c_boundary, which also gets a fallback value that getters use as their result type.
 * Model_Create uses c_boundary_free because no handle exists yet. Integer codes for variable types
 * and senses are static_cast into the C++ enumerations here without any range check. Error code
 * and text are read back per handle through c_error_code and c_error_text. Variables, constraints,
 * expressions and results come back as their own C handle types.
 */
#include "velquora/c/model.h"
#include "core/error_info.h"
#include "model/model_log_callback.h"
#include "velquora/factories.h"
#include "velquora/log_callback.h"

using velquora::cpp_impl::c_boundary;
using velquora::cpp_impl::c_boundary_free;
using velquora::cpp_impl::c_error_code;
using velquora::cpp_impl::c_error_text;

namespace {
using Model = VelquoraModel;
// Casts the C int straight to the enumeration, so a value outside it is passed on unchanged to the
// model call.
velquora::constraint_sense as_sense(int sense) { return static_cast<velquora::constraint_sense>(sense); }
velquora::objective_sense as_objective_sense(int sense) { return static_cast<velquora::objective_sense>(sense); }
}  // namespace

extern "C" {

// No model handle exists yet, so creation runs under c_boundary_free with null as the fallback
// pointer.
Model* Model_Create(void) {
  return c_boundary_free(nullptr, [] { return CreateModel(); });
}
// The handle goes to release_model_from_c rather than to a member Release, which the other C
// handle types call instead.
void Model_Release(Model* m) {
  c_boundary(m, [&] { velquora::cpp_impl::release_model_from_c(m); });
}
// The error code and the error text are read directly, not through c_boundary.
int Model_GetErrorCode(Model* m) { return c_error_code(m); }
const char* Model_GetErrorText(Model* m) { return c_error_text(m); }
const char* Model_GetName(Model* m) {
  // Null is the fallback, so a null name has to be told apart from a failure by
  // Model_GetErrorCode.
  return c_boundary(m, nullptr, [&] { return m->GetName(); });
}
void Model_SetName(Model* m, const char* name) {
  c_boundary(m, [&] { m->SetName(name); });
}
// Read takes only a path, while ReadMps and ReadLp below name the format in the call.
void Model_Read(Model* m, const char* path) {
  c_boundary(m, [&] { m->Read(path); });
}
void Model_ReadMps(Model* m, const char* path) {
  c_boundary(m, [&] { m->ReadMps(path); });
}
void Model_ReadLp(Model* m, const char* path) {
  c_boundary(m, [&] { m->ReadLp(path); });
}
// names_mapping_file is handed to Write exactly as the caller gives it.
void Model_Write(Model* m, const char* path, const char* names_mapping_file) {
  c_boundary(m, [&] { m->Write(path, names_mapping_file); });
}
void Model_WriteMps(Model* m, const char* path) {
  c_boundary(m, [&] { m->WriteMps(path); });
}
void Model_WriteLp(Model* m, const char* path) {
  c_boundary(m, [&] { m->WriteLp(path); });
}

// Each parameter getter falls back to the zero of its type (0, 0.0, null or false), so a returned
// zero on its own does not show whether the call failed.
int Model_GetIntParam(Model* m, const char* name) {
  return c_boundary(m, 0, [&] { return m->GetIntParam(name); });
}
double Model_GetDblParam(Model* m, const char* name) {
  return c_boundary(m, 0.0, [&] { return m->GetDblParam(name); });
}
const char* Model_GetStringParam(Model* m, const char* name) {
  return c_boundary(m, nullptr, [&] { return m->GetStringParam(name); });
}
bool Model_GetBoolParam(Model* m, const char* name) {
  return c_boundary(m, false, [&] { return m->GetBoolParam(name); });
}
void Model_SetIntParam(Model* m, const char* name, int value) {
  c_boundary(m, [&] { m->SetIntParam(name, value); });
}
void Model_SetDblParam(Model* m, const char* name, double value) {
  c_boundary(m, [&] { m->SetDblParam(name, value); });
}
void Model_SetStringParam(Model* m, const char* name, const char* value) {
  c_boundary(m, [&] { m->SetStringParam(name, value); });
}
void Model_SetBoolParam(Model* m, const char* name, bool value) {
  c_boundary(m, [&] { m->SetBoolParam(name, value); });
}

// type is cast straight to velquora::variable_type; the variable handle comes back as AddVariable
// returns it.
VelquoraVariable* Model_AddVariable(Model* m, int type, const char* name, double lower, double upper,
                                    double objective_coeff) {
  return c_boundary(m, nullptr, [&] {
    return m->AddVariable(static_cast<velquora::variable_type>(type), name, lower, upper, objective_coeff);
  });
}
// Suffix 1 forms take one sense and a right-hand side, while suffix 2 forms take a lower and an
// upper bound. Both forms exist for linear and for quadratic expressions.
VelquoraConstraint* Model_AddConstraintLinear1(Model* m, const VelquoraLinearExpression* e, int sense, const char* name,
                                               double rhs) {
  return c_boundary(m, nullptr, [&] { return m->AddConstraintLinear1(e, as_sense(sense), name, rhs); });
}
VelquoraConstraint* Model_AddConstraintQuad2(Model* m, const VelquoraQuadExpression* e, const char* name, double lower,
                                             double upper) {
  return c_boundary(m, nullptr, [&] { return m->AddConstraintQuad2(e, name, lower, upper); });
}
VelquoraConstraint* Model_AddConstraintQuad1(Model* m, const VelquoraQuadExpression* e, int sense, const char* name,
                                             double rhs) {
  return c_boundary(m, nullptr, [&] { return m->AddConstraintQuad1(e, as_sense(sense), name, rhs); });
}
VelquoraConstraint* Model_AddConstraintLinear2(Model* m, const VelquoraLinearExpression* e, const char* name,
                                               double lower, double upper) {
  return c_boundary(m, nullptr, [&] { return m->AddConstraintLinear2(e, name, lower, upper); });
}
// c is a constraint object built apart from this call, such as the free-standing kind
// CreateConstraint makes, and it is added under name.
VelquoraConstraint* Model_AddConstraint(Model* m, const VelquoraConstraint* c, const char* name) {
  return c_boundary(m, nullptr, [&] { return m->AddConstraint(c, name); });
}

// The count and the index getters together allow walking the variables by index; a failed count
// gives 0.
int Model_GetVariablesCount(Model* m) {
  return c_boundary(m, 0, [&] { return m->GetVariablesCount(); });
}
VelquoraVariable* Model_GetVariable(Model* m, int index) {
  return c_boundary(m, nullptr, [&] { return m->GetVariable(index); });
}
VelquoraVariable* Model_GetVariableByName(Model* m, const char* name) {
  // A name that resolves to nothing comes back as null, the same as the fallback.
  return c_boundary(m, nullptr, [&] { return m->GetVariableByName(name); });
}
int Model_GetConstraintsCount(Model* m) {
  return c_boundary(m, 0, [&] { return m->GetConstraintsCount(); });
}
VelquoraConstraint* Model_GetConstraint(Model* m, int index) {
  return c_boundary(m, nullptr, [&] { return m->GetConstraint(index); });
}
VelquoraConstraint* Model_GetConstraintByName(Model* m, const char* name) {
  return c_boundary(m, nullptr, [&] { return m->GetConstraintByName(name); });
}

// The int goes through as_objective_sense unchecked.
void Model_SetObjectiveSense(Model* m, int sense) {
  c_boundary(m, [&] { m->SetObjectiveSense(as_objective_sense(sense)); });
}
// The enumeration goes back as its int value, and 0 is both the fallback and a possible sense
// value.
int Model_GetObjectiveSense(Model* m) {
  return c_boundary(m, 0, [&] { return static_cast<int>(m->GetObjectiveSense()); });
}
void Model_SetObjectiveOffset(Model* m, double offset) {
  c_boundary(m, [&] { m->SetObjectiveOffset(offset); });
}
// The expression and the sense are set in one call, through the same unchecked cast as
// Model_SetObjectiveSense.
void Model_SetObjectiveLinear(Model* m, const VelquoraLinearExpression* e, int sense) {
  c_boundary(m, [&] { m->SetObjectiveLinear(e, as_objective_sense(sense)); });
}
void Model_SetObjectiveQuad(Model* m, const VelquoraQuadExpression* e, int sense) {
  c_boundary(m, [&] { m->SetObjectiveQuad(e, as_objective_sense(sense)); });
}
void Model_ClearObjective(Model* m) {
  c_boundary(m, [&] { m->ClearObjective(); });
}
// The linear and quadratic objectives are read through separate getters, each giving null on
// failure.
VelquoraLinearExpression* Model_GetObjective(Model* m) {
  return c_boundary(m, nullptr, [&] { return m->GetObjective(); });
}
VelquoraQuadExpression* Model_GetQuadObjective(Model* m) {
  return c_boundary(m, nullptr, [&] { return m->GetQuadObjective(); });
}

// The result handle from Solve is returned as is, or null if the call fails.
VelquoraSolveResult* Model_Solve(Model* m) {
  return c_boundary(m, nullptr, [&] { return m->Solve(); });
}
VelquoraSolveResult* Model_SolveRemote(Model* m, const char* names_mapping_file) {
  return c_boundary(m, nullptr, [&] { return m->SolveRemote(names_mapping_file); });
}
// Unlike SolveRemote, this returns no result and runs under the void form of c_boundary.
void Model_SolveRemoteAsync(Model* m, const char* names_mapping_file) {
  c_boundary(m, [&] { m->SolveRemoteAsync(names_mapping_file); });
}
const char* Model_GetRemoteSolveLog(Model* m, const char* calc_uid) {
  return c_boundary(m, nullptr, [&] { return m->GetRemoteSolveLog(calc_uid); });
}
VelquoraComputeIisResult* Model_ComputeIis(Model* m) {
  return c_boundary(m, nullptr, [&] { return m->ComputeIis(); });
}

// The variable is passed as const but the constraint is not, matching the member signatures they
// forward to.
void Model_RemoveVar(Model* m, const VelquoraVariable* v) {
  c_boundary(m, [&] { m->RemoveVar(v); });
}
void Model_RemoveConstr(Model* m, VelquoraConstraint* c) {
  c_boundary(m, [&] { m->RemoveConstr(c); });
}
void Model_Clear(Model* m) {
  c_boundary(m, [&] { m->Clear(); });
}

void Model_SetLogFile(Model* m, const char* file_name) {
  c_boundary(m, [&] { m->SetLogFile(file_name); });
}
// Takes a callback object, whereas Model_SetLogCallbackFn below takes a plain C function and
// user_data.
void Model_SetLogCallback(Model* m, VelquoraLogCallback* callback) {
  c_boundary(m, [&] { m->SetLogCallback(callback); });
}
void Model_SetLogCallbackFn(Model* m, VelquoraLogFn fn, void* user_data) {
  // The function pointer and user_data go to set_c_log_callback together with m, not to a member
  // of m.
  c_boundary(m, [&] { velquora::cpp_impl::set_c_log_callback(m, fn, user_data); });
}

// MIP start values can be added by name, by variable handle or from a solution file;
// ClearMipStartValues drops them.
void Model_AddMipStartValueByName(Model* m, const char* name, double value) {
  c_boundary(m, [&] { m->AddMipStartValueByName(name, value); });
}
void Model_AddMipStartValue(Model* m, const VelquoraVariable* v, double value) {
  c_boundary(m, [&] { m->AddMipStartValue(v, value); });
}
void Model_AddMipStartValues(Model* m, const char* solution_file) {
  c_boundary(m, [&] { m->AddMipStartValues(solution_file); });
}
void Model_ClearMipStartValues(Model* m) {
  c_boundary(m, [&] { m->ClearMipStartValues(); });
}

const char* Model_GetCalcUID(Model* m) {
  return c_boundary(m, nullptr, [&] { return m->GetCalcUID(); });
}
// False is the fallback for both IsMip and IsNonlinear.
bool Model_IsMip(Model* m) {
  return c_boundary(m, false, [&] { return m->IsMip(); });
}
bool Model_IsNonlinear(Model* m) {
  return c_boundary(m, false, [&] { return m->IsNonlinear(); });
}

int Model_GetGeneralConstraintsCount(Model* m) {
  return c_boundary(m, 0, [&] { return m->GetGeneralConstraintsCount(); });
}
VelquoraGeneralConstraint* Model_GetGeneralConstraint(Model* m, int index) {
  return c_boundary(m, nullptr, [&] { return m->GetGeneralConstraint(index); });
}
VelquoraGeneralConstraint* Model_GetGeneralConstraintByName(Model* m, const char* name) {
  return c_boundary(m, nullptr, [&] { return m->GetGeneralConstraintByName(name); });
}
// Ties the general expression e to variable v under name; null is returned on failure.
VelquoraGeneralConstraint* Model_AddGeneralConstraint(Model* m, const VelquoraGeneralExpression* e,
                                                      const VelquoraVariable* v, const char* name) {
  return c_boundary(m, nullptr, [&] { return m->AddGeneralConstraint(e, v, name); });
}
// Takes a general constraint object already built; unlike Model_AddGeneralConstraint it returns
// nothing.
void Model_AddGeneralConstraintObject(Model* m, const VelquoraGeneralConstraint* c) {
  c_boundary(m, [&] { m->AddGeneralConstraintObject(c); });
}
void Model_RemoveGeneralConstraint(Model* m, VelquoraGeneralConstraint* c) {
  c_boundary(m, [&] { m->RemoveGeneralConstraint(c); });
}

}  // extern "C"
