#pragma once

// Kept for callers outside the library's own operations: nothing in the
// library reads or writes a model through this form.
//
// The matrix form of a model: per-column and per-row bound and cost lists,
// the constraint matrix in compressed columns, the quadratic objective as a
// compressed symmetric matrix. Indicator constraints, which the form cannot
// express, become ordinary rows with a large coefficient on the indicator
// variable; constraints that would need two rows are split first.

#include <cstdint>
#include <string>
#include <vector>

#include "core/logger.h"
#include "velquora/model_record.h"

namespace velquora::cpp_impl {

struct LpMatrixForm {
  std::int32_t num_columns = 0;
  std::int32_t num_rows = 0;
  std::vector<double> column_costs;
  std::vector<double> column_lower;
  std::vector<double> column_upper;
  // The rows' term constants are already moved into these bounds.
  std::vector<double> row_lower;
  std::vector<double> row_upper;
  // 1: the matrix is stored by columns; 2 or 3: by rows.
  std::int32_t matrix_format = 0;
  std::int32_t matrix_columns = 0;
  std::int32_t matrix_rows = 0;
  // One start per column (or row) and a final one equal to the entry count.
  std::vector<std::int32_t> matrix_starts;
  std::vector<std::int32_t> matrix_indexes;
  std::vector<double> matrix_values;
  // 1 minimise, -1 maximise.
  std::int32_t sense = 1;
  double offset = 0.0;
  std::string model_name;
  std::string objective_name;
  std::vector<std::int32_t> column_name_ids;
  // Empty: no row has a name.
  std::vector<std::int32_t> row_name_ids;
  // Per column, a ColumnKind as its number: 0 continuous, 1 integer (binary
  // too), 2 semi-continuous, 3 semi-integer.
  std::vector<std::uint8_t> integrality;
  // The Hessian Q of the objective's quadratic part x'Qx/2, by columns with
  // both triangles; hessian_dim 0 when there is none.
  std::int32_t hessian_dim = 0;
  std::int32_t hessian_format = 0;
  std::vector<std::int32_t> hessian_starts;
  std::vector<std::int32_t> hessian_indexes;
  std::vector<double> hessian_values;
  // A quadratic objective, a quadratic constraint or a general constraint.
  bool is_nonlinear = false;
  bool quadratic_convex = true;

  // Replaces this object's contents with the record's, the matrix stored by
  // columns. Messages about generated row names go to `log` when given.
  // False, with this object unchanged, when the record refers to a column it
  // does not have.
  bool fill_from_model(const record::Model& record, const VelquoraLogOptions* log);
};

// A copy of `source` in `target` in which every equality indicator
// constraint and every constraint with two different finite bounds is
// replaced by two one-sided ones, named <base>_PART1 (upper bound) and
// <base>_PART2 (lower bound). The base is the constraint's name; unnamed, it
// is INDICATOR_CONSTR_<p> (p counted from 1) for an equality indicator and
// the default name C#<i> (i counted from 0) otherwise. `target` must not be
// `source`.
record::Model& split_constraints(const record::Model& source, record::Model& target);

// Whether every quadratic part has the curvature its side asks for: the
// objective convex when minimised and concave when maximised, a constraint
// with only an upper bound convex and with only a lower bound concave (a
// quadratic constraint with two finite bounds fails). Judged from the signs
// of the diagonal and every 2-by-2 minor that has an off-diagonal term.
bool passes_quadratic_sign_test(const record::Model& record);

// Reads an LP file into `model` through the record reader; the result codes
// are the reader's (0 success, 1 file missing, 2 not an LP model), `model`
// untouched unless 0.
int read_lp_matrix_file(const VelquoraLogOptions& log, const std::string& path, LpMatrixForm& model);

// Writes the matrix form as LP text. 0 on success; -1 when the file cannot
// be opened or written, or the form's lists do not fit together (reported
// through `log`).
int write_lp_matrix_file(const VelquoraLogOptions& log, const std::string& path, const LpMatrixForm& model);

}  // namespace velquora::cpp_impl
