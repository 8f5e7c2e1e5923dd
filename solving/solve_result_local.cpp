/*
 * Holds the result of a local solve. The constructor takes the engine's solution and run
 * information once, and the getters answer only from those copies. GetSolutionStatus maps the
 * engine's model status to the library's solution status, and GetSolveResult is derived from it.
 * ready_array hands the engine's index-ordered arrays straight to SolutionResult, which builds
 * arrays from names only when that returns null.
 */
#include "solving/solve_result_local.h"

#include <cmath>
#include <limits>

namespace velquora::cpp_impl {

SolveResultLocal::SolveResultLocal(std::shared_ptr<ModelBuilder> model, LocalEngine& engine)
    : SolutionResult(std::move(model)) {
  solution = engine.take_solution();
  run_info = engine.run_info();
  complete = true;
  // A proven optimum has no gap, whatever the engine left in it.
  const double largest = std::numeric_limits<double>::max();
  // The gap is cleared for every proven optimum. It is also cleared for an optimum within the gap
  // whose gap is infinite while the objective is finite and equal to the best bound; for example,
  // objective 5, bound 5 and gap inf give a gap of 0.
  if (run_info.model_status == kEngineOptimal ||
      (run_info.model_status == kEngineOptimalWithinGap && run_info.relative_gap > largest &&
       std::abs(run_info.objective_value) <= largest && run_info.objective_value == run_info.best_bound)) {
    run_info.relative_gap = 0.0;
  }
}

void SolveResultLocal::Release() { delete this; }

solution_status SolveResultLocal::GetSolutionStatus() {
  clear_error();
  switch (run_info.model_status) {
    case kEngineOptimal:
    case kEngineOptimalWithinGap: return optimal;
    case kEngineInfeasible: return infeasible;
    case kEngineInfeasibleOrUnbounded: return infeasible_or_unbounded;
    case kEngineUnbounded: return unbounded;
    case kEngineImprecise: return imprecise;
    default: break;
  }
  // A stop inside the engine's stopped range counts as feasible only while the objective is not
  // infinite: a time limit reached with objective 12.5 gives feasible, while one with +inf gives
  // invalid_solution.
  const bool stopped = run_info.model_status >= kEngineFirstStopped && run_info.model_status <= kEngineLastStopped;
  return stopped && !std::isinf(run_info.objective_value) ? feasible : invalid_solution;
}

solve_result SolveResultLocal::GetSolveResult() {
  const solution_status status = GetSolutionStatus();
  // Only invalid and imprecise solutions are failures; infeasible and unbounded outcomes still
  // count as success.
  return status == invalid_solution || status == imprecise ? fail : success;
}

double SolveResultLocal::GetRelativeGap() {
  clear_error();
  return run_info.relative_gap;
}

int SolveResultLocal::GetIterationsCount() {
  clear_error();
  return run_info.iteration_count;
}

std::int64_t SolveResultLocal::GetProcessedNodesCount() {
  clear_error();
  return run_info.node_count;
}

double SolveResultLocal::GetObjectiveFunctionValue() {
  clear_error();
  return run_info.objective_value;
}

double SolveResultLocal::GetBestBoundValue() {
  clear_error();
  return run_info.best_bound;
}

double SolveResultLocal::GetSolveTime() {
  clear_error();
  return run_info.run_time;
}

const std::vector<double>* SolveResultLocal::ready_array(ResultArray array) const {
  // A null return without indexed values makes SolutionResult build the array from the solution's
  // name maps.
  if (!complete || !solution.indexed_values) return nullptr;
  const UniversalSolution::IndexedValues& indexed = *solution.indexed_values;
  switch (array) {
    // Column values are returned even when empty, whereas empty duals and reduced costs return
    // null so that they fall back to the name maps.
    case ResultArray::values: return &indexed.column_values;
    case ResultArray::duals: return indexed.row_duals.empty() ? nullptr : &indexed.row_duals;
    case ResultArray::reduced_costs:
      return indexed.column_reduced_costs.empty() ? nullptr : &indexed.column_reduced_costs;
  }
  return nullptr;
}

}  // namespace velquora::cpp_impl
