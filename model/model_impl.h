#pragma once

// The model object: what a caller holds while building one model. Its
// contents live in a builder shared with every handle and view it hands out,
// so those keep working after the model is cleared or released; the options,
// MIP start values and remote settings belong to the model itself.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "core/error_info.h"
#include "core/options/options.h"
#include "core/remote_settings.h"
#include "velquora/model.h"
#include "velquora/model_record.h"

namespace velquora::cpp_impl {

class ModelBuilder;

// The solving operations (Solve, the remote ones, ComputeIis) are defined above
// this layer, in solving/model_solve.cpp: they need the files and the cloud.
class ModelImpl final : public ErrorInfoBase<IMatrixModel> {
 public:
  ModelImpl();
  ~ModelImpl() override;
  ModelImpl(const ModelImpl&) = delete;
  ModelImpl& operator=(const ModelImpl&) = delete;

  const char* GetName() override;
  void SetName(const char* name) override;
  void SetAuxiliaryText(const char* text) override;
  void Read(const char* path) override;
  void ReadMps(const char* path) override;
  void ReadLp(const char* path) override;
  void Write(const char* path, const char* names_mapping_file) override;
  void WriteMps(const char* path) override;
  void WriteLp(const char* path) override;
  int GetIntParam(const char* name) override;
  double GetDblParam(const char* name) override;
  const char* GetStringParam(const char* name) override;
  bool GetBoolParam(const char* name) override;
  void SetIntParam(const char* name, int value) override;
  void SetDblParam(const char* name, double value) override;
  void SetStringParam(const char* name, const char* value) override;
  void SetBoolParam(const char* name, bool value) override;
  IVariable* AddVariable(variable_type type, const char* name, double lower, double upper,
                         double objective_coeff) override;
  IConstraint* AddConstraintLinear1(const ILinearExpression* expression, constraint_sense sense, const char* name,
                                    double rhs) override;
  IConstraint* AddConstraintQuad2(const IQuadExpression* expression, const char* name, double lower,
                                  double upper) override;
  IConstraint* AddConstraintQuad1(const IQuadExpression* expression, constraint_sense sense, const char* name,
                                  double rhs) override;
  IConstraint* AddConstraintLinear2(const ILinearExpression* expression, const char* name, double lower,
                                    double upper) override;
  IConstraint* AddConstraint(const IConstraint* constraint, const char* name) override;
  int GetVariablesCount() override;
  IVariable* GetVariable(int index) override;
  IVariable* GetVariableByName(const char* name) override;
  int GetConstraintsCount() override;
  IConstraint* GetConstraint(int index) override;
  IConstraint* GetConstraintByName(const char* name) override;
  void SetObjectiveSense(objective_sense sense) override;
  objective_sense GetObjectiveSense() override;
  void SetObjectiveOffset(double offset) override;
  void SetObjectiveLinear(const ILinearExpression* expression, objective_sense sense) override;
  void SetObjectiveQuad(const IQuadExpression* expression, objective_sense sense) override;
  void ClearObjective() override;
  ILinearExpression* GetObjective() override;
  IQuadExpression* GetQuadObjective() override;
  ISolveResult* Solve() override;
  ISolveResult* SolveRemote(const char* names_mapping_file) override;
  void SolveRemoteAsync(const char* names_mapping_file) override;
  const char* GetRemoteSolveLog(const char* calc_uid) override;
  IComputeIisResult* ComputeIis() override;
  void RemoveVar(const IVariable* variable) override;
  void RemoveConstr(IConstraint* constraint) override;
  void Clear() override;
  void SetLogFile(const char* file_name) override;
  void SetLogCallback(ILogCallback* callback) override;
  void AddMipStartValueByName(const char* name, double value) override;
  void AddMipStartValue(const IVariable* variable, double value) override;
  void AddMipStartValues(const char* solution_file) override;
  void ClearMipStartValues() override;
  const char* GetCalcUID() override;
  bool IsMip() override;
  bool IsNonlinear() override;
  int GetGeneralConstraintsCount() override;
  IGeneralConstraint* GetGeneralConstraint(int index) override;
  IGeneralConstraint* GetGeneralConstraintByName(const char* name) override;
  IGeneralConstraint* AddGeneralConstraint(const IGeneralExpression* expression, const IVariable* variable,
                                           const char* name) override;
  void AddGeneralConstraintObject(const IGeneralConstraint* constraint) override;
  void RemoveGeneralConstraint(IGeneralConstraint* constraint) override;
  void AddVariables(std::size_t count, const double* lower_bounds, std::size_t lower_bounds_count,
                    const double* upper_bounds, std::size_t upper_bounds_count, const double* objective_coeffs,
                    std::size_t objective_coeffs_count, const int* types, std::size_t types_count) override;
  void SetObjective(const double* q, std::size_t q_rows, std::size_t q_columns, const double* linear_coeffs,
                    std::size_t linear_coeffs_count, int sense) override;
  void SetObjectiveSparse(const double* q_values, const int* q_column_indexes, const int* q_row_starts,
                          std::size_t q_rows, std::size_t q_columns, const double* linear_coeffs,
                          std::size_t linear_coeffs_count, int sense) override;
  std::int32_t AddConstraint(const double* q, std::size_t q_rows, std::size_t q_columns, const double* linear_coeffs,
                             std::size_t linear_coeffs_count, double rhs, int sense) override;
  std::int32_t AddConstraintSparse(const double* q_values, const int* q_column_indexes, const int* q_row_starts,
                                   std::size_t q_rows, std::size_t q_columns, double rhs, const double* linear_coeffs,
                                   std::size_t linear_coeffs_count, int sense) override;
  std::int32_t AddConstraintLinearSparse(const double* coeffs, const int* variable_indexes, std::size_t count,
                                         int sense, double rhs) override;
  void Release() override;

  // For the remote preparation: a double option and a copy of a string
  // option, failing like GetDblParam / GetStringParam (0.0 / empty text).
  double get_option_double(const char* name);
  std::string get_option_string(const char* name);

  // Refills remote_settings from the options, the objective sense and the
  // environment for a remote start (solving/model_remote_settings.cpp).
  void fill_remote_settings();

  // The file paths behind Read* and Write* (model_files.cpp). Format codes: 0
  // by the file name's extension, 1 MPS, 2 LP. A read replaces the whole
  // contents or nothing; the remote solve writes the model it uploads through
  // write_model. A null or empty names-mapping file means none.
  void read_model(const char* path, unsigned int format);
  void write_model(const char* path, int format, const char* names_mapping_file);

  std::string auxiliary_text;
  std::shared_ptr<ModelBuilder> builder;
  std::unordered_map<std::string, double> mip_start_values;
  VelquoraOptions options;
  CalculationSettings remote_settings;
  std::string calc_uid;
  ILogCallback* log_callback_object = nullptr;
  std::string remote_log;

 private:
  // The adds from an expression handle of kind Impl: kInvalidExpressionMessage
  // for a null or foreign handle.
  template <class Impl, class Interface>
  IConstraint* add_constraint_from(const Interface* expression, const char* name, double lower, double upper);
  // The shared end of every constraint add: `terms` refer to variables of
  // `bound` (null when unbound); a model other than this one is refused with
  // `foreign_message`.
  IConstraint* add_constraint_from_terms(const record::LinearTerms& terms, const ModelBuilder* bound, const char* name,
                                         double lower, double upper, int foreign_message);
  // The objective from a linear or quadratic expression handle.
  template <class Impl, class Interface>
  void set_objective_from(const Interface* expression, objective_sense sense);
};

// True when the terms hold a linear or a quadratic term.
bool has_terms(const record::LinearTerms& terms);

// Runs the once-per-process numeric-locale step, then makes a model.
ModelImpl* create_model();

}  // namespace velquora::cpp_impl
