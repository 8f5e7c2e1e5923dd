// The local result, reached through the model's Solve with the tests' engine
// installed, and through the C functions.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "tests/model/builder_fixture.h"
#include "tests/solving/test_engine.h"
#include "tests/support/catalog_text.h"
#include "tests/support/file_text.h"
#include "tests/support/scratch_folder.h"
#include "velquora/c/model.h"
#include "velquora/c/solve_result.h"
#include "velquora/constraint.h"
#include "velquora/factories.h"
#include "velquora/linear_expression.h"
#include "velquora/model.h"
#include "velquora/quad_expression.h"
#include "velquora/solve_result.h"
#include "velquora/variable.h"

namespace velquora::test {
namespace {

// These infinite and NaN values fill the objective, gap and bound columns of the tables below.
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The array an operation gives, with the count it stores.
template <class Operation>
std::vector<double> array_of(Operation operation) {
  // A null array gives an empty vector, whatever count the operation stored.
  std::size_t count = 0;
  const double* data = operation(&count);
  return data == nullptr ? std::vector<double>{} : std::vector<double>(data, data + count);
}

// A model with variables x, y, z and rows c1, c2 (x + y in [1, 4], y in
// [0, 2]); the engine reports values, duals and reduced costs by name.
class LocalResultTest : public ::testing::Test {
 protected:
  // The three variables are bounded to [0, 10], each with objective coefficient 1. The engine
  // reports a value for a name the model lacks, a dual for each row, and a reduced cost for y
  // only.
  void SetUp() override {
    for (const char* name : {"x", "y", "z"}) vars.push_back(model->AddVariable(continuous, name, 0.0, 10.0, 1.0));
    Owned<ILinearExpression> sum = own(CreateLinearExpression());
    sum->AddTerm(vars[0], 1.0);
    sum->AddTerm(vars[1], 1.0);
    rows.push_back(model->AddConstraintLinear2(sum.get(), "c1", 1.0, 4.0));
    Owned<ILinearExpression> single = own(CreateLinearExpression());
    single->AddTerm(vars[1], 1.0);
    rows.push_back(model->AddConstraintLinear2(single.get(), "c2", 0.0, 2.0));
    EngineScript& script = engine_script();
    script.run_info.model_status = 6;
    script.run_info.objective_value = 3.5;
    // The values arrays list only model variables, so the entry for unknown never appears in them.
    script.solution.values = {{"x", 1.5}, {"y", 2.0}, {"z", -1.0}, {"unknown", 9.0}};
    script.solution.dual_values = {{"c1", 0.5}, {"c2", -0.25}};
    script.solution.reduced_costs = {{"y", 0.125}};
  }
  // The handles returned by AddVariable and AddConstraintLinear2 belong to the test, so they are
  // released here.
  void TearDown() override {
    for (IVariable* v : vars) v->Release();
    for (IConstraint* c : rows) c->Release();
  }

  // dynamic_cast gives null if the result lacks the extended interface. The non-fatal check
  // reports only a null from Solve.
  Owned<ISolveResultEx> solve() {
    ISolveResult* result = model->Solve();
    EXPECT_NE(result, nullptr) << model->GetErrorText();
    return own(dynamic_cast<ISolveResultEx*>(result));
  }

  // Declared before model, so the engine scope exists for the model's whole life.
  TestEngineScope engine;
  Owned<IModel> model = own(CreateModel());
  std::vector<IVariable*> vars;
  std::vector<IConstraint*> rows;
};

TEST_F(LocalResultTest, EngineFailuresReachTheModelAndReleaseTheEngine) {
  struct Case {
    std::string engine_text;
    std::string expected;
  };
  // An engine failure passes its text through, with catalog entry 400 when the text is empty.
  // Solve returns null, the code is -1, and the one engine made is released.
  for (const Case& c : {Case{"engine broke", "engine broke"}, Case{"", catalog(400)}}) {
    engine_script().succeeds = false;
    engine_script().error_text = c.engine_text;
    const int released = engine_script().released;
    EXPECT_EQ(model->Solve(), nullptr);
    EXPECT_EQ(model->GetErrorCode(), -1);
    EXPECT_EQ(std::string(model->GetErrorText()), c.expected);
    EXPECT_EQ(engine_script().released, released + 1);
  }
  engine_script().succeeds = true;
  // A later successful solve clears the model's error.
  Owned<ISolveResultEx> result = solve();
  EXPECT_EQ(model->GetErrorCode(), 0);
  // Across the failed and successful solves, every engine made has been released.
  EXPECT_EQ(engine_script().released, engine_script().made);
}

TEST_F(LocalResultTest, EngineStatusGivesSolutionStatusAndResultCode) {
  struct Case {
    int model_status;
    double objective;
    solution_status status;
    solve_result code;
  };
  // Statuses 6 and 7 give optimal, and 8 to 11 each map to their own status with success. Status
  // 11 with an infinite objective instead fails as an invalid solution, while 16 stays feasible
  // even with a NaN objective. Status 13 with -inf, 17, 18, 0 and the unknown 42 fail as invalid,
  // and 19 fails as imprecise.
  const Case cases[] = {
      {6, 1.0, optimal, success},          {7, 1.0, optimal, success},
      {8, 1.0, infeasible, success},       {9, 1.0, infeasible_or_unbounded, success},
      {10, 1.0, unbounded, success},       {11, 1.0, feasible, success},
      {16, kNaN, feasible, success},       {11, kInf, invalid_solution, fail},
      {13, -kInf, invalid_solution, fail}, {17, 1.0, invalid_solution, fail},
      {18, 1.0, invalid_solution, fail},   {19, 1.0, imprecise, fail},
      {0, 1.0, invalid_solution, fail},    {42, 1.0, invalid_solution, fail},
  };
  for (const Case& c : cases) {
    engine_script().run_info.model_status = c.model_status;
    engine_script().run_info.objective_value = c.objective;
    Owned<ISolveResultEx> result = solve();
    EXPECT_EQ(result->GetSolutionStatus(), c.status) << c.model_status;
    EXPECT_EQ(result->GetSolveResult(), c.code) << c.model_status;
  }
}

TEST_F(LocalResultTest, ProvenOptimaHaveNoGap) {
  struct Case {
    int model_status;
    double gap, objective, bound, expected;
  };
  // Status 6 gives 0 even for a reported gap of 0.5. Status 7 turns an infinite gap into 0 when
  // objective and bound are equal (2.0 and 2.0), and keeps the infinity when they differ or both
  // are infinite. It keeps a finite gap as reported. Status 11 keeps an infinite gap even when
  // objective and bound are equal.
  const Case cases[] = {
      {6, 0.5, 1.0, 2.0, 0.0}, {7, kInf, 2.0, 2.0, 0.0},    {7, kInf, 2.0, 2.5, kInf},
      {7, 0.5, 2.0, 2.0, 0.5}, {7, kInf, kInf, kInf, kInf}, {11, kInf, 2.0, 2.0, kInf},
  };
  for (const Case& c : cases) {
    LocalRunInfo& info = engine_script().run_info;
    info.model_status = c.model_status;
    info.relative_gap = c.gap;
    info.objective_value = c.objective;
    info.best_bound = c.bound;
    EXPECT_EQ(solve()->GetRelativeGap(), c.expected) << c.model_status << " " << c.gap << " " << c.bound;
  }
}

TEST_F(LocalResultTest, NumbersComeFromTheRunInformation) {
  LocalRunInfo& info = engine_script().run_info;
  info.best_bound = 3.25;
  info.iteration_count = 17;
  // 2^40 does not fit in 32 bits, so the node count must travel as a 64-bit value.
  info.node_count = std::int64_t{1} << 40;
  info.run_time = 0.75;
  Owned<ISolveResultEx> result = solve();
  EXPECT_EQ(result->GetObjectiveFunctionValue(), 3.5);
  EXPECT_EQ(result->GetBestBoundValue(), 3.25);
  EXPECT_EQ(result->GetIterationsCount(), 17);
  EXPECT_EQ(result->GetProcessedNodesCount(), std::int64_t{1} << 40);
  EXPECT_EQ(result->GetSolveTime(), 0.75);
}

TEST_F(LocalResultTest, ValuesByNameAndByHandle) {
  Owned<ISolveResultEx> result = solve();
  EXPECT_EQ(result->GetVariableValueByName("x"), 1.5);
  EXPECT_EQ(result->GetVariableValue(vars[1]), 2.0);
  EXPECT_EQ(result->GetDualValue(rows[0]), 0.5);
  EXPECT_EQ(result->GetDualValueByName("c2"), -0.25);
  EXPECT_EQ(result->GetReducedCost(vars[1]), 0.125);
  // Names without a value and null arguments are 0.0 without an error.
  EXPECT_EQ(result->GetReducedCostByName("x"), 0.0);
  EXPECT_EQ(result->GetVariableValueByName("nobody"), 0.0);
  EXPECT_EQ(result->GetVariableValueByName(nullptr), 0.0);
  EXPECT_EQ(result->GetVariableValue(nullptr), 0.0);
  EXPECT_EQ(result->GetReducedCost(nullptr), 0.0);
  EXPECT_EQ(result->GetDualValue(nullptr), 0.0);
  // None of these lookups, whether null or unknown, sets an error.
  EXPECT_EQ(result->GetErrorCode(), 0);
}

TEST_F(LocalResultTest, MissingDualsAndReducedCosts) {
  engine_script().solution.dual_values.clear();
  {
    // Reduced costs alone: a dual value is 0.0 without an error.
    Owned<ISolveResultEx> result = solve();
    EXPECT_EQ(result->GetDualValueByName("c1"), 0.0);
    EXPECT_EQ(result->GetErrorCode(), 0);
  }
  engine_script().solution.reduced_costs.clear();
  Owned<ISolveResultEx> result = solve();
  // With neither duals nor reduced costs, a dual query sets code -1 with catalog entry 389, and a
  // reduced-cost query sets entry 390. Both still answer 0.0.
  EXPECT_EQ(result->GetDualValueByName("c1"), 0.0);
  EXPECT_EQ(result->GetErrorCode(), -1);
  EXPECT_EQ(std::string(result->GetErrorText()), catalog(389));
  EXPECT_EQ(result->GetReducedCost(vars[0]), 0.0);
  EXPECT_EQ(std::string(result->GetErrorText()), catalog(390));
  // The next operation starts clean.
  EXPECT_EQ(result->GetObjectiveFunctionValue(), 3.5);
  EXPECT_EQ(result->GetErrorCode(), 0);
  EXPECT_STREQ(result->GetErrorText(), "");
}

TEST_F(LocalResultTest, AnImpreciseSolutionAnswersNothing) {
  engine_script().run_info.model_status = 19;
  Owned<ISolveResultEx> result = solve();
  // Status 19 makes every value query answer 0.0 with code -1 and catalog entry 518.
  const std::string imprecise = catalog(518);
  using Operation = double (*)(ISolveResultEx&, IVariable*);
  // Each lambda runs one query, so the loop checks the imprecise error for each one in turn.
  const Operation operations[] = {
      [](ISolveResultEx& r, IVariable*) { return r.GetVariableValueByName("x"); },
      [](ISolveResultEx& r, IVariable* v) { return r.GetVariableValue(v); },
      [](ISolveResultEx& r, IVariable*) { return r.GetDualValueByName("c1"); },
      [](ISolveResultEx& r, IVariable* v) { return r.GetReducedCost(v); },
  };
  for (Operation operation : operations) {
    EXPECT_EQ(operation(*result, vars[0]), 0.0);
    EXPECT_EQ(result->GetErrorCode(), -1);
    EXPECT_EQ(std::string(result->GetErrorText()), imprecise);
  }
  const ScratchFolder scratch;
  const std::filesystem::path file = scratch.file("imprecise.sol");
  // WriteSolution reports the same error and creates no file.
  result->WriteSolution(file.c_str());
  EXPECT_EQ(std::string(result->GetErrorText()), imprecise);
  EXPECT_FALSE(std::filesystem::exists(file));
  // GetValuesArray returns null and resets count from 99 to 0, but it leaves code 0, so the array
  // query reports no error here.
  std::size_t count = 99;
  EXPECT_EQ(result->GetValuesArray(&count), nullptr);
  EXPECT_EQ(count, 0u);
  EXPECT_EQ(result->GetErrorCode(), 0);
}

TEST_F(LocalResultTest, ArraysByNameFollowTheVisibleOrderAfterRemovals) {
  // Removing x moves z into x's place in the visible order.
  vars[0]->Remove();
  // Removing c1 in the same way leaves c2 as the only visible row.
  rows[0]->Remove();
  Owned<ISolveResultEx> result = solve();
  // The visible order is z then y, so the values are -1.0 and 2.0. z has no reduced cost, so its
  // slot is 0.0, and only c2's dual of -0.25 remains.
  EXPECT_EQ(array_of([&](std::size_t* n) { return result->GetValuesArray(n); }), (std::vector<double>{-1.0, 2.0}));
  EXPECT_EQ(array_of([&](std::size_t* n) { return result->GetDualValuesArray(n); }), (std::vector<double>{-0.25}));
  EXPECT_EQ(array_of([&](std::size_t* n) { return result->GetReducedCostsArray(n); }),
            (std::vector<double>{0.0, 0.125}));
  // Built once: a later change of the model leaves the arrays alone.
  const double* values = result->GetValuesArray(nullptr);
  vars[2]->Remove();
  // The same pointer comes back, and it still starts with z's value even though z is now removed.
  EXPECT_EQ(result->GetValuesArray(nullptr), values);
  EXPECT_EQ(values[0], -1.0);
}

TEST_F(LocalResultTest, ArraysNeedAnObjectiveValue) {
  // A NaN objective makes every array null with count 0, and this sets no error.
  engine_script().run_info.objective_value = kNaN;
  Owned<ISolveResultEx> result = solve();
  std::size_t count = 5;
  EXPECT_EQ(result->GetValuesArray(&count), nullptr);
  EXPECT_EQ(count, 0u);
  EXPECT_EQ(result->GetDualValuesArray(&count), nullptr);
  EXPECT_EQ(result->GetErrorCode(), 0);
}

// With the indexed form, the values array is the engine's own vector storage, not a copy, so its
// pointer equals column_values.data().
TEST_F(LocalResultTest, ArraysOfTheIndexedFormComeAsTheEngineGaveThem) {
  auto indexed = std::make_shared<UniversalSolution::IndexedValues>();
  indexed->column_names = {"x", "y", "z"};
  indexed->row_names = {"c1", "c2"};
  indexed->column_values = {7.0, 8.0, 9.0};
  engine_script().solution = UniversalSolution{};
  engine_script().solution.indexed_values = indexed;
  Owned<ISolveResultEx> result = solve();
  std::size_t count = 0;
  const double* values = result->GetValuesArray(&count);
  EXPECT_EQ(values, indexed->column_values.data());
  EXPECT_EQ(count, 3u);
  // No duals from the engine: the model's rows, each 0.0.
  EXPECT_EQ(array_of([&](std::size_t* n) { return result->GetDualValuesArray(n); }), (std::vector<double>{0.0, 0.0}));
  // By name through the indexed form's maps.
  EXPECT_EQ(result->GetVariableValueByName("y"), 8.0);
  EXPECT_EQ(result->GetVariableValue(vars[2]), 9.0);
}

TEST_F(LocalResultTest, ExpressionValues) {
  Owned<ISolveResultEx> result = solve();
  Owned<ILinearExpression> linear = own(CreateLinearExpression());
  linear->AddTerm(vars[0], 2.0);
  linear->AddTerm(vars[2], 3.0);
  linear->AddConstant(0.5);
  // With the engine's values x = 1.5 and z = -1.0: 2*1.5 + 3*(-1) + 0.5 = 0.5.
  EXPECT_EQ(result->GetExpressionValueLinear(linear.get()), 2.0 * 1.5 - 3.0 + 0.5);
  Owned<IQuadExpression> quad = own(CreateQuadExpression());
  quad->AddTerm(vars[0], vars[1], 2.0);
  // 2*x*y = 2*1.5*2.0 = 6.
  EXPECT_EQ(result->GetExpressionValueQuad(quad.get()), 1.5 * 2.0 * 2.0);
  // A row's expression is its view on the model.
  Owned<ILinearExpression> row = own(rows[0]->GetLinearExpression());
  // Row c1 is x + y = 1.5 + 2.0 = 3.5.
  EXPECT_EQ(result->GetExpressionValueLinear(row.get()), 3.5);
  EXPECT_EQ(result->GetErrorCode(), 0);

  EXPECT_EQ(result->GetExpressionValueLinear(nullptr), 0.0);
  // A null expression answers 0.0 with catalog entry 391.
  EXPECT_EQ(std::string(result->GetErrorText()), catalog(391));
  vars[2]->Remove();
  // Once z leaves the model, an expression that still holds z answers 0.0 with code -1 and catalog
  // entry 116.
  EXPECT_EQ(result->GetExpressionValueLinear(linear.get()), 0.0);
  EXPECT_EQ(result->GetErrorCode(), -1);
  EXPECT_EQ(std::string(result->GetErrorText()), catalog(116));
}

TEST_F(LocalResultTest, WritesItsSolution) {
  Owned<ISolveResultEx> result = solve();
  const ScratchFolder scratch;
  const std::filesystem::path file = scratch.file("local_result.sol");
  result->WriteSolution(file.c_str());
  EXPECT_EQ(result->GetErrorCode(), 0);
  const std::string text = read_text(file);
  // The file holds the name followed by the value, as in x 1.5.
  EXPECT_NE(text.find("x 1.5"), std::string::npos) << text;

  const std::string missing = scratch.file("no_such_folder/a.sol");
  // A path in a missing folder sets code -1 and catalog entry 392, which names that path.
  result->WriteSolution(missing.c_str());
  EXPECT_EQ(result->GetErrorCode(), -1);
  EXPECT_EQ(std::string(result->GetErrorText()), catalog(392, missing.c_str()));
}

TEST_F(LocalResultTest, TheResultOutlivesItsModel) {
  // y is removed before solving, so the array holds x and z (1.5 and -1.0), and it can still be
  // read after the model is destroyed.
  vars[1]->Remove();
  Owned<ISolveResultEx> result = solve();
  model.reset();
  EXPECT_EQ(array_of([&](std::size_t* n) { return result->GetValuesArray(n); }), (std::vector<double>{1.5, -1.0}));
}

TEST_F(LocalResultTest, CFunctionsForwardToTheResult) {
  // The C model handle is the interface pointer itself, converted implicitly.
  VelquoraModel* c_model = model.get();
  VelquoraSolveResult* result = Model_Solve(c_model);
  ASSERT_NE(result, nullptr);
  // The fixture's engine status 6, which gives optimal, reads as 1 through the C function.
  EXPECT_EQ(SolveResult_GetSolutionStatus(result), 1);
  EXPECT_EQ(SolveResult_GetVariableValueByName(result, "y"), 2.0);
  // The C array gives both rows' duals, c1 then c2.
  EXPECT_EQ(array_of([&](std::size_t* n) { return SolveResult_GetDualValuesArray(result, n); }),
            (std::vector<double>{0.5, -0.25}));
  SolveResult_Release(result);
}

// No TestEngineScope is created here, so Solve and ComputeIis both return null with code -1 and
// catalog entry 367.
TEST(LocalSolving, WithoutAnEngineSolveAndComputeIisAreNotProvided) {
  Owned<IModel> model = own(CreateModel());
  EXPECT_EQ(model->Solve(), nullptr);
  EXPECT_EQ(model->GetErrorCode(), -1);
  EXPECT_EQ(std::string(model->GetErrorText()), catalog(367));
  EXPECT_EQ(model->ComputeIis(), nullptr);
  EXPECT_EQ(std::string(model->GetErrorText()), catalog(367));
}

}  // namespace
}  // namespace velquora::test
