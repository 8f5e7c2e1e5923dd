#pragma once

// A model fed from arrays and matrices: variables in bulk, quadratic
// objectives and constraints from dense row-major or CSR matrices, linear
// rows from sparse arrays. The arrays are read during the call only.

#include <cstddef>
#include <vector>

#include "velquora/client/model.h"

namespace velquora {

class MatrixModel : public Model {
 public:
  explicit MatrixModel(const char* name = nullptr) : Model(name) {}

  using Model::add_constraint;
  using Model::set_objective;

  // The matrix interface of the held model; null for an empty handle.
  IMatrixModel* get_matrix_interface() const { return dynamic_cast<IMatrixModel*>(handle().get()); }

  // Each bound array and the type array hold one value for every variable
  // or `count` values; the objective array none (null) or `count`.
  void add_variables(const double* lower_bounds, std::size_t lower_bounds_size, const double* upper_bounds,
                     std::size_t upper_bounds_size, const double* obj_values, std::size_t obj_values_size,
                     const variable_type* var_types, std::size_t var_types_size, std::size_t count) {
    const std::vector<int> types(var_types, var_types + (var_types != nullptr ? var_types_size : 0));
    matrix_call([&](IMatrixModel& m) {
      m.AddVariables(count, lower_bounds, lower_bounds_size, upper_bounds, upper_bounds_size, obj_values,
                     obj_values_size, var_types != nullptr ? types.data() : nullptr, var_types_size);
    });
  }
  // One half of x'Px plus q'x; a null P for a linear objective.
  void set_objective(const double* P, std::size_t P_rows, std::size_t P_cols, const double* q, std::size_t q_size,
                     objective_sense sense) {
    matrix_call([&](IMatrixModel& m) { m.SetObjective(P, P_rows, P_cols, q, q_size, sense); });
  }
  void set_objective(const double* P_data, const int* P_indices, const int* P_indptr, std::size_t P_rows,
                     std::size_t P_cols, const double* q, std::size_t q_size, objective_sense sense) {
    matrix_call(
        [&](IMatrixModel& m) { m.SetObjectiveSparse(P_data, P_indices, P_indptr, P_rows, P_cols, q, q_size, sense); });
  }
  // One half of x'Px plus q'x, sense r. The row's position is not needed.
  void add_constraint(const double* P, std::size_t P_rows, std::size_t P_cols, const double* q, std::size_t q_size,
                      double r, constraint_sense sense) {
    matrix_call([&](IMatrixModel& m) { m.AddConstraint(P, P_rows, P_cols, q, q_size, r, sense); });
  }
  void add_constraint(const double* P_data, const int* P_indices, const int* P_indptr, std::size_t P_rows,
                      std::size_t P_cols, double r, const double* q, std::size_t q_size, constraint_sense sense) {
    matrix_call([&](IMatrixModel& m) {
      m.AddConstraintSparse(P_data, P_indices, P_indptr, P_rows, P_cols, r, q, q_size, sense);
    });
  }
  // One linear row of `count` coefficients and their variable indexes.
  void add_constraints(const double* values, const int* indices, std::size_t count, constraint_sense sense,
                       double rhs) {
    matrix_call([&](IMatrixModel& m) { m.AddConstraintLinearSparse(values, indices, count, sense, rhs); });
  }
  // Not tested, unlike Model::clear.
  void clear() { matrix_interface().Clear(); }

 private:
  IMatrixModel& matrix_interface() const {
    IMatrixModel* model = dynamic_cast<IMatrixModel*>(&handle().object());  // throws when empty
    if (model == nullptr) throw velquora_exception(-1, client_text::kNotMatrixModel);
    return *model;
  }

  template <class Op>
  void matrix_call(Op op) {
    IMatrixModel& model = matrix_interface();
    op(model);
    client_detail::check(model);
  }
};

}  // namespace velquora
