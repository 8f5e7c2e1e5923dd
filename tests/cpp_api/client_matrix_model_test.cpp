// The matrix model: variables in bulk, objectives and constraints from dense
// and CSR matrices, and sparse linear rows.

#include "client_fixture.h"

namespace velquora::test {
namespace {

MatrixModel with_variables(std::size_t count) {
  MatrixModel model;
  const double lower = 0.0, upper = 10.0;
  const variable_type type = continuous;
  // Arrays of length 1 apply to all count variables, and nullptr with length 0 gives no objective
  // coefficients.
  model.add_variables(&lower, 1, &upper, 1, nullptr, 0, &type, 1, count);
  return model;
}

TEST(ClientMatrixModel, AddVariablesTakesOneValueForAllOrOnePerVariable) {
  MatrixModel model("m");
  const double lower = 1.0, upper = 5.0;
  const variable_type type = integer;
  // Length 1 for lower, upper and type spreads 1, 5 and integer over all 3 variables.
  model.add_variables(&lower, 1, &upper, 1, nullptr, 0, &type, 1, 3);
  ASSERT_EQ(model.get_variables_count(), 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(model.get_variable(i).get_lower_bound(), 1.0);
    EXPECT_EQ(model.get_variable(i).get_upper_bound(), 5.0);
    EXPECT_EQ(model.get_variable(i).get_type(), integer);
  }

  const double lowers[] = {0.0, 1.0};
  // A length of 2 for a count of 3 matches neither one-for-all nor one-per-variable. The call
  // throws and adds no variable.
  const velquora_exception e = thrown([&] { model.add_variables(lowers, 2, &upper, 1, nullptr, 0, &type, 1, 3); });
  EXPECT_EQ(e.get_code(), -1);
  EXPECT_STRNE(e.what(), "");
  EXPECT_EQ(model.get_variables_count(), 3);

  const double objective[] = {1.0, 2.0};
  const variable_type types[] = {binary, continuous};
  // With count 2, the length-2 objective and type arrays give one value per variable, while the
  // length-1 bounds still apply to both. Variable 3 is the first new one.
  model.add_variables(&lower, 1, &upper, 1, objective, 2, types, 2, 2);
  EXPECT_EQ(model.get_variable(3).get_type(), binary);
  EXPECT_EQ(contents(model.get_objective()).terms.size(), 2u);
}

TEST(ClientMatrixModel, ObjectiveFromDenseAndSparseMatrices) {
  MatrixModel model = with_variables(2);
  const double q[] = {1.0, 2.0};
  // nullptr with dimensions 0 gives no quadratic matrix, leaving the linear x#0 + 2x#1. x#i is the
  // name each unnamed variable reads back.
  model.set_objective(nullptr, 0, 0, q, 2, maximize);
  EXPECT_EQ(contents(model.get_objective()), (LinearContents{{{"x#0", 1.0}, {"x#1", 2.0}}, 0.0}));
  EXPECT_EQ(model.get_objective_sense(), maximize);

  const double values[] = {2.0};
  const int indices[] = {1};
  const int starts[] = {0, 1, 1};
  // In CSR form, starts {0,1,1} puts one entry, column 1 with value 2, in row 0 and none in row 1.
  model.set_objective(values, indices, starts, 2, 2, q, 2, minimize);
  EXPECT_EQ(model.get_objective_sense(), minimize);

  const double not_square[] = {1.0, 2.0};
  // A 1x2 matrix is not square, so it is refused.
  EXPECT_EQ(thrown([&] { model.set_objective(not_square, 1, 2, q, 2, minimize); }).get_code(), -1);
}

TEST(ClientMatrixModel, QuadraticConstraintIsHalfOfXPX) {
  MatrixModel model = with_variables(2);
  const double P[] = {1.0, 2.0, 2.0, 4.0};
  const double q[] = {0.0, 1.0};
  // The quadratic part is half of x'Px. With P = [[1,2],[2,4]], x0² gets 0.5, x0x1 gets (2+2)/2 =
  // 2 and x1² gets 2. q adds x#1, and 3 becomes the upper bound under less_equal.
  model.add_constraint(P, 2, 2, q, 2, 3.0, less_equal);
  const Constraint row = model.get_constraint(0);
  EXPECT_EQ(quad_terms(row.get_quad_expression()),
            (std::vector<std::pair<std::string, double>>{{"x#0*x#0", 0.5}, {"x#0*x#1", 2.0}, {"x#1*x#1", 2.0}}));
  EXPECT_EQ(contents(row.get_linear_expression()), (LinearContents{{{"x#1", 1.0}}, 0.0}));
  EXPECT_EQ(row.get_upper_bound(), 3.0);

  // The same matrix in CSR form.
  const double values[] = {1.0, 2.0, 2.0, 4.0};
  const int indices[] = {0, 1, 0, 1};
  const int starts[] = {0, 2, 4};
  // The value 1.0 after the dimensions becomes the lower bound under greater_equal.
  model.add_constraint(values, indices, starts, 2, 2, 1.0, q, 2, greater_equal);
  EXPECT_EQ(quad_terms(model.get_constraint(1).get_quad_expression()), quad_terms(row.get_quad_expression()));
  EXPECT_EQ(model.get_constraint(1).get_lower_bound(), 1.0);

  const double wrong_size[] = {1.0};
  // A 1x1 matrix paired with q of length 2 has mismatched sizes, so it is refused.
  EXPECT_EQ(thrown([&] { model.add_constraint(wrong_size, 1, 1, q, 2, 0.0, equal); }).get_code(), -1);
}

TEST(ClientMatrixModel, SparseLinearRowSkipsTinyCoefficients) {
  MatrixModel model = with_variables(3);
  const double values[] = {1.0, 1e-15, 3.0};
  const int indices[] = {0, 1, 2};
  // 1e-15 gives x#1 no term. equal puts 2 into both bounds.
  model.add_constraints(values, indices, 3, equal, 2.0);
  const Constraint row = model.get_constraint(0);
  EXPECT_EQ(contents(row.get_linear_expression()), (LinearContents{{{"x#0", 1.0}, {"x#2", 3.0}}, 0.0}));
  EXPECT_EQ(row.get_lower_bound(), 2.0);
  EXPECT_EQ(row.get_upper_bound(), 2.0);

  // The model's own methods stay available.
  model.add_constraint(LinearExpression(model.get_variable(0), 1.0), less_equal, 1.0, "c");
  EXPECT_EQ(model.get_constraints_count(), 2);
  // clear removes the variables as well as the constraints.
  model.clear();
  EXPECT_EQ(model.get_variables_count(), 0);
}

}  // namespace
}  // namespace velquora::test
