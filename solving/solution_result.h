#pragma once

// What the local and the remote result answer alike from a solution by name
// and the model that was solved: values, dual values and reduced costs by
// object or by name, values of expressions, the solution file and the whole
// arrays in the model's order. `Derived` supplies `held_solution()`, the
// numeric getters and, for the arrays, `ready_array`: an array it already
// holds in model order, or null to have one built from the names.

#include <cmath>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "core/catalog_ids.h"
#include "core/error_info.h"
#include "files/solution_file.h"
#include "model/model_builder.h"
#include "velquora/constraint.h"
#include "velquora/solve_result.h"
#include "velquora/variable.h"

namespace velquora::cpp_impl {

// Which whole array: its name map and the model's elements it follows.
enum class ResultArray { values, duals, reduced_costs };

// The value under `name` in `map`; 0.0 for a null name or a name without one.
double value_by_name(const SolutionValueMap& map, const char* name);

// The value of a linear or quadratic expression handle of the library under
// the solution's values by name; kInvalidExpressionMessage for a null or
// foreign handle, kRemovedExpressionVariableMessage when a term's variable
// has been removed.
double linear_expression_value(const ILinearExpression* expression, const SolutionValueMap& values);
double quad_expression_value(const IQuadExpression* expression, const SolutionValueMap& values);

// Fills `buffer` with one entry per visible variable (values, reduced costs)
// or constraint (dual values) of `model`, each the map's value under the
// element's name, 0.0 without one; names the model does not know are skipped.
void fill_model_array(std::vector<double>& buffer, ModelBuilder& model, const SolutionValueMap& map, ResultArray array);

template <class Derived>
class SolutionResult : public ErrorInfoBase<ISolveResultEx> {
 public:
  explicit SolutionResult(std::shared_ptr<ModelBuilder> model) : model_builder(std::move(model)) {}

  double GetVariableValue(const IVariable* variable) override {
    if (variable == nullptr) return cleared(0.0);
    return GetVariableValueByName(const_cast<IVariable*>(variable)->GetName());
  }
  double GetVariableValueByName(const char* name) override {
    return guarded(this, 0.0, [&] {
      check_precise();
      return by_name(held().value_map(), name);
    });
  }
  double GetDualValue(const IConstraint* constraint) override {
    if (constraint == nullptr) return cleared(0.0);
    return GetDualValueByName(const_cast<IConstraint*>(constraint)->GetName());
  }
  double GetDualValueByName(const char* name) override {
    return guarded(this, 0.0, [&] { return dual_answer(held().dual_map(), name, kNoDualValuesMessage); });
  }
  double GetReducedCost(const IVariable* variable) override {
    if (variable == nullptr) return cleared(0.0);
    return GetReducedCostByName(const_cast<IVariable*>(variable)->GetName());
  }
  double GetReducedCostByName(const char* name) override {
    return guarded(this, 0.0, [&] { return dual_answer(held().reduced_cost_map(), name, kNoReducedCostsMessage); });
  }
  double GetExpressionValueLinear(const ILinearExpression* expression) override {
    return guarded(this, 0.0, [&] {
      check_precise();
      check_names();
      return linear_expression_value(expression, held().value_map());
    });
  }
  double GetExpressionValueQuad(const IQuadExpression* expression) override {
    return guarded(this, 0.0, [&] {
      check_precise();
      check_names();
      return quad_expression_value(expression, held().value_map());
    });
  }
  void WriteSolution(const char* file_name) override {
    guarded(this, [&] {
      check_precise();
      if (file_name == nullptr) throw_catalog_error(kSolutionWriteMessage, "null");
      if (!write_solution_file(held(), file_name)) throw_catalog_error(kSolutionWriteMessage, file_name);
    });
  }
  const double* GetValuesArray(std::size_t* count) override {
    return whole_array(ResultArray::values, values_array, count);
  }
  const double* GetDualValuesArray(std::size_t* count) override {
    return whole_array(ResultArray::duals, duals_array, count);
  }
  const double* GetReducedCostsArray(std::size_t* count) override {
    return whole_array(ResultArray::reduced_costs, reduced_costs_array, count);
  }

  // The solved model; empty for a result rebuilt without one.
  std::shared_ptr<ModelBuilder> model_builder;
  std::vector<double> values_array;
  std::vector<double> duals_array;
  std::vector<double> reduced_costs_array;
  // Why the solution's names are not the model's (a names-mapping file that
  // could not be read); empty when they are. Values then answer under the
  // names they came with only.
  std::string names_failure;

 private:
  // A numerically imprecise solution answers nothing.
  void check_precise() {
    if (GetSolutionStatus() == imprecise) throw_catalog_error(kImpreciseSolutionMessage);
  }

  void check_names() {
    if (!names_failure.empty()) throw_error("%s", names_failure.c_str());
  }

  // A name without a value is no answer while the names are unmapped: the
  // value may sit under the name the solver saw.
  double by_name(const SolutionValueMap& map, const char* name) {
    if (name != nullptr && map.find(name) == map.end()) check_names();
    return value_by_name(map, name);
  }

  const UniversalSolution& held() { return static_cast<Derived&>(*this).held_solution(); }

  double cleared(double value) {
    clear_error();
    return value;
  }

  // Dual values and reduced costs are missing altogether when the solution
  // has neither kind.
  double dual_answer(const SolutionValueMap& map, const char* name, int missing_message) {
    check_precise();
    if (held().dual_map().empty() && held().reduced_cost_map().empty()) {
      throw_catalog_error(missing_message);
    }
    return by_name(map, name);
  }

  const double* whole_array(ResultArray array, std::vector<double>& buffer, std::size_t* count) {
    clear_error();
    if (count != nullptr) *count = 0;
    if (GetSolutionStatus() == imprecise) return nullptr;
    if (!names_failure.empty()) {
      set_error(-1, names_failure);
      return nullptr;
    }
    if (const std::vector<double>* ready = static_cast<Derived&>(*this).ready_array(array)) {
      if (count != nullptr) *count = ready->size();
      return ready->empty() ? nullptr : ready->data();
    }
    if (std::isnan(GetObjectiveFunctionValue())) return nullptr;
    if (buffer.empty() && model_builder) {
      const UniversalSolution& solution = held();
      const SolutionValueMap& map = array == ResultArray::values  ? solution.value_map()
                                    : array == ResultArray::duals ? solution.dual_map()
                                                                  : solution.reduced_cost_map();
      fill_model_array(buffer, *model_builder, map, array);
    }
    if (buffer.empty()) return nullptr;
    if (count != nullptr) *count = buffer.size();
    return buffer.data();
  }
};

}  // namespace velquora::cpp_impl
