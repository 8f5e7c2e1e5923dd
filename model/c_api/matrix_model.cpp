/*
 * Exposes the matrix-style model building calls to C. Each function casts the C model pointer to
 * IMatrixModel and forwards its raw arrays and their counts unchanged inside c_boundary. Variables
 * are added in bulk. The objective and constraints take their quadratic part either as a dense q
 * matrix or as three sparse arrays with the shape. The single-row adders return an int32 result,
 * with -1 as the fallback. The bulk linear row adder goes through add_constraint_rows rather than
 * a method of the interface.
 */
#include "model/matrix_model.h"
#include "core/error_info.h"
#include "velquora/c/matrix_model.h"
#include "velquora/model.h"

using velquora::cpp_impl::c_boundary;

namespace {
using MatrixModel = VelquoraMatrixModel;

// The C functions take the model as Model_Create returned it: the library's
// model, whose IModel pointer is also its IMatrixModel pointer.
velquora::IMatrixModel* matrix(MatrixModel* m) { return static_cast<velquora::IMatrixModel*>(m); }
}  // namespace

extern "C" {

// Each array comes with its own length beside count, and this wrapper compares none of them before
// forwarding.
void MatrixModel_AddVariables(MatrixModel* m, size_t count, const double* lower_bounds, size_t lower_bounds_count,
                              const double* upper_bounds, size_t upper_bounds_count, const double* objective_coeffs,
                              size_t objective_coeffs_count, const int* types, size_t types_count) {
  c_boundary(m, [&] {
    matrix(m)->AddVariables(count, lower_bounds, lower_bounds_count, upper_bounds, upper_bounds_count, objective_coeffs,
                            objective_coeffs_count, types, types_count);
  });
}
void MatrixModel_SetObjective(MatrixModel* m, const double* q, size_t q_rows, size_t q_columns,
                              const double* linear_coeffs, size_t linear_coeffs_count, int sense) {
  c_boundary(m, [&] { matrix(m)->SetObjective(q, q_rows, q_columns, linear_coeffs, linear_coeffs_count, sense); });
}
// Values, column indexes and row starts, together with q_rows and q_columns, take the place of the
// dense q of MatrixModel_SetObjective.
void MatrixModel_SetObjectiveSparse(MatrixModel* m, const double* q_values, const int* q_column_indexes,
                                    const int* q_row_starts, size_t q_rows, size_t q_columns,
                                    const double* linear_coeffs, size_t linear_coeffs_count, int sense) {
  c_boundary(m, [&] {
    matrix(m)->SetObjectiveSparse(q_values, q_column_indexes, q_row_starts, q_rows, q_columns, linear_coeffs,
                                  linear_coeffs_count, sense);
  });
}
int32_t MatrixModel_AddConstraint(MatrixModel* m, const double* q, size_t q_rows, size_t q_columns,
                                  const double* linear_coeffs, size_t linear_coeffs_count, double rhs, int sense) {
  return c_boundary(m, -1, [&] {
    return matrix(m)->AddConstraint(q, q_rows, q_columns, linear_coeffs, linear_coeffs_count, rhs, sense);
  });
}
// Here rhs comes before the linear coefficients, unlike in MatrixModel_AddConstraint, and that
// order is kept when forwarding.
int32_t MatrixModel_AddConstraintSparse(MatrixModel* m, const double* q_values, const int* q_column_indexes,
                                        const int* q_row_starts, size_t q_rows, size_t q_columns, double rhs,
                                        const double* linear_coeffs, size_t linear_coeffs_count, int sense) {
  return c_boundary(m, -1, [&] {
    return matrix(m)->AddConstraintSparse(q_values, q_column_indexes, q_row_starts, q_rows, q_columns, rhs,
                                          linear_coeffs, linear_coeffs_count, sense);
  });
}
// Here sense comes before rhs, the reverse of the two other single-row adders.
int32_t MatrixModel_AddConstraintLinearSparse(MatrixModel* m, const double* coeffs, const int* variable_indexes,
                                              size_t count, int sense, double rhs) {
  return c_boundary(m, -1,
                    [&] { return matrix(m)->AddConstraintLinearSparse(coeffs, variable_indexes, count, sense, rhs); });
}
// Every row is added inside a single c_boundary call, and nothing is returned to the caller.
void MatrixModel_AddConstraintsLinearSparse(MatrixModel* m, const double* values, const int* variable_indexes,
                                            size_t row_length, const int* senses, const double* rhs, size_t row_count) {
  c_boundary(m, [&] {
    velquora::cpp_impl::add_constraint_rows(matrix(m), values, variable_indexes, row_length, senses, rhs, row_count);
  });
}

}  // extern "C"
