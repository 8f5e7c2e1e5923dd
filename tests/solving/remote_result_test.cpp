// The remote result over data handed to it, as the remote solve makes it:
// state texts and status words to codes, details, and the arrays of the
// solved model.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "model/model_impl.h"
#include "solving/solve_result_remote.h"
#include "tests/model/builder_fixture.h"
#include "tests/support/catalog_text.h"
#include "velquora/factories.h"
#include "velquora/variable.h"

namespace velquora::test {
namespace {

using cpp_impl::SolveResultRemote;
using nimbarest::RemoteResultData;

nimbarest::RemoteResultData done_data() {
  nimbarest::RemoteResultData data;
  data.state_text = "done";
  data.solution_status_word = "optimal";
  data.details = {{"objective", 4.0},  {"best_bound", 3.5},       {"relative_gap", 0.125},
                  {"iterations", 3.9}, {"processed_nodes", 1e10}, {"solve_time", 0.5}};
  data.solution.write_zeroes = true;
  data.solution.values = {{"x", 1.0}, {"y", 2.0}, {"z", 3.0}};
  data.solution.reduced_costs = {{"z", -1.0}};
  return data;
}

TEST(RemoteResult, StateTextsAndStatusWordsGiveTheCodes) {
  struct Case {
    std::string state_text;
    std::string status_word;
    solve_result code;
    solution_status status;
  };
  const Case cases[] = {
      {"done", "optimal", success, optimal},
      {"done", "feasible", success, feasible},
      {"done", "infeasible_or_unbounded", success, infeasible_or_unbounded},
      {"done", "imprecise", fail, imprecise},
      {"done", "Optimal", success, invalid_solution},
      {"done", "", success, invalid_solution},
      {"invalid_api_key", "", remote_invalid_api_key, invalid_solution},
      {"api_key_not_set", "", remote_api_key_not_set, invalid_solution},
      {"error: TIME_AMOUNT_IS_OVER", "", remote_time_amount_is_over, invalid_solution},
      {"error: TIME_PER_CALC_VIOLATED", "", remote_time_per_calc_violated, invalid_solution},
      {"error: SOLVER_POD_FAILED", "", remote_fail, invalid_solution},
      {"error: CALCULATION_FAILED", "", remote_fail, invalid_solution},
      {"error: SOMETHING_NEW", "", remote_fail, invalid_solution},
      {"", "", fail, invalid_solution},
      {"calculating", "", fail, invalid_solution},
      {"queued", "", fail, invalid_solution},
      {"paused", "", fail, invalid_solution},
  };
  for (const Case& c : cases) {
    nimbarest::RemoteResultData data;
    data.state_text = c.state_text;
    data.solution_status_word = c.status_word;
    Owned<SolveResultRemote> result = own(new SolveResultRemote(nullptr, data));
    EXPECT_EQ(result->GetSolveResult(), c.code) << c.state_text << " / " << c.status_word;
    EXPECT_EQ(result->GetSolutionStatus(), c.status) << c.state_text << " / " << c.status_word;
    EXPECT_EQ(result->GetErrorCode(), 0);
  }
}

TEST(RemoteResult, DetailsAsNumbersAndCounts) {
  Owned<SolveResultRemote> result = own(new SolveResultRemote(nullptr, done_data()));
  EXPECT_EQ(result->GetObjectiveFunctionValue(), 4.0);
  EXPECT_EQ(result->GetBestBoundValue(), 3.5);
  EXPECT_EQ(result->GetRelativeGap(), 0.125);
  EXPECT_EQ(result->GetSolveTime(), 0.5);
  EXPECT_EQ(result->GetIterationsCount(), 3);
  EXPECT_EQ(result->GetProcessedNodesCount(), std::int64_t{10000000000});

  nimbarest::RemoteResultData odd;
  odd.details = {{"iterations", std::numeric_limits<double>::quiet_NaN()}, {"processed_nodes", -1e300}};
  Owned<SolveResultRemote> strange = own(new SolveResultRemote(nullptr, odd));
  EXPECT_EQ(strange->GetIterationsCount(), 0);
  EXPECT_EQ(strange->GetProcessedNodesCount(), std::numeric_limits<std::int64_t>::min());
  EXPECT_TRUE(std::isnan(strange->GetObjectiveFunctionValue()));
}

TEST(RemoteResult, ArraysFollowTheSolvedModelsVisibleOrder) {
  Owned<IModel> model = own(CreateModel());
  std::vector<IVariable*> vars;
  for (const char* name : {"x", "y", "z"}) vars.push_back(model->AddVariable(continuous, name, 0.0, 10.0, 1.0));
  vars[0]->Remove();  // z takes x's place
  auto* impl = dynamic_cast<cpp_impl::ModelImpl*>(model.get());
  Owned<SolveResultRemote> result = own(new SolveResultRemote(impl->builder, done_data()));
  std::size_t count = 0;
  const double* values = result->GetValuesArray(&count);
  ASSERT_EQ(count, 2u);
  EXPECT_EQ(values[0], 3.0);
  EXPECT_EQ(values[1], 2.0);
  const double* reduced = result->GetReducedCostsArray(&count);
  ASSERT_EQ(count, 2u);
  EXPECT_EQ(reduced[0], -1.0);
  // No rows: no dual array.
  EXPECT_EQ(result->GetDualValuesArray(&count), nullptr);
  EXPECT_EQ(count, 0u);
  // No dual values but reduced costs: a dual value is 0.0 without an error.
  EXPECT_EQ(result->GetDualValueByName("c1"), 0.0);
  EXPECT_EQ(result->GetErrorCode(), 0);
  for (IVariable* v : vars) v->Release();

  // A result without a model has no arrays.
  Owned<SolveResultRemote> alone = own(new SolveResultRemote(nullptr, done_data()));
  count = 7;
  EXPECT_EQ(alone->GetValuesArray(&count), nullptr);
  EXPECT_EQ(count, 0u);
  EXPECT_EQ(alone->GetVariableValueByName("y"), 2.0);
}

TEST(RemoteResult, FromNoCalculationIdAskNothing) {
  ::testing::internal::CaptureStdout();
  Owned<ISolveResult> result = own(CreateSolveResult("", ""));
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
  ASSERT_NE(result, nullptr);
  EXPECT_EQ(result->GetSolutionStatus(), invalid_solution);
  EXPECT_EQ(result->GetSolveResult(), fail);
  EXPECT_TRUE(std::isnan(result->GetRelativeGap()));
  EXPECT_EQ(result->GetIterationsCount(), 0);
  EXPECT_EQ(result->GetVariableValueByName("x"), 0.0);
  EXPECT_EQ(result->GetErrorCode(), 0);
  EXPECT_EQ(result->GetDualValueByName("c"), 0.0);
  EXPECT_EQ(result->GetErrorCode(), -1);
  EXPECT_EQ(std::string(result->GetErrorText()), catalog(389));
  // Null texts count as empty.
  Owned<ISolveResult> from_null = own(CreateSolveResult(nullptr, nullptr));
  EXPECT_EQ(from_null->GetSolutionStatus(), invalid_solution);
}

}  // namespace
}  // namespace velquora::test
