// Bulk operations: variables, objective and rows from dense and CSR arrays,
// with every size rule checked before anything changes.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "builder_fixture.h"
#include "core/format.h"
#include "core/message_catalog.h"
#include "model/matrix_model.h"
#include "model/model_builder.h"
#include "model/model_impl.h"
#include "velquora/names_holder.h"
#include "velquora/variable.h"

namespace velquora::cpp_impl {
namespace {

using test::own;
using test::Owned;

// The bound a one-sided row gets on its open side.
constexpr double kInf = std::numeric_limits<double>::infinity();

// Returns the unformatted catalog message. Cases that take arguments pass it through format_string
// themselves.
std::string catalog(int index) { return MessageCatalog::get_message(index); }

// Each test gets a fresh ModelImpl, released in the destructor. record() reads the builder's
// stored model, so checks see what was actually stored, not only what getters report.
class MatrixModelTest : public ::testing::Test {
 protected:
  MatrixModelTest() : model(create_model()) {}
  ~MatrixModelTest() override { model->Release(); }

  // n continuous variables with bounds [0, 10].
  void add_variables(std::size_t n) {
    const double lower = 0.0, upper = 10.0;
    const int type = 0;
    // A count of 1 spreads that one value to all n variables. A null objective with count 0 leaves
    // the objective alone. An ASSERT failing in this void helper ends only the helper.
    model->AddVariables(n, &lower, 1, &upper, 1, nullptr, 0, &type, 1);
    ASSERT_EQ(model->GetErrorCode(), 0) << model->GetErrorText();
  }

  record::Model& record() { return *model->builder->model; }
  // Looks the name id for a record position up in the shared names holder.
  std::string variable_name(std::int32_t position) {
    return get_names_holder()->get_name(model->builder->variables.name_id(position));
  }
  std::string row_name(std::int32_t position) {
    return get_names_holder()->get_name(model->builder->constraints.name_id(position));
  }
  void expect_error(const std::string& text) {
    EXPECT_EQ(model->GetErrorCode(), -1);
    EXPECT_EQ(std::string(model->GetErrorText()), text);
  }

  ModelImpl* model;
};

// Compares term by term in order, so the order of quadratic terms matters as well as their values.
void expect_quad(const std::vector<record::QuadTerm>& terms, const std::vector<record::QuadTerm>& expected) {
  ASSERT_EQ(terms.size(), expected.size());
  for (std::size_t k = 0; k < terms.size(); ++k) {
    EXPECT_EQ(terms[k].index1, expected[k].index1) << k;
    EXPECT_EQ(terms[k].index2, expected[k].index2) << k;
    EXPECT_DOUBLE_EQ(terms[k].coefficient, expected[k].coefficient) << k;
  }
}

TEST_F(MatrixModelTest, AddVariablesSpreadsSingleEntriesAndDropsTinyCoefficients) {
  const double lower = 0.0;
  const double upper[] = {1, 2, 3};
  const double objective[] = {1, 0, 1e-15};
  const int type = integer;
  // Lower and type have count 1 and are spread. Upper and objective have count 3 and are read one
  // per variable. The objective entries 0 and 1e-15 are dropped, leaving only variable 0's
  // coefficient 1.
  model->AddVariables(3, &lower, 1, upper, 3, objective, 3, &type, 1);
  ASSERT_EQ(model->GetErrorCode(), 0) << model->GetErrorText();
  ASSERT_EQ(model->GetVariablesCount(), 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(record().variables[i].type, integer);
    EXPECT_EQ(record().variables[i].lower, 0.0);
    EXPECT_EQ(record().variables[i].upper, upper[i]);
    // Variables added without names get x# and their position.
    EXPECT_EQ(variable_name(i), "x#" + std::to_string(i));
  }
  ASSERT_EQ(record().objective.linear.size(), 1u);
  EXPECT_EQ(record().objective.linear[0].index, 0);
  EXPECT_EQ(record().objective.linear[0].coefficient, 1.0);
}

TEST_F(MatrixModelTest, AddVariablesNormalisesTypesAndBinaryBounds) {
  const double lower[] = {0, 0, -3};
  const double upper[] = {1, 1, 0.6};
  const int types[] = {7, -1, binary};
  // The unknown type codes 7 and -1 are stored as continuous. The binary variable's bounds [-3,
  // 0.6] are stored as [0, 1].
  model->AddVariables(3, lower, 3, upper, 3, nullptr, 0, types, 3);
  ASSERT_EQ(model->GetErrorCode(), 0) << model->GetErrorText();
  EXPECT_EQ(record().variables[0].type, continuous);
  EXPECT_EQ(record().variables[1].type, continuous);
  EXPECT_EQ(record().variables[2].type, binary);
  EXPECT_EQ(record().variables[2].lower, 0.0);
  EXPECT_EQ(record().variables[2].upper, 1.0);
}

TEST_F(MatrixModelTest, AddVariablesRefusesBadSizesBeforeAddingAnything) {
  const double zero[] = {0, 0, 0}, one[] = {1, 1, 1}, two[] = {2, 2, 2}, half[] = {0.5, 0.5, 0.5};
  const int cont[] = {0, 0, 0}, ints[] = {integer, integer, integer};
  struct Case {
    std::size_t n;
    const double* lower;
    std::size_t lower_count;
    const double* upper;
    std::size_t upper_count;
    const double* objective;
    std::size_t objective_count;
    const int* types;
    std::size_t types_count;
    std::string text;
  };
  // Cases: n of 0 fails. A count that is neither 1 nor n fails for its array, and so does a null
  // array with a nonzero count. An objective may be null only with count 0. A spread lower of 2
  // above upper 1 fails with both values formatted. Integer variables with a bound of 0.5 fail.
  const Case cases[] = {
      {0, zero, 1, one, 1, nullptr, 0, cont, 1, catalog(128)},
      {3, zero, 2, one, 1, nullptr, 0, cont, 1, catalog(129)},
      {3, nullptr, 1, one, 1, nullptr, 0, cont, 1, catalog(129)},
      {3, zero, 1, one, 0, nullptr, 0, cont, 1, catalog(130)},
      {3, zero, 1, nullptr, 3, nullptr, 0, cont, 1, catalog(130)},
      {3, zero, 1, one, 1, nullptr, 0, cont, 2, catalog(131)},
      {3, zero, 1, one, 1, nullptr, 0, nullptr, 1, catalog(131)},
      {3, zero, 1, one, 1, one, 2, cont, 1, catalog(132)},
      {3, zero, 1, one, 1, nullptr, 3, cont, 1, catalog(132)},
      {3, two, 1, one, 3, nullptr, 0, cont, 1, format_string(catalog(115).c_str(), 1.0, 2.0)},
      {3, half, 3, one, 1, nullptr, 0, ints, 3, format_string(catalog(113).c_str(), 0.5)},
      {3, zero, 1, half, 1, nullptr, 0, ints, 1, format_string(catalog(114).c_str(), 0.5)},
      // Record positions are 32-bit; the count is refused before any array is read.
      {std::size_t{1} << 31, zero, 1, one, 1, nullptr, 0, cont, 1,
       "Кол-во элементов модели не может превышать 2147483647"},
  };
  // One variable exists first, so each case can show that nothing was added and nothing changed.
  add_variables(1);
  for (const Case& c : cases) {
    model->AddVariables(c.n, c.lower, c.lower_count, c.upper, c.upper_count, c.objective, c.objective_count, c.types,
                        c.types_count);
    SCOPED_TRACE(c.text);
    expect_error(c.text);
    EXPECT_EQ(model->GetVariablesCount(), 1);
    EXPECT_EQ(record().variables.size(), 1u);
  }
}

TEST_F(MatrixModelTest, ObjectiveFromDenseAndSparseMatrixIsHalfOfXQX) {
  add_variables(2);
  // Row-major Q = [[1,2],[4,3]]. Half of x'Qx is 0.5·x0² + 0.5·(2+4)·x0x1 + 0.5·3·x1², giving the
  // terms 0.5, 3 and 1.5. The linear 0 is dropped, and sense 1 means maximize.
  const double q[] = {1, 2, 4, 3};
  const double linear[] = {5, 0};
  const std::vector<record::QuadTerm> expected = {{0, 0, 0.5}, {0, 1, 3.0}, {1, 1, 1.5}};

  model->SetObjective(q, 2, 2, linear, 2, 1);
  ASSERT_EQ(model->GetErrorCode(), 0) << model->GetErrorText();
  expect_quad(record().objective.quadratic, expected);
  ASSERT_EQ(record().objective.linear.size(), 1u);
  EXPECT_EQ(record().objective.linear[0].coefficient, 5.0);
  EXPECT_EQ(model->GetObjectiveSense(), maximize);

  // Starts {0,2,4} give both rows two entries at columns 0 and 1, the same matrix. The call
  // replaces the whole objective: no linear part, sense 0, minimize.
  const int columns[] = {0, 1, 0, 1};
  const int starts[] = {0, 2, 4};
  model->SetObjectiveSparse(q, columns, starts, 2, 2, nullptr, 0, 0);
  ASSERT_EQ(model->GetErrorCode(), 0) << model->GetErrorText();
  expect_quad(record().objective.quadratic, expected);
  EXPECT_TRUE(record().objective.linear.empty());
  EXPECT_EQ(model->GetObjectiveSense(), minimize);
}

TEST_F(MatrixModelTest, FailedObjectiveUpdateKeepsThePreviousObjective) {
  add_variables(2);
  // Nine values let the 3x3 cases read within bounds. The leading 2x2 identity gives 0.5 on each
  // diagonal.
  const double q[] = {1, 0, 0, 1, 0, 0, 0, 0, 0};
  const double linear[] = {1, 2, 3};
  model->SetObjective(q, 2, 2, linear, 2, 1);
  ASSERT_EQ(model->GetErrorCode(), 0);

  const int columns[] = {0, 1, 2};
  const int decreasing[] = {0, 2, 1};
  const int negative[] = {-1, 0, 1};
  const int good_starts[] = {0, 1, 3};
  struct Case {
    const char* what;
    std::function<void()> call;
    std::string text;
  };
  // 2x3 is not square, and 3x3 exceeds the two variables. A linear count of 3 reaches index 2.
  // Starts that decrease, are negative or are null are refused. With good starts, row 1 spans
  // entries 1..2, and its column 2 is out of range.
  const Case cases[] = {
      {"dense 2x3", [&] { model->SetObjective(q, 2, 3, nullptr, 0, 0); }, catalog(133)},
      {"dense 3x3", [&] { model->SetObjective(q, 3, 3, nullptr, 0, 0); }, catalog(134)},
      {"linear index", [&] { model->SetObjective(nullptr, 0, 0, linear, 3, 0); },
       format_string(catalog(110).c_str(), 2)},
      {"null linear", [&] { model->SetObjective(nullptr, 0, 0, nullptr, 2, 0); }, catalog(163)},
      {"sparse 2x3", [&] { model->SetObjectiveSparse(q, columns, good_starts, 2, 3, nullptr, 0, 0); }, catalog(133)},
      {"decreasing starts", [&] { model->SetObjectiveSparse(q, columns, decreasing, 2, 2, nullptr, 0, 0); },
       catalog(154)},
      {"negative start", [&] { model->SetObjectiveSparse(q, columns, negative, 2, 2, nullptr, 0, 0); }, catalog(154)},
      {"null starts", [&] { model->SetObjectiveSparse(q, columns, nullptr, 2, 2, nullptr, 0, 0); }, catalog(154)},
      {"column index", [&] { model->SetObjectiveSparse(q, columns, good_starts, 2, 2, nullptr, 0, 0); },
       format_string(catalog(110).c_str(), 2)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.call();
    expect_error(c.text);
    // Every refusal leaves the previous quadratic terms, both linear entries and the maximize
    // sense in place.
    expect_quad(record().objective.quadratic, {{0, 0, 0.5}, {1, 1, 0.5}});
    EXPECT_EQ(record().objective.linear.size(), 2u);
    EXPECT_EQ(model->GetObjectiveSense(), maximize);
  }
}

TEST_F(MatrixModelTest, DenseAndSparseRowsTakeBoundsTermsAndFreeNames) {
  add_variables(2);
  const double q[] = {2, 0, 0, 0};
  const double linear[] = {1, 1e-20};
  // Q = [[2,0],[0,0]] gives the term (0,0,1.0). The linear 1e-20 is dropped. less_equal with rhs 4
  // gives bounds [-inf, 4] and the default name C#0.
  const std::int32_t dense = model->AddConstraint(q, 2, 2, linear, 2, 4.0, less_equal);
  ASSERT_EQ(model->GetErrorCode(), 0) << model->GetErrorText();
  const record::Constraint& row = record().constraints[dense];
  EXPECT_EQ(row.lower, -kInf);
  EXPECT_EQ(row.upper, 4.0);
  ASSERT_EQ(row.expression.linear.size(), 1u);
  expect_quad(row.expression.quadratic, {{0, 0, 1.0}});
  EXPECT_EQ(row_name(dense), "C#0");

  const int columns[] = {1};
  // Starts {0,0,1} leave row 0 empty and put value 6 at column 1 in row 1, which halves to
  // (1,1,3). equal with rhs 1 sets both bounds to 1.
  const int starts[] = {0, 0, 1};
  const double value[] = {6};
  const std::int32_t sparse = model->AddConstraintSparse(value, columns, starts, 2, 2, 1.0, nullptr, 0, equal);
  ASSERT_EQ(model->GetErrorCode(), 0) << model->GetErrorText();
  EXPECT_EQ(record().constraints[sparse].lower, 1.0);
  EXPECT_EQ(record().constraints[sparse].upper, 1.0);
  expect_quad(record().constraints[sparse].expression.quadratic, {{1, 1, 3.0}});
  EXPECT_EQ(row_name(sparse), "C#1");
}

TEST_F(MatrixModelTest, RowSizeRulesAddNothing) {
  add_variables(2);
  const double q[9] = {};
  const double linear[] = {1, 2, 3};
  // Column 5 lies beyond the two variables. These arrays serve as CSR columns and as row indexes
  // alike.
  const int columns[] = {0, 5};
  const int starts[] = {0, 1, 2};
  struct Case {
    const char* what;
    std::function<std::int32_t()> call;
    std::string text;
  };
  const Case cases[] = {
      {"dense not square", [&] { return model->AddConstraint(q, 2, 3, nullptr, 0, 0, 0); }, catalog(133)},
      {"dense 3x3", [&] { return model->AddConstraint(q, 3, 3, nullptr, 0, 0, 0); }, catalog(134)},
      {"dense linear count", [&] { return model->AddConstraint(nullptr, 0, 0, linear, 3, 0, 0); }, catalog(138)},
      {"sparse 3x3", [&] { return model->AddConstraintSparse(q, columns, starts, 3, 3, 0, nullptr, 0, 0); },
       catalog(134)},
      {"sparse column", [&] { return model->AddConstraintSparse(q, columns, starts, 2, 2, 0, nullptr, 0, 0); },
       format_string(catalog(110).c_str(), 5)},
      {"sparse linear index",
       [&] { return model->AddConstraintSparse(nullptr, nullptr, nullptr, 0, 0, 0, linear, 3, 0); },
       format_string(catalog(110).c_str(), 2)},
      {"row index", [&] { return model->AddConstraintLinearSparse(linear, columns, 2, 0, 0); },
       format_string(catalog(110).c_str(), 5)},
      {"row null coefficients", [&] { return model->AddConstraintLinearSparse(nullptr, columns, 1, 0, 0); },
       catalog(153)},
      {"row null indexes", [&] { return model->AddConstraintLinearSparse(linear, nullptr, 1, 0, 0); }, catalog(154)},
      // A sense outside the enumeration would make an equation at 0.
      {"dense sense", [&] { return model->AddConstraint(nullptr, 0, 0, nullptr, 0, 1, 99); }, catalog(152)},
      {"sparse sense", [&] { return model->AddConstraintSparse(nullptr, nullptr, nullptr, 0, 0, 1, nullptr, 0, -1); },
       catalog(152)},
      {"row sense", [&] { return model->AddConstraintLinearSparse(linear, columns, 0, 3, 1); }, catalog(152)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Every refused row call returns -1 and stores no row.
    EXPECT_EQ(c.call(), -1);
    expect_error(c.text);
    EXPECT_EQ(model->GetConstraintsCount(), 0);
    EXPECT_TRUE(record().constraints.empty());
  }
}

TEST_F(MatrixModelTest, SparseRowBoundsFollowTheSense) {
  add_variables(2);
  struct Case {
    int sense;
    double lower, upper;
  };
  const Case cases[] = {{equal, 5, 5}, {less_equal, -kInf, 5}, {greater_equal, 5, kInf}};
  // Variable 1 appears twice and stays as two terms, and the zero on variable 0 is dropped. With
  // rhs 5, equal gives [5,5], less_equal [-inf,5] and greater_equal [5,inf].
  const int indexes[] = {1, 1, 0};
  const double coeffs[] = {2, 3, 0};
  for (const Case& c : cases) {
    const std::int32_t row = model->AddConstraintLinearSparse(coeffs, indexes, 3, c.sense, 5.0);
    ASSERT_EQ(model->GetErrorCode(), 0) << model->GetErrorText();
    EXPECT_EQ(record().constraints[row].lower, c.lower) << c.sense;
    EXPECT_EQ(record().constraints[row].upper, c.upper) << c.sense;
    // Repeated variables stay separate terms; the zero is dropped.
    ASSERT_EQ(record().constraints[row].expression.linear.size(), 2u);
    EXPECT_EQ(row_name(row), "C#" + std::to_string(row));
  }
}

TEST_F(MatrixModelTest, RowBlockAddsAllRowsOrNone) {
  add_variables(3);
  const double values[] = {1, 2, 3, 4, 5, 6};
  const int senses[] = {equal, greater_equal};
  const double rhs[] = {1, 2};
  const int good[] = {0, 2};
  // Each row takes row-length consecutive values over the same index list. Row 1 gets 3 and 4 at
  // variables 0 and 2, and greater_equal with rhs 2 sets its lower bound to 2.
  add_constraint_rows(model, values, good, 2, senses, rhs, 2);
  ASSERT_EQ(model->GetErrorCode(), 0) << model->GetErrorText();
  ASSERT_EQ(model->GetConstraintsCount(), 2);
  EXPECT_EQ(record().constraints[1].expression.linear[1].index, 2);
  EXPECT_EQ(record().constraints[1].expression.linear[1].coefficient, 4.0);
  EXPECT_EQ(record().constraints[1].lower, 2.0);

  const int bad[] = {0, 3};
  const double three_rows[] = {1, 1, 1, 1, 1, 1};
  const int three_senses[] = {0, 0, 0};
  const double three_rhs[] = {0, 0, 0};
  // Index 3 lies beyond the three variables, so none of the three rows is added.
  add_constraint_rows(model, three_rows, bad, 2, three_senses, three_rhs, 3);
  expect_error(format_string(catalog(110).c_str(), 3));
  EXPECT_EQ(model->GetConstraintsCount(), 2);

  add_constraint_rows(model, three_rows, good, 2, nullptr, three_rhs, 3);
  expect_error(catalog(152));
  const int last_sense_unknown[] = {0, 1, 99};
  // The first two senses are valid, yet the unknown third one refuses the whole block. Null values
  // with a nonzero row length are refused as well.
  add_constraint_rows(model, three_rows, good, 2, last_sense_unknown, three_rhs, 3);
  expect_error(catalog(152));
  add_constraint_rows(model, nullptr, good, 2, three_senses, three_rhs, 3);
  expect_error(catalog(153));
  EXPECT_EQ(model->GetConstraintsCount(), 2);

  // No coefficients with a zero row length: rows without terms.
  add_constraint_rows(model, nullptr, nullptr, 0, three_senses, three_rhs, 3);
  EXPECT_EQ(model->GetErrorCode(), 0);
  EXPECT_EQ(model->GetConstraintsCount(), 5);
}

TEST_F(MatrixModelTest, IndexesFollowTheVisibleOrderAfterARemoval) {
  add_variables(3);
  // Removing variable 0 moves the last variable into its place. Visible index 0 now maps to record
  // position 2 and index 1 to position 1.
  model->RemoveVar(own(model->GetVariable(0)).get());
  ASSERT_EQ(model->GetVariablesCount(), 2);
  // Index 0 now shows the former last variable (position 2).
  const int indexes[] = {0, 1};
  const double coeffs[] = {1, 1};
  const std::int32_t row = model->AddConstraintLinearSparse(coeffs, indexes, 2, 0, 0);
  ASSERT_EQ(model->GetErrorCode(), 0) << model->GetErrorText();
  EXPECT_EQ(record().constraints[row].expression.linear[0].index, 2);
  EXPECT_EQ(record().constraints[row].expression.linear[1].index, 1);

  const std::string bad = format_string(catalog(110).c_str(), 2);
  const int beyond[] = {2};
  // With two visible variables, index 2 is out of range wherever it appears: a row index, a linear
  // objective of count 3, a dense linear of length 3 or a 3x3 matrix.
  model->AddConstraintLinearSparse(coeffs, beyond, 1, 0, 0);
  expect_error(bad);
  model->SetObjective(nullptr, 0, 0, coeffs, 3, 0);
  expect_error(bad);
  const double linear3[] = {1, 1, 1};
  model->AddConstraint(nullptr, 0, 0, linear3, 3, 0, 0);
  expect_error(catalog(138));
  const double q[9] = {1};
  model->SetObjective(q, 3, 3, nullptr, 0, 0);
  expect_error(catalog(134));
  // Only the one valid row exists after all the refusals.
  EXPECT_EQ(model->GetConstraintsCount(), 1);
}

}  // namespace
}  // namespace velquora::cpp_impl
