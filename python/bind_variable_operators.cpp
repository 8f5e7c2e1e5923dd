#include "python/operator_bindings.h"

namespace py = pybind11;

namespace velquorapy {

namespace {

// v ** n: 1.0, v itself, v * v, or a power node.
py::object variable_power(const Variable& v, int n) {
  if (n == 0) return py::float_(1.0);
  if (n == 1) return py::cast(v);
  if (n == 2) {
    QuadExpression square;
    square.add_term(v, v, 1.0);
    return py::cast(square);
  }
  return py::cast(MathFunc::pow(v, static_cast<double>(n)));
}

}  // namespace

void bind_variable_operators(ValueClass<Variable>& cls) {
  const py::is_operator op;
  cls.def(py::self + Real())
      .def(py::self - Real())
      .def(Real() - py::self)
      .def(py::self - py::self)
      .def(Real() + py::self)
      .def(py::self + py::self)
      .def(py::self * Real())
      .def(py::self * py::self)
      .def(py::self / Real())
      .def(Real() * py::self)
      .def(-py::self)
      .def(py::self >= Real())
      .def(py::self <= Real())
      .def(py::self >= py::self)
      .def(py::self == py::self)
      .def(py::self == Real())
      .def("__pow__", &variable_power, op)
      .def(
          "__mul__", [](const Variable& v, const LinearExpression& e) { return v * e; }, op);
  def_lifted<std::multiplies<>, QuadExpression>(cls, "__mul__");
  cls.def(
      "__mul__", [](const Variable& v, const GeneralExpression& g) { return g * v; }, op);
  def_lifted<std::divides<>, Variable, LinearExpression, QuadExpression, GeneralExpression>(cls, "__truediv__");
  cls.def(
         "__add__", [](const Variable& v, const LinearExpression& e) { return v + e; }, op)
      .def(
          "__add__", [](const Variable& v, const QuadExpression& q) { return v + q; }, op)
      .def(
          "__add__", [](const Variable& v, const GeneralExpression& g) { return g + v; }, op)
      .def(
          "__sub__", [](const Variable& v, const LinearExpression& e) { return v - e; }, op)
      .def(
          "__sub__", [](const Variable& v, const QuadExpression& q) { return v - q; }, op)
      .def(
          "__sub__", [](const Variable& v, const GeneralExpression& g) { return -g + v; }, op)
      .def(
          "__eq__", [](const Variable& v, const GeneralExpression& g) { return g == v; }, op)
      .def(
          "__ge__", [](const Variable& v, const LinearExpression& e) { return v >= e; }, op);
}

}  // namespace velquorapy
