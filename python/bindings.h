#pragma once

// The module body registers its contents family by family, in this order
// (module.cpp); the order decides how overloads and signatures resolve.

#include <pybind11/pybind11.h>

namespace velquorapy {

void bind_enumerations(pybind11::module_& m);  // kVelquoraInf and the seven enumerations
void bind_solve_result(pybind11::module_& m);
void bind_constraint(pybind11::module_& m);
void bind_general_constraint(pybind11::module_& m);
void bind_variable(pybind11::module_& m);
void bind_linear_expression(pybind11::module_& m);
void bind_quad_expression(pybind11::module_& m);
void bind_general_expression(pybind11::module_& m);
void bind_model(pybind11::module_& m);
void bind_exception(pybind11::module_& m);  // VelquoraException and its translation
void bind_sum(pybind11::module_& m);
void bind_matrix_model(pybind11::module_& m);
void bind_matrix_solve_result(pybind11::module_& m);
void bind_math_func(pybind11::module_& m);  // MathFunc, after GeneralExpression

}  // namespace velquorapy
