// Entry of the extension module. PYBIND11_MODULE checks at import that the
// interpreter is the version the module was built for, and turns a failure
// of the body into ImportError.

#include "python/bindings.h"
#include "python/value_holder.h"

namespace py = pybind11;

PYBIND11_MODULE(velquorapy, m) {
  // Docstrings are exactly the texts given to each binding.
  py::options options;
  options.disable_function_signatures();

  // The registration order: kVelquoraInf, the enumerations, SolveResult,
  // Constraint, GeneralConstraint, Variable, LinearExpression,
  // QuadExpression, GeneralExpression, Model, VelquoraException, sum,
  // MatrixModel, MatrixSolveResult, MathFunc.
  velquorapy::bind_enumerations(m);
  velquorapy::bind_solve_result(m);
  velquorapy::bind_constraint(m);
  velquorapy::bind_general_constraint(m);
  velquorapy::bind_variable(m);
  velquorapy::bind_linear_expression(m);
  velquorapy::bind_quad_expression(m);
  velquorapy::bind_general_expression(m);
  velquorapy::bind_model(m);
  velquorapy::bind_exception(m);
  velquorapy::bind_sum(m);
  velquorapy::bind_matrix_model(m);
  velquorapy::bind_matrix_solve_result(m);
  velquorapy::bind_math_func(m);
  velquorapy::keep_out_of_instance_map<velquora::Variable, velquora::LinearExpression, velquora::QuadExpression,
                                       velquora::GeneralExpression, velquora::Constraint, velquora::GeneralConstraint,
                                       velquora::SolveResult, velquora::MatrixSolveResult>();
}
