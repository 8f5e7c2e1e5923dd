// The texts of solve and IIS results, over stand-in result objects.

#include <gtest/gtest.h>

#include <string>

#include "python/text_forms.h"
#include "tests/support/fake_result.h"

namespace velquorapy {
namespace {

using velquora::test::FakeResult;

// A result with the figures the text shows.
FakeResult* solved(double gap) {
  // Only a successful result carries figures. The gap is a fraction, and the text shows it as a
  // percentage.
  auto* result = new FakeResult(velquora::success);
  result->gap = gap;
  result->objective = 1234.5;
  result->best_bound = -0.5;
  return result;
}

// An IIS result with fixed figures and a chosen outcome code. It never reports an error, and
// Release deletes the object, so it must be created with new.
class StandInIisResult : public velquora::IComputeIisResult {
 public:
  explicit StandInIisResult(int code) : code_(code) {}
  void Release() override { delete this; }
  int GetErrorCode() const override { return 0; }
  const char* GetErrorText() const override { return ""; }
  int GetComputeIisResult() override { return code_; }
  // Model status 2 is shown as an infeasible model.
  int GetModelStatus() override { return 2; }
  bool GetMinimal() override { return true; }
  int GetNumConstraints() override { return 3; }
  int GetNumBounds() override { return 0; }
  // Shown with three significant digits, as 0.0123 s.
  double GetComputeIisTime() override { return 0.01234; }
  void WriteIis(const char*) override {}

 private:
  int code_;
};

TEST(ResultTextForms, SuccessfulSolve) {
  // The gap 0.0123 reads as 1.23 %, and the objective 1234.5 reads as 1.23e+03, with three
  // significant digits.
  const velquora::SolveResult result(solved(0.0123));
  EXPECT_EQ(to_string(result),
            "Solve is successful.\nGap: 1.23 %.\nSolution is optimal\nObjective value: 1.23e+03\nBest bound: -0.5");
  // The matrix form of the result starts with the same text, and a gap of 0.0 shows as 0 %.
  const velquora::MatrixSolveResult matrix(solved(0.0));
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
  // Each failure code maps to its reason, and an unknown code such as 42 leaves the reason empty.
  // figures_read shows that a failed result's gap and objective are never queried.
  for (const auto& c : cases) {
    auto* failed = new FakeResult(static_cast<velquora::solve_result>(c.code));
    const velquora::SolveResult result(failed);
    EXPECT_EQ(to_string(result), std::string("Solve is not successful. Reason: ") + c.text);
    EXPECT_EQ(failed->figures_read, 0) << "a failed result's figures were read";
  }
}

TEST(ResultTextForms, Iis) {
  // Outcome 0 lists every figure. Outcome 1 gives the local failure reason, and the unknown
  // outcome 7 gives an empty reason.
  EXPECT_EQ(to_string(velquora::ComputeIisResult(new StandInIisResult(0))),
            "Compute IIS is successful.\nModel is infeasible\nMinimal: Yes\nConstraints number: 3\n"
            "Bounds number: 0\nTime: 0.0123 s.");
  EXPECT_EQ(to_string(velquora::ComputeIisResult(new StandInIisResult(1))),
            "Compute IIS is not successful. Reason: Local solver fail");
  EXPECT_EQ(to_string(velquora::ComputeIisResult(new StandInIisResult(7))), "Compute IIS is not successful. Reason: ");
}

}  // namespace
}  // namespace velquorapy
