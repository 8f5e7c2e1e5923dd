#pragma once

/* MatrixModel_ functions: bulk operations over arrays. */

#include "velquora/c/base.h"
#include "velquora/c/model.h"

/* The model as Model_Create returned it: the bulk functions take it as it is. */
typedef VelquoraModel VelquoraMatrixModel;

#ifdef __cplusplus
extern "C" {
#endif

/* Variable indexes are visible indexes; an array may be NULL where noted,
   otherwise it holds the number of entries given with it. Types, senses of
   rows and the objective sense are the values of velquora/c/enumerations.h.
   A failure leaves the model unchanged; read it with Model_GetErrorCode. */

/* Bounds and types: 1 entry for all variables or one per variable;
   objective coefficients (may be NULL): none or one per variable. */
VELQUORA_API void MatrixModel_AddVariables(VelquoraMatrixModel* model, size_t count, const double* lower_bounds,
                                           size_t lower_bounds_count, const double* upper_bounds,
                                           size_t upper_bounds_count, const double* objective_coeffs,
                                           size_t objective_coeffs_count, const int* types, size_t types_count);
/* Replaces the objective's terms by one half of x'Qx (q row-major, may be
   NULL) plus the linear coefficients (may be NULL). */
VELQUORA_API void MatrixModel_SetObjective(VelquoraMatrixModel* model, const double* q, size_t q_rows, size_t q_columns,
                                           const double* linear_coeffs, size_t linear_coeffs_count, int sense);
/* The same with Q in compressed sparse rows (q_rows + 1 row starts). */
VELQUORA_API void MatrixModel_SetObjectiveSparse(VelquoraMatrixModel* model, const double* q_values,
                                                 const int* q_column_indexes, const int* q_row_starts, size_t q_rows,
                                                 size_t q_columns, const double* linear_coeffs,
                                                 size_t linear_coeffs_count, int sense);
/* Each returns the new row's record position, -1 on failure. */
VELQUORA_API int32_t MatrixModel_AddConstraint(VelquoraMatrixModel* model, const double* q, size_t q_rows,
                                               size_t q_columns, const double* linear_coeffs,
                                               size_t linear_coeffs_count, double rhs, int sense);
VELQUORA_API int32_t MatrixModel_AddConstraintSparse(VelquoraMatrixModel* model, const double* q_values,
                                                     const int* q_column_indexes, const int* q_row_starts,
                                                     size_t q_rows, size_t q_columns, double rhs,
                                                     const double* linear_coeffs, size_t linear_coeffs_count,
                                                     int sense);
VELQUORA_API int32_t MatrixModel_AddConstraintLinearSparse(VelquoraMatrixModel* model, const double* coeffs,
                                                           const int* variable_indexes, size_t count, int sense,
                                                           double rhs);
/* row_count rows over one shared index array; values row-major (row_count
   times row_length). Adds every row or none. */
VELQUORA_API void MatrixModel_AddConstraintsLinearSparse(VelquoraMatrixModel* model, const double* values,
                                                         const int* variable_indexes, size_t row_length,
                                                         const int* senses, const double* rhs, size_t row_count);

#ifdef __cplusplus
}
#endif
