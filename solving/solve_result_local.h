#pragma once

// The result of a local solve: the engine's solution and run information,
// answered against the solved model.

#include <memory>
#include <vector>

#include "solving/local_engine.h"
#include "solving/solution_result.h"

namespace velquora::cpp_impl {

class SolveResultLocal final : public SolutionResult<SolveResultLocal> {
 public:
  // Takes over the engine's solution and copies its run information.
  SolveResultLocal(std::shared_ptr<ModelBuilder> model, LocalEngine& engine);

  void Release() override;
  solve_result GetSolveResult() override;
  solution_status GetSolutionStatus() override;
  double GetRelativeGap() override;
  int GetIterationsCount() override;
  std::int64_t GetProcessedNodesCount() override;
  double GetObjectiveFunctionValue() override;
  double GetBestBoundValue() override;
  double GetSolveTime() override;

  const UniversalSolution& held_solution() const { return solution; }
  // The engine's arrays in model order, when it gave them.
  const std::vector<double>* ready_array(ResultArray array) const;

  UniversalSolution solution;
  bool complete = false;
  LocalRunInfo run_info;
};

}  // namespace velquora::cpp_impl
