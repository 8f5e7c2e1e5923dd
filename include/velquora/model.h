#pragma once

#include <cstddef>
#include <cstdint>

#include "velquora/base.h"

namespace velquora {

class IVariable;
class IConstraint;
class IGeneralConstraint;
class IGeneralExpression;
class ILinearExpression;
class IQuadExpression;
class ISolveResult;
class IComputeIisResult;
class ILogCallback;

// An optimisation model: files, parameters, variables, constraints, objective,
// solving, MIP start values, general constraints and logging. Every handle or
// result an operation returns is a new object owned by the caller, released
// with its Release; releasing it leaves the model as it is. Texts returned
// belong to the model.
class IModel : public INamedObject, public IErrorInfo, public IReleasable {
 public:
  virtual void SetAuxiliaryText(const char* text) = 0;
  virtual void Read(const char* path) = 0;
  virtual void ReadMps(const char* path) = 0;
  virtual void ReadLp(const char* path) = 0;
  virtual void Write(const char* path, const char* names_mapping_file) = 0;
  virtual void WriteMps(const char* path) = 0;
  virtual void WriteLp(const char* path) = 0;
  virtual int GetIntParam(const char* name) = 0;
  virtual double GetDblParam(const char* name) = 0;
  virtual const char* GetStringParam(const char* name) = 0;
  virtual bool GetBoolParam(const char* name) = 0;
  // The text of GetStringParam stays valid until that option is set again.
  virtual void SetIntParam(const char* name, int value) = 0;
  virtual void SetDblParam(const char* name, double value) = 0;
  virtual void SetStringParam(const char* name, const char* value) = 0;
  virtual void SetBoolParam(const char* name, bool value) = 0;
  // Add*: a new handle to the element added, owned by the caller (Release).
  virtual IVariable* AddVariable(variable_type type, const char* name, double lower, double upper,
                                 double objective_coeff) = 0;
  virtual IConstraint* AddConstraintLinear1(const ILinearExpression* expression, constraint_sense sense,
                                            const char* name, double rhs) = 0;
  virtual IConstraint* AddConstraintQuad2(const IQuadExpression* expression, const char* name, double lower,
                                          double upper) = 0;
  virtual IConstraint* AddConstraintQuad1(const IQuadExpression* expression, constraint_sense sense, const char* name,
                                          double rhs) = 0;
  virtual IConstraint* AddConstraintLinear2(const ILinearExpression* expression, const char* name, double lower,
                                            double upper) = 0;
  virtual IConstraint* AddConstraint(const IConstraint* constraint, const char* name) = 0;
  // Get* of variables and constraints: a new handle, owned by the caller (Release).
  virtual int GetVariablesCount() = 0;
  virtual IVariable* GetVariable(int index) = 0;
  virtual IVariable* GetVariableByName(const char* name) = 0;
  virtual int GetConstraintsCount() = 0;
  virtual IConstraint* GetConstraint(int index) = 0;
  virtual IConstraint* GetConstraintByName(const char* name) = 0;
  virtual void SetObjectiveSense(objective_sense sense) = 0;
  virtual objective_sense GetObjectiveSense() = 0;
  virtual void SetObjectiveOffset(double offset) = 0;
  virtual void SetObjectiveLinear(const ILinearExpression* expression, objective_sense sense) = 0;
  virtual void SetObjectiveQuad(const IQuadExpression* expression, objective_sense sense) = 0;
  virtual void ClearObjective() = 0;
  // GetObjective, GetQuadObjective: a new handle owned by the caller (Release)
  // and a live view of the objective: edits through it change the model.
  virtual ILinearExpression* GetObjective() = 0;
  virtual IQuadExpression* GetQuadObjective() = 0;
  // Solve, SolveRemote, ComputeIis: a new result owned by the caller (Release), or null.
  virtual ISolveResult* Solve() = 0;
  virtual ISolveResult* SolveRemote(const char* names_mapping_file) = 0;
  virtual void SolveRemoteAsync(const char* names_mapping_file) = 0;
  virtual const char* GetRemoteSolveLog(const char* calc_uid) = 0;
  virtual IComputeIisResult* ComputeIis() = 0;
  virtual void RemoveVar(const IVariable* variable) = 0;
  virtual void RemoveConstr(IConstraint* constraint) = 0;
  virtual void Clear() = 0;
  virtual void SetLogFile(const char* file_name) = 0;
  // The callback stays the caller's and must outlive its use by the model.
  virtual void SetLogCallback(ILogCallback* callback) = 0;
  virtual void AddMipStartValueByName(const char* name, double value) = 0;
  virtual void AddMipStartValue(const IVariable* variable, double value) = 0;
  virtual void AddMipStartValues(const char* solution_file) = 0;
  virtual void ClearMipStartValues() = 0;
  virtual const char* GetCalcUID() = 0;
  virtual bool IsMip() = 0;
  virtual bool IsNonlinear() = 0;
  // Get* and Add* of general constraints: a new handle, owned by the caller (Release).
  virtual int GetGeneralConstraintsCount() = 0;
  virtual IGeneralConstraint* GetGeneralConstraint(int index) = 0;
  virtual IGeneralConstraint* GetGeneralConstraintByName(const char* name) = 0;
  virtual IGeneralConstraint* AddGeneralConstraint(const IGeneralExpression* expression, const IVariable* variable,
                                                   const char* name) = 0;
  virtual void AddGeneralConstraintObject(const IGeneralConstraint* constraint) = 0;
  virtual void RemoveGeneralConstraint(IGeneralConstraint* constraint) = 0;

 protected:
  ~IModel() override = default;
};

// Bulk operations over arrays. Variable indexes are visible indexes; counts
// travel as size_t; an array may be null where its operation allows it.
class IMatrixModel : public IModel {
 public:
  // Keeps IModel::AddConstraint(const IConstraint*, name) callable here.
  using IModel::AddConstraint;

  virtual void AddVariables(std::size_t count, const double* lower_bounds, std::size_t lower_bounds_count,
                            const double* upper_bounds, std::size_t upper_bounds_count, const double* objective_coeffs,
                            std::size_t objective_coeffs_count, const int* types, std::size_t types_count) = 0;
  virtual void SetObjective(const double* q, std::size_t q_rows, std::size_t q_columns, const double* linear_coeffs,
                            std::size_t linear_coeffs_count, int sense) = 0;
  virtual void SetObjectiveSparse(const double* q_values, const int* q_column_indexes, const int* q_row_starts,
                                  std::size_t q_rows, std::size_t q_columns, const double* linear_coeffs,
                                  std::size_t linear_coeffs_count, int sense) = 0;
  virtual std::int32_t AddConstraint(const double* q, std::size_t q_rows, std::size_t q_columns,
                                     const double* linear_coeffs, std::size_t linear_coeffs_count, double rhs,
                                     int sense) = 0;
  virtual std::int32_t AddConstraintSparse(const double* q_values, const int* q_column_indexes, const int* q_row_starts,
                                           std::size_t q_rows, std::size_t q_columns, double rhs,
                                           const double* linear_coeffs, std::size_t linear_coeffs_count, int sense) = 0;
  virtual std::int32_t AddConstraintLinearSparse(const double* coeffs, const int* variable_indexes, std::size_t count,
                                                 int sense, double rhs) = 0;

 protected:
  ~IMatrixModel() override = default;
};

}  // namespace velquora
