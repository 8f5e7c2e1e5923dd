#pragma once

// The outcome of a solve: codes, figures, values by object and by name, and
// for the matrix model the whole arrays; the result of an IIS computation.

#include <cstddef>
#include <cstdint>

#include "velquora/client/constraint.h"
#include "velquora/client/handle.h"
#include "velquora/client/linear_expression.h"
#include "velquora/client/quad_expression.h"
#include "velquora/client/variable.h"
#include "velquora/factories.h"
#include "velquora/solve_result.h"

namespace velquora {

class SolveResult {
 public:
  // Takes over a result a solve returned.
  explicit SolveResult(ISolveResult* result) : handle_(result) {}
  // The result of an earlier remote calculation, names mapped back through
  // the names-mapping file. Not tested: a failed calculation still gives a
  // result, which reports the failure through its getters.
  SolveResult(const char* calc_uid, const char* name_mapping_file)
      : handle_(CreateSolveResult(calc_uid, name_mapping_file)) {}

  solve_result get_solve_result() const {
    return handle_.call([](ISolveResult& r) { return r.GetSolveResult(); });
  }
  solution_status get_solution_status() const {
    return handle_.call([](ISolveResult& r) { return r.GetSolutionStatus(); });
  }
  double get_relative_gap() const {
    return handle_.call([](ISolveResult& r) { return r.GetRelativeGap(); });
  }
  int get_iterations_count() const {
    return handle_.call([](ISolveResult& r) { return r.GetIterationsCount(); });
  }
  std::int64_t get_nodes_count() const {
    return handle_.call([](ISolveResult& r) { return r.GetProcessedNodesCount(); });
  }
  double get_objective_value() const {
    return handle_.call([](ISolveResult& r) { return r.GetObjectiveFunctionValue(); });
  }
  double get_best_bound() const {
    return handle_.call([](ISolveResult& r) { return r.GetBestBoundValue(); });
  }
  double get_solve_time() const {
    return handle_.call([](ISolveResult& r) { return r.GetSolveTime(); });
  }
  double get_variable_value(const Variable& var) const {
    return handle_.call([&](ISolveResult& r) { return r.GetVariableValue(var.get_interface()); });
  }
  double get_variable_value(const char* var_name) const {
    return handle_.call([&](ISolveResult& r) { return r.GetVariableValueByName(var_name); });
  }
  double get_dual_value(const Constraint& constraint) const {
    return handle_.call([&](ISolveResult& r) { return r.GetDualValue(constraint.get_interface()); });
  }
  double get_dual_value(const char* constraint_name) const {
    return handle_.call([&](ISolveResult& r) { return r.GetDualValueByName(constraint_name); });
  }
  double get_reduced_cost(const Variable& variable) const {
    return handle_.call([&](ISolveResult& r) { return r.GetReducedCost(variable.get_interface()); });
  }
  double get_reduced_cost(const char* var_name) const {
    return handle_.call([&](ISolveResult& r) { return r.GetReducedCostByName(var_name); });
  }
  double get_expression_value(const LinearExpression& expr) const {
    return handle_.call([&](ISolveResult& r) { return r.GetExpressionValueLinear(expr.get_interface()); });
  }
  double get_expression_value(const QuadExpression& expr) const {
    return handle_.call([&](ISolveResult& r) { return r.GetExpressionValueQuad(expr.get_interface()); });
  }
  void write_solution(const char* file_name) const {
    handle_.call([&](ISolveResult& r) { r.WriteSolution(file_name); });
  }

 protected:
  const client_detail::Handle<ISolveResult>& handle() const noexcept { return handle_; }

 private:
  client_detail::Handle<ISolveResult> handle_;
};

// Whole arrays, owned by the library result: valid while any copy of this
// result lives.
class MatrixSolveResult : public SolveResult {
 public:
  explicit MatrixSolveResult(ISolveResult* result) : SolveResult(result) {}
  MatrixSolveResult(const char* calc_uid, const char* name_mapping_file) : SolveResult(calc_uid, name_mapping_file) {}

  // Null for an empty handle or a result without arrays.
  ISolveResultEx* get_interface_ex() const { return dynamic_cast<ISolveResultEx*>(handle().get()); }

  // Each stores the number of entries through `count`; null with a count of
  // 0 when the result holds no values.
  const double* get_solution_vector(std::size_t* count) const { return extended().GetValuesArray(count); }
  const double* get_dual_values_vector(std::size_t* count) const { return extended().GetDualValuesArray(count); }
  const double* get_reduced_costs_vector(std::size_t* count) const { return extended().GetReducedCostsArray(count); }

 private:
  ISolveResultEx& extended() const {
    ISolveResultEx* result = dynamic_cast<ISolveResultEx*>(&handle().object());  // throws when empty
    if (result == nullptr) throw velquora_exception(-1, client_text::kNoResultArrays);
    return *result;
  }
};

class ComputeIisResult {
 public:
  explicit ComputeIisResult(IComputeIisResult* result) : handle_(result) {}

  int get_compute_iis_result() const {
    return handle_.call([](IComputeIisResult& r) { return r.GetComputeIisResult(); });
  }
  int get_model_status() const {
    return handle_.call([](IComputeIisResult& r) { return r.GetModelStatus(); });
  }
  bool get_minimal() const {
    return handle_.call([](IComputeIisResult& r) { return r.GetMinimal(); });
  }
  int get_num_constraints() const {
    return handle_.call([](IComputeIisResult& r) { return r.GetNumConstraints(); });
  }
  int get_num_bounds() const {
    return handle_.call([](IComputeIisResult& r) { return r.GetNumBounds(); });
  }
  double get_compute_iis_time() const {
    return handle_.call([](IComputeIisResult& r) { return r.GetComputeIisTime(); });
  }

 private:
  client_detail::Handle<IComputeIisResult> handle_;
};

}  // namespace velquora
