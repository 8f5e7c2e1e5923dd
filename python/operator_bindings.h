#pragma once

// Python operators of the four operand classes. Every registration carries
// the operator flag, so an operand of no registered kind gives NotImplemented
// and Python tries the reflected method of the other operand. The operand
// classes also set __array_ufunc__ to None: a NumPy array or scalar on the
// left then defers to these operators instead of broadcasting over them.

#include <pybind11/operators.h>
#include <pybind11/pybind11.h>

#include <functional>

#include "python/math_functions.h"

namespace velquorapy {

// Registers name for each of Others, in order, as GE(self) op other, GE
// being lift.
template <typename Op, typename... Others, typename Self>
void def_lifted(pybind11::class_<Self>& cls, const char* name) {
  (cls.def(name,
           [](const Self& self, const Others& other) { return Op()(lift(self), other); },
           pybind11::is_operator()),
   ...);
}

void bind_variable_operators(pybind11::class_<velquora::Variable>& cls);
void bind_linear_operators(pybind11::class_<velquora::LinearExpression>& cls);
void bind_quad_operators(pybind11::class_<velquora::QuadExpression>& cls);
void bind_general_operators(pybind11::class_<velquora::GeneralExpression>& cls);

}  // namespace velquorapy
