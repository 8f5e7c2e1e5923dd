#pragma once

// A solve result of the test's own, for the code that reads results: the
// figures are fields the test sets, values by object or name are zero, and
// it offers no whole arrays (it is not an ISolveResultEx).

#include <cstdint>

#include "velquora/solve_result.h"

namespace velquora::test {

class FakeResult : public ISolveResult {
 public:
  explicit FakeResult(solve_result code = success) : code(code) {}

  void Release() override { delete this; }
  int GetErrorCode() const override { return 0; }
  const char* GetErrorText() const override { return ""; }
  solve_result GetSolveResult() override { return code; }
  solution_status GetSolutionStatus() override { return figure(status); }
  double GetRelativeGap() override { return figure(gap); }
  int GetIterationsCount() override { return figure(iterations); }
  std::int64_t GetProcessedNodesCount() override { return figure(nodes); }
  double GetObjectiveFunctionValue() override { return figure(objective); }
  double GetBestBoundValue() override { return figure(best_bound); }
  double GetSolveTime() override { return figure(time); }
  double GetVariableValue(const IVariable*) override { return 0; }
  double GetVariableValueByName(const char*) override { return 0; }
  double GetDualValue(const IConstraint*) override { return 0; }
  double GetDualValueByName(const char*) override { return 0; }
  double GetReducedCost(const IVariable*) override { return 0; }
  double GetReducedCostByName(const char*) override { return 0; }
  double GetExpressionValueLinear(const ILinearExpression*) override { return 0; }
  double GetExpressionValueQuad(const IQuadExpression*) override { return 0; }
  void WriteSolution(const char*) override {}

  solve_result code;
  solution_status status = optimal;
  double gap = 0;
  int iterations = 0;
  std::int64_t nodes = 0;
  double objective = 0;
  double best_bound = 0;
  double time = 0;
  // How many of the figures above were read.
  int figures_read = 0;

 private:
  template <class V>
  V figure(V value) {
    ++figures_read;
    return value;
  }
};

}  // namespace velquora::test
