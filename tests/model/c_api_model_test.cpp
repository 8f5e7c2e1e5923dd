// The C functions of the model, matrix-model and solve-result families:
// forwards to the interface operations that report through the objects and
// never let an exception out.

#include <gtest/gtest.h>

#include <new>
#include <string>

#include "core/message_catalog.h"
#include "tests/support/fake_result.h"
#include "velquora/c/matrix_model.h"
#include "velquora/c/model.h"
#include "velquora/c/solve_result.h"
#include "velquora/model.h"
#include "velquora/solve_result.h"

namespace {

// The C names of the enumerations' values must never drift from the C++ ones.
constexpr int kSameValues[][2] = {
    {velquora::continuous, VELQUORA_CONTINUOUS},
    {velquora::binary, VELQUORA_BINARY},
    {velquora::integer, VELQUORA_INTEGER},
    {velquora::semicontinuous, VELQUORA_SEMICONTINUOUS},
    {velquora::semiinteger, VELQUORA_SEMIINTEGER},
    {velquora::equal, VELQUORA_EQUAL},
    {velquora::less_equal, VELQUORA_LESS_EQUAL},
    {velquora::greater_equal, VELQUORA_GREATER_EQUAL},
    {velquora::minimize, VELQUORA_MINIMIZE},
    {velquora::maximize, VELQUORA_MAXIMIZE},
    {velquora::constant, VELQUORA_CONSTANT},
    {velquora::variable, VELQUORA_VARIABLE},
    {velquora::minus, VELQUORA_MINUS},
    {velquora::plus, VELQUORA_PLUS},
    {velquora::divide, VELQUORA_DIVIDE},
    {velquora::multiply, VELQUORA_MULTIPLY},
    {velquora::func_square_root, VELQUORA_FUNC_SQUARE_ROOT},
    {velquora::func_sqr, VELQUORA_FUNC_SQR},
    {velquora::func_pow, VELQUORA_FUNC_POW},
    {velquora::func_exp, VELQUORA_FUNC_EXP},
    {velquora::func_log, VELQUORA_FUNC_LOG},
    {velquora::func_log2, VELQUORA_FUNC_LOG2},
    {velquora::func_log10, VELQUORA_FUNC_LOG10},
    {velquora::func_sin, VELQUORA_FUNC_SIN},
    {velquora::func_cos, VELQUORA_FUNC_COS},
    {velquora::func_tan, VELQUORA_FUNC_TAN},
    {velquora::func_logistic, VELQUORA_FUNC_LOGISTIC},
    {velquora::func_tanh, VELQUORA_FUNC_TANH},
    {velquora::func_signpow, VELQUORA_FUNC_SIGNPOW},
    {velquora::invalid_solution, VELQUORA_INVALID_SOLUTION},
    {velquora::optimal, VELQUORA_OPTIMAL},
    {velquora::feasible, VELQUORA_FEASIBLE},
    {velquora::infeasible, VELQUORA_INFEASIBLE},
    {velquora::unbounded, VELQUORA_UNBOUNDED},
    {velquora::infeasible_or_unbounded, VELQUORA_INFEASIBLE_OR_UNBOUNDED},
    {velquora::imprecise, VELQUORA_IMPRECISE},
    {velquora::success, VELQUORA_SUCCESS},
    {velquora::fail, VELQUORA_FAIL},
    {velquora::remote_invalid_api_key, VELQUORA_REMOTE_INVALID_API_KEY},
    {velquora::remote_api_key_not_set, VELQUORA_REMOTE_API_KEY_NOT_SET},
    {velquora::remote_time_amount_is_over, VELQUORA_REMOTE_TIME_AMOUNT_IS_OVER},
    {velquora::remote_time_per_calc_violated, VELQUORA_REMOTE_TIME_PER_CALC_VIOLATED},
    {velquora::remote_fail, VELQUORA_REMOTE_FAIL},
};
// Because all_same is constexpr, the static_assert below walks every pair at compile time, so a
// single C constant that drifts from its C++ value stops the build instead of failing a test run.
constexpr bool all_same() {
  for (const auto& pair : kSameValues)
    if (pair[0] != pair[1]) return false;
  return true;
}
// At namespace scope this check runs whenever the file compiles, whether or not any test is
// selected.
static_assert(all_same(), "a C constant differs from its C++ enumeration value");

// Expected texts are fetched from the catalog by index, so the assertions follow the catalog's
// wording instead of repeating it.
std::string catalog(int index) { return velquora::cpp_impl::MessageCatalog::get_message(index); }
// Copies the returned C string into a std::string so EXPECT_EQ compares contents rather than
// pointer values.
std::string error_text(VelquoraModel* m) { return Model_GetErrorText(m); }

// A result of the test's own: fixed answers, arrays of three values.
class FixedResult : public velquora::ISolveResultEx {
 public:
  // Release deletes the object; ownership passes to SolveResult_Release at the end of the test, so
  // nothing else may delete it.
  void Release() override { delete this; }
  int GetErrorCode() const override { return 7; }
  const char* GetErrorText() const override { return "fixed"; }
  // Each getter returns a fixed value, and the test checks the matching C function against that
  // value.
  velquora::solve_result GetSolveResult() override { return velquora::solve_result(6); }
  velquora::solution_status GetSolutionStatus() override { return velquora::solution_status(2); }
  double GetRelativeGap() override { return 0.25; }
  int GetIterationsCount() override { return 12; }
  // 1 << 40 does not fit in 32 bits, so a node count narrowed to int on its way through the C
  // function would show up as a wrong value.
  std::int64_t GetProcessedNodesCount() override { return std::int64_t{1} << 40; }
  double GetObjectiveFunctionValue() override { return 3.5; }
  double GetBestBoundValue() override { return 3.0; }
  double GetSolveTime() override { return 1.5; }
  double GetVariableValue(const velquora::IVariable*) override { return 1.0; }
  // Only the name "x" gives 2.0 and any other name gives 0.0, so the result shows the name reached
  // the object unchanged.
  double GetVariableValueByName(const char* name) override { return std::string(name) == "x" ? 2.0 : 0.0; }
  double GetDualValue(const velquora::IConstraint*) override { return 3.0; }
  double GetDualValueByName(const char*) override { return 4.0; }
  double GetReducedCost(const velquora::IVariable*) override { return 5.0; }
  double GetReducedCostByName(const char*) override { return 6.0; }
  double GetExpressionValueLinear(const velquora::ILinearExpression*) override { return 7.0; }
  // Throws instead of returning, so the test can check that the C function stops the exception at
  // the boundary.
  double GetExpressionValueQuad(const velquora::IQuadExpression*) override { throw std::bad_alloc(); }
  // Records the path it was given, because WriteSolution returns nothing the test could check.
  void WriteSolution(const char* file_name) override { written = file_name; }
  const double* GetValuesArray(std::size_t* count) override { return array(count); }
  const double* GetDualValuesArray(std::size_t* count) override { return array(count); }
  const double* GetReducedCostsArray(std::size_t* count) override { return array(count); }

  std::string written;
  // The tests compare returned pointers with this array's address, which shows the C functions
  // hand back the object's own storage.
  double values[3] = {1, 2, 3};

 private:
  // The count is written only when the caller supplied somewhere to put it; a null count still
  // gets the array.
  const double* array(std::size_t* count) {
    if (count != nullptr) *count = 3;
    return values;
  }
};

TEST(CApiSolveResult, ForwardsEveryOperation) {
  auto* fixed = new FixedResult;
  // The implicit conversion shows that the C handle type is reachable from the C++ object without
  // a cast, so C functions receive the object directly.
  VelquoraSolveResult* r = fixed;
  EXPECT_EQ(SolveResult_GetSolveResult(r), 6);
  EXPECT_EQ(SolveResult_GetSolutionStatus(r), 2);
  EXPECT_EQ(SolveResult_GetRelativeGap(r), 0.25);
  EXPECT_EQ(SolveResult_GetIterationsCount(r), 12);
  EXPECT_EQ(SolveResult_GetProcessedNodesCount(r), std::int64_t{1} << 40);
  EXPECT_EQ(SolveResult_GetObjectiveFunctionValue(r), 3.5);
  EXPECT_EQ(SolveResult_GetBestBoundValue(r), 3.0);
  EXPECT_EQ(SolveResult_GetSolveTime(r), 1.5);
  EXPECT_EQ(SolveResult_GetVariableValue(r, nullptr), 1.0);
  EXPECT_EQ(SolveResult_GetVariableValueByName(r, "x"), 2.0);
  EXPECT_EQ(SolveResult_GetDualValue(r, nullptr), 3.0);
  EXPECT_EQ(SolveResult_GetDualValueByName(r, "c"), 4.0);
  EXPECT_EQ(SolveResult_GetReducedCost(r, nullptr), 5.0);
  EXPECT_EQ(SolveResult_GetReducedCostByName(r, "x"), 6.0);
  EXPECT_EQ(SolveResult_GetExpressionValueLinear(r, nullptr), 7.0);
  // An exception of the result stops at the boundary with the neutral value.
  EXPECT_EQ(SolveResult_GetExpressionValueQuad(r, nullptr), 0.0);
  // The effect of WriteSolution is checked through the path that FixedResult recorded.
  SolveResult_WriteSolution(r, "out.sol");
  EXPECT_EQ(fixed->written, "out.sol");
  // The error getters are forwarded too and return the object's fixed code 7 and text "fixed".
  EXPECT_EQ(SolveResult_GetErrorCode(r), 7);
  EXPECT_STREQ(SolveResult_GetErrorText(r), "fixed");

  using ArrayFn = const double* (*)(VelquoraSolveResult*, size_t*);
  // Each of the three array getters is called once with a count pointer and once with null; both
  // calls return the same array, and the first also reports 3.
  for (ArrayFn fn : {SolveResult_GetValuesArray, SolveResult_GetDualValuesArray, SolveResult_GetReducedCostsArray}) {
    size_t count = 0;
    EXPECT_EQ(fn(r, &count), fixed->values);
    EXPECT_EQ(count, 3u);
    EXPECT_EQ(fn(r, nullptr), fixed->values);
  }
  // This deletes the FixedResult through its Release, so fixed dangles from here on.
  SolveResult_Release(r);
}

TEST(CApiSolveResult, ArraysOfMissingOrPlainResultsAreEmpty) {
  // A FakeResult serves as the plain case; the same loop also runs every getter on a null handle.
  VelquoraSolveResult* plain = new velquora::test::FakeResult;
  using ArrayFn = const double* (*)(VelquoraSolveResult*, size_t*);
  for (ArrayFn fn : {SolveResult_GetValuesArray, SolveResult_GetDualValuesArray, SolveResult_GetReducedCostsArray}) {
    for (VelquoraSolveResult* r : {static_cast<VelquoraSolveResult*>(nullptr), plain}) {
      // The count starts at 99 so the test shows the function actively writes 0 and does not leave
      // the value untouched.
      size_t count = 99;
      EXPECT_EQ(fn(r, &count), nullptr);
      EXPECT_EQ(count, 0u);
      EXPECT_EQ(fn(r, nullptr), nullptr);
    }
  }
  SolveResult_Release(plain);
  // The test expects releasing a null handle to return without a crash.
  SolveResult_Release(nullptr);
}

TEST(CApiModel, ReportsThroughTheModelsErrorInformation) {
  // The handle from Model_Create must be released with Model_Release, as happens at the end of the
  // test.
  VelquoraModel* m = Model_Create();
  ASSERT_NE(m, nullptr);
  // A fresh model starts with code 0 and an empty text.
  EXPECT_EQ(Model_GetErrorCode(m), 0);
  EXPECT_EQ(error_text(m), "");

  // A failed look-up still hands out a handle to release.
  VelquoraVariable* v = Model_GetVariable(m, 3);
  // Index 3 does not exist in an empty model, so the look-up fails with -1.
  EXPECT_EQ(Model_GetErrorCode(m), -1);
  // The handle is non-null despite the failure, so it still has to be released.
  ASSERT_NE(v, nullptr);
  Variable_Release(v);

  // Solve on this model returns null, and the text is catalog entry 367.
  EXPECT_EQ(Model_Solve(m), nullptr);
  EXPECT_EQ(error_text(m), catalog(367));
  // ComputeIis likewise returns null and leaves code -1.
  EXPECT_EQ(Model_ComputeIis(m), nullptr);
  EXPECT_EQ(Model_GetErrorCode(m), -1);

  // An id the service could not have given asks nothing.
  EXPECT_EQ(Model_GetRemoteSolveLog(m, "id"), nullptr);
  EXPECT_EQ(Model_GetErrorCode(m), -1);

  // A successful call resets the code to 0 and clears the failures set by the calls above.
  Model_SetName(m, "named");
  EXPECT_EQ(Model_GetErrorCode(m), 0);
  EXPECT_STREQ(Model_GetName(m), "named");
  Model_Release(m);
}

TEST(CApiMatrixModel, ForwardsToTheBulkOperations) {
  VelquoraModel* m = Model_Create();
  VelquoraMatrixModel* mm = m;  // the same type: no cast
  const double lower = 0, upper = 1;
  const int type = 1;
  // Three variables are added with bound and type arrays of length 1 and no objective array; the
  // call succeeds, leaving code 0 and a count of 3.
  MatrixModel_AddVariables(mm, 3, &lower, 1, &upper, 1, nullptr, 0, &type, 1);
  EXPECT_EQ(Model_GetErrorCode(m), 0);
  EXPECT_EQ(Model_GetVariablesCount(m), 3);

  // A count of 0 is refused with catalog text 128, even though the arrays are the same ones that
  // just worked.
  MatrixModel_AddVariables(mm, 0, &lower, 1, &upper, 1, nullptr, 0, &type, 1);
  EXPECT_EQ(error_text(m), catalog(128));

  const double values[] = {1, 1, 1, 1, 1, 1};
  // Column 3 lies past the last variable index, 2.
  const int bad[] = {0, 3};
  const int senses[] = {0, 1, 2};
  const double rhs[] = {1, 2, 3};
  // With a bad column the whole batch fails with -1 and the constraint count stays 0, so no
  // constraint of the batch is partly added.
  MatrixModel_AddConstraintsLinearSparse(mm, values, bad, 2, senses, rhs, 3);
  EXPECT_EQ(Model_GetErrorCode(m), -1);
  EXPECT_EQ(Model_GetConstraintsCount(m), 0);

  const int good[] = {0, 2};
  // Single additions return the new constraint's index: 0 here, then 1 and 2, in the order they
  // are added.
  EXPECT_EQ(MatrixModel_AddConstraintLinearSparse(mm, values, good, 2, 1, 4.0), 0);
  // q is a 3x3 matrix given in full to the dense calls; the sparse calls read the same values
  // through columns and starts.
  const double q[] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  EXPECT_EQ(MatrixModel_AddConstraint(mm, q, 3, 3, nullptr, 0, 1.0, 1), 1);
  const int columns[] = {0, 1, 2};
  // Four starts for three rows: row i spans entries starts[i] up to starts[i+1], so each row holds
  // one entry.
  const int starts[] = {0, 1, 2, 3};
  EXPECT_EQ(MatrixModel_AddConstraintSparse(mm, q, columns, starts, 3, 3, 1.0, nullptr, 0, 1), 2);
  // The last argument is the sense: 1 here makes GetObjectiveSense return 1, and the sparse call
  // with 0 sets it back to 0.
  MatrixModel_SetObjective(mm, q, 3, 3, nullptr, 0, 1);
  EXPECT_EQ(Model_GetObjectiveSense(m), 1);
  MatrixModel_SetObjectiveSparse(mm, q, columns, starts, 3, 3, nullptr, 0, 0);
  EXPECT_EQ(Model_GetObjectiveSense(m), 0);
  // The batch that failed above now succeeds with valid columns, raising the count from 3 to 6.
  MatrixModel_AddConstraintsLinearSparse(mm, values, good, 2, senses, rhs, 3);
  EXPECT_EQ(Model_GetErrorCode(m), 0);
  EXPECT_EQ(Model_GetConstraintsCount(m), 6);
  // The quadratic parts added through the matrix calls make the model report itself as nonlinear.
  EXPECT_TRUE(Model_IsNonlinear(m));
  Model_Release(m);
}

}  // namespace
