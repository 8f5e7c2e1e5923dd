// The texts of solve and IIS results, over stand-in result objects.

#include <gtest/gtest.h>

#include <string>

#include "python/text_forms.h"

namespace velquorapy {
namespace {

// A result with fixed figures; reading a value of a failed result fails the test.
class StandInSolveResult : public velquora::ISolveResult {
 public:
  StandInSolveResult(velquora::solve_result code, double gap) : code_(code), gap_(gap) {}
  void Release() override { delete this; }
  int GetErrorCode() const override { return 0; }
  const char* GetErrorText() const override { return ""; }
  velquora::solve_result GetSolveResult() override { return code_; }
  velquora::solution_status GetSolutionStatus() override { return figure(velquora::optimal); }
  double GetRelativeGap() override { return figure(gap_); }
  int GetIterationsCount() override { return 0; }
  std::int64_t GetProcessedNodesCount() override { return 0; }
  double GetObjectiveFunctionValue() override { return figure(1234.5); }
  double GetBestBoundValue() override { return figure(-0.5); }
  double GetSolveTime() override { return 0; }
  double GetVariableValue(const velquora::IVariable*) override { return 0; }
  double GetVariableValueByName(const char*) override { return 0; }
  double GetDualValue(const velquora::IConstraint*) override { return 0; }
  double GetDualValueByName(const char*) override { return 0; }
  double GetReducedCost(const velquora::IVariable*) override { return 0; }
  double GetReducedCostByName(const char*) override { return 0; }
  double GetExpressionValueLinear(const velquora::ILinearExpression*) override { return 0; }
  double GetExpressionValueQuad(const velquora::IQuadExpression*) override { return 0; }
  void WriteSolution(const char*) override {}

 private:
  template <class V>
  V figure(V value) {
    EXPECT_EQ(code_, velquora::success) << "a failed result's values were read";
    return value;
  }
  velquora::solve_result code_;
  double gap_;
};

class StandInIisResult : public velquora::IComputeIisResult {
 public:
  explicit StandInIisResult(int code) : code_(code) {}
  void Release() override { delete this; }
  int GetErrorCode() const override { return 0; }
  const char* GetErrorText() const override { return ""; }
  int GetComputeIisResult() override { return code_; }
  int GetModelStatus() override { return 2; }
  bool GetMinimal() override { return true; }
  int GetNumConstraints() override { return 3; }
  int GetNumBounds() override { return 0; }
  double GetComputeIisTime() override { return 0.01234; }
  void WriteIis(const char*) override {}

 private:
  int code_;
};

TEST(ResultTextForms, SuccessfulSolve) {
  const velquora::SolveResult result(new StandInSolveResult(velquora::success, 0.0123));
  EXPECT_EQ(to_string(result),
            "Solve is successful.\nGap: 1.23 %.\nSolution is optimal\nObjective value: 1.23e+03\nBest bound: -0.5");
  const velquora::MatrixSolveResult matrix(new StandInSolveResult(velquora::success, 0.0));
  EXPECT_EQ(to_string(matrix).substr(0, 30), "Solve is successful.\nGap: 0 %.");
}

TEST(ResultTextForms, FailedSolveNamesOnlyTheReason) {
  const struct {
    int code;
    const char* text;
  } cases[] = {{velquora::fail, "Local solver fail"},
               {velquora::remote_invalid_api_key, "Invalid X_API_KEY"},
               {velquora::remote_api_key_not_set, "X_API_KEY not set"},
               {velquora::remote_time_amount_is_over, "Time for remote solve is over for this X_API_KEY"},
               {velquora::remote_time_per_calc_violated, "Time for single remote solve is violated"},
               {velquora::remote_fail, "Remote solver fail"},
               {42, ""}};
  for (const auto& c : cases) {
    const velquora::SolveResult result(new StandInSolveResult(static_cast<velquora::solve_result>(c.code), 0));
    EXPECT_EQ(to_string(result), std::string("Solve is not successful. Reason: ") + c.text);
  }
}

TEST(ResultTextForms, Iis) {
  EXPECT_EQ(to_string(velquora::ComputeIisResult(new StandInIisResult(0))),
            "Compute IIS is successful.\nModel is infeasible\nMinimal: Yes\nConstraints number: 3\n"
            "Bounds number: 0\nTime: 0.0123 s.");
  EXPECT_EQ(to_string(velquora::ComputeIisResult(new StandInIisResult(1))),
            "Compute IIS is not successful. Reason: Local solver fail");
  EXPECT_EQ(to_string(velquora::ComputeIisResult(new StandInIisResult(7))),
            "Compute IIS is not successful. Reason: ");
}

}  // namespace
}  // namespace velquorapy
