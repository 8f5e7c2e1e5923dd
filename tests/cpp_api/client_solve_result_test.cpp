// The result wrappers over a result of the test's own (this build has no
// solver to produce one): figures, values by object and by name, failures
// thrown with the result's text, and the arrays reached by a cast.

#include <map>

#include "../support/fake_result.h"
#include "client_fixture.h"

namespace velquora::test {
namespace {

// Values by name; a getter asked for a reduced cost fails, as a result
// without duals does. `with_arrays` decides whether the arrays are offered.
class StubResult : public ISolveResultEx {
 public:
  // Keeps a reference to the test's counter so that Release can be counted after the object is
  // gone.
  explicit StubResult(int& releases) : releases_(releases) {}

  // Counts the release and then deletes the object. Because the destructor is private, Release is
  // the only way to destroy it, and the object must be created with new.
  void Release() override {
    ++releases_;
    delete this;
  }
  // The code comes from text_: ok() clears it and fail() sets it, so the code reports only the
  // most recent getter call.
  int GetErrorCode() const override { return text_.empty() ? 0 : -1; }
  const char* GetErrorText() const override { return text_.c_str(); }
  solve_result GetSolveResult() override { return ok(success); }
  solution_status GetSolutionStatus() override { return ok(optimal); }
  double GetRelativeGap() override { return ok(0.01); }
  int GetIterationsCount() override { return ok(12); }
  // 5 << 32 does not fit in 32 bits, so it shows whether the node count keeps all 64 bits on its
  // way through the wrapper.
  std::int64_t GetProcessedNodesCount() override { return ok(std::int64_t{5} << 32); }
  double GetObjectiveFunctionValue() override { return ok(7.5); }
  double GetBestBoundValue() override { return ok(7.0); }
  double GetSolveTime() override { return ok(0.25); }
  double GetVariableValue(const IVariable* variable) override {
    // Looks the value up by the variable's name, so by-object and by-name lookups give the same
    // value.
    return GetVariableValueByName(const_cast<IVariable*>(variable)->GetName());
  }
  double GetVariableValueByName(const char* name) override { return ok(value_of(name)); }
  double GetDualValue(const IConstraint*) override { return ok(-1.0); }
  double GetDualValueByName(const char*) override { return ok(-1.0); }
  // Both reduced-cost getters fail, setting the text and returning 0, in the same way as a result
  // that has no duals.
  double GetReducedCost(const IVariable*) override { return fail("нет приведённых стоимостей"); }
  double GetReducedCostByName(const char*) override { return fail("нет приведённых стоимостей"); }
  double GetExpressionValueLinear(const ILinearExpression*) override { return ok(3.0); }
  double GetExpressionValueQuad(const IQuadExpression*) override { return ok(4.0); }
  // Writing the solution always fails, so the wrapper has to turn the error text into an
  // exception.
  void WriteSolution(const char*) override { fail("Невозможно записать файл [x]"); }
  const double* GetValuesArray(std::size_t* count) override { return array(values_, count); }
  const double* GetDualValuesArray(std::size_t* count) override { return array(duals_, count); }
  // No reduced costs are offered: the count is set to 0 and the pointer is null.
  const double* GetReducedCostsArray(std::size_t* count) override { return array({}, count); }

 private:
  ~StubResult() override = default;

  template <class T>
  T ok(T value) {
    text_.clear();
    return value;
  }
  double fail(const char* text) {
    text_ = text;
    return 0.0;
  }
  double value_of(const char* name) const {
    const auto found = values_by_name_.find(name);
    return found != values_by_name_.end() ? found->second : 0.0;
  }
  // Sets the count to the size and returns null for an empty array instead of data().
  const double* array(const std::vector<double>& values, std::size_t* count) {
    *count = values.size();
    // Otherwise returns a pointer into this object's own vector, which stays valid only as long as
    // the object lives.
    return values.empty() ? nullptr : values.data();
  }

  int& releases_;
  std::string text_;
  std::map<std::string, double> values_by_name_{{"x", 1.5}, {"y", 2.5}};
  std::vector<double> values_{1.5, 2.5};
  std::vector<double> duals_{-1.0};
};

TEST(ClientSolveResult, FiguresAndValuesByObjectAndByName) {
  ClientModel m;
  int releases = 0;
  {
    // The wrapper takes ownership of the stub, so leaving this scope must release it exactly once,
    // as the check after the block confirms.
    const SolveResult result(new StubResult(releases));
    EXPECT_EQ(result.get_solve_result(), success);
    EXPECT_EQ(result.get_solution_status(), optimal);
    EXPECT_EQ(result.get_relative_gap(), 0.01);
    EXPECT_EQ(result.get_iterations_count(), 12);
    EXPECT_EQ(result.get_nodes_count(), std::int64_t{5} << 32);
    EXPECT_EQ(result.get_objective_value(), 7.5);
    EXPECT_EQ(result.get_best_bound(), 7.0);
    EXPECT_EQ(result.get_solve_time(), 0.25);
    // The variable is looked up by its name "y", which maps to 2.5.
    EXPECT_EQ(result.get_variable_value(m.y), 2.5);
    EXPECT_EQ(result.get_variable_value("x"), 1.5);
    // A name the stub does not hold gives 0, and no exception is thrown.
    EXPECT_EQ(result.get_variable_value("nobody"), 0.0);
    EXPECT_EQ(result.get_dual_value("c"), -1.0);
    EXPECT_EQ(result.get_dual_value(Constraint(m.x <= 1.0)), -1.0);
    // A linear expression goes to the linear getter (3.0) and a product goes to the quadratic
    // getter (4.0), which shows that the wrapper dispatches on the kind of expression.
    EXPECT_EQ(result.get_expression_value(m.x + 1.0), 3.0);
    EXPECT_EQ(result.get_expression_value(m.x * m.y), 4.0);
  }
  EXPECT_EQ(releases, 1);
}

TEST(ClientSolveResult, FailuresCarryTheResultsText) {
  ClientModel m;
  int releases = 0;
  const SolveResult result(new StubResult(releases));
  const std::vector<std::pair<const char*, std::function<void()>>> failing = {
      {"reduced cost", [&] { result.get_reduced_cost(m.x); }},
      {"reduced cost by name", [&] { result.get_reduced_cost("x"); }},
      {"write_solution", [&] { result.write_solution("x"); }},
  };
  for (const auto& [what, call] : failing) {
    SCOPED_TRACE(what);
    // The code -1 and the non-empty message both come from the text set by fail().
    const velquora_exception e = thrown(call);
    EXPECT_EQ(e.get_code(), -1);
    EXPECT_STRNE(e.what(), "");
    // The call that follows a failure clears the text, so an earlier error does not leak into a
    // later call.
    EXPECT_EQ(result.get_iterations_count(), 12);  // the next call is clean
  }
}

TEST(ClientSolveResult, ArraysStayValidWhileACopyLives) {
  int releases = 0;
  auto first = std::make_unique<MatrixSolveResult>(new StubResult(releases));
  // The copy shares the library result, so resetting the first wrapper releases nothing, and the
  // arrays stay readable through the copy.
  const MatrixSolveResult copy = *first;
  first.reset();
  std::size_t count = 99;
  const double* values = copy.get_solution_vector(&count);
  ASSERT_EQ(count, 2u);
  EXPECT_EQ(values[1], 2.5);
  EXPECT_EQ(copy.get_dual_values_vector(&count)[0], -1.0);
  // An empty array comes back as null with the count set to 0, even though the incoming count held
  // a leftover value.
  EXPECT_EQ(copy.get_reduced_costs_vector(&count), nullptr);
  EXPECT_EQ(count, 0u);
  EXPECT_EQ(releases, 0);
  // The stub implements the extended interface, so the cast succeeds.
  EXPECT_NE(copy.get_interface_ex(), nullptr);
}

// A result that offers no arrays: the cast fails and the getters throw.
TEST(ClientSolveResult, ResultWithoutArraysThrowsInsteadOfDereferencingNull) {
  const MatrixSolveResult plain(new FakeResult);
  EXPECT_EQ(plain.get_interface_ex(), nullptr);
  std::size_t count = 0;
  // Without the extended interface, the getter throws the text for missing arrays instead of
  // dereferencing a null pointer.
  EXPECT_STREQ(thrown([&] { plain.get_solution_vector(&count); }).what(), client_text::kNoResultArrays);

  const MatrixSolveResult empty(static_cast<ISolveResult*>(nullptr));
  EXPECT_EQ(empty.get_interface_ex(), nullptr);
  // A null result is reported with a different text from a result that merely lacks arrays.
  EXPECT_STREQ(thrown([&] { empty.get_dual_values_vector(&count); }).what(), client_text::kNoObject);
}

}  // namespace
}  // namespace velquora::test
