/*
 * Gives the Python GeneralExpression class its operators. These are: a power; in-place += and -=
 * that lift a Variable, linear or quadratic operand into a general expression before combining; *=
 * and /= between general expressions; and binary +, -, *, / with each expression kind, numbers and
 * == with a Variable. Every overload carries py::is_operator, so an operand that no overload
 * accepts yields NotImplemented and Python tries the other operand's reflected method. Shared
 * helpers from operator_bindings.h add the numeric in-place, difference, scaling and != overloads
 * between these groups, and pybind11 tries a name's overloads in this registration order.
 */
#include "python/operator_bindings.h"

namespace py = pybind11;

namespace velquorapy {

namespace {

// g ** n: 1.0, g itself, or a power node over a free copy of g. The operand
// comes as the object: a value object is no longer found again from its
// value.
py::object general_power(py::object self, int n) {
  // value_if gives a pointer only when self holds a GeneralExpression; anything else returns
  // NotImplemented so Python can fall back.
  const GeneralExpression* operand = value_if<GeneralExpression>(self);
  if (operand == nullptr) return py::reinterpret_borrow<py::object>(Py_NotImplemented);
  const GeneralExpression& g = *operand;
  // n is an int. 0 gives the plain float 1.0 rather than an expression, and 1 hands back the very
  // same Python object, not a copy.
  if (n == 0) return py::float_(1.0);
  if (n == 1) return self;
  // Any other n, negatives included, builds pow over a copy of g with n converted to double. For
  // example, g ** 3 becomes pow(copy, 3.0), and later in-place changes to g do not touch that
  // copy.
  return py::cast(MathFunc::pow(g.copy(), static_cast<double>(n)));
}

}  // namespace

void bind_general_operators(ValueClass<GeneralExpression>& cls) {
  using G = const GeneralExpression&;
  const py::is_operator op;
  cls.def("__pow__", &general_power, op);
  // Number operands for the in-place operators are registered before the expression overloads that
  // follow.
  def_in_place_with_number(cls);
  // In place: a plus node takes one more operand instead of being copied.
  cls.def(
         "__iadd__", [](GeneralExpression& g, const Variable& v) { return g += lift(v); }, op)
      .def(
          "__iadd__", [](GeneralExpression& g, const LinearExpression& e) { return g += lift(e); }, op)
      .def(
          "__iadd__", [](GeneralExpression& g, const QuadExpression& q) { return g += lift(q); }, op)
      .def(
          "__iadd__", [](GeneralExpression& g, G h) { return g += h; }, op)
      .def(
          "__isub__", [](GeneralExpression& g, const Variable& v) { return g -= lift(v); }, op)
      .def(
          "__isub__", [](GeneralExpression& g, const LinearExpression& e) { return g -= lift(e); }, op)
      .def(
          "__isub__", [](GeneralExpression& g, const QuadExpression& q) { return g -= lift(q); }, op)
      .def(
          "__isub__", [](GeneralExpression& g, G h) { return g -= h; }, op)
      .def(py::self *= py::self)
      .def(py::self /= py::self)
      .def(py::self + Coefficient())
      .def(Coefficient() + py::self)
      .def(
          "__add__", [](G g, const Variable& v) { return g + v; }, op)
      .def(
          "__add__", [](G g, const LinearExpression& e) { return g + e; }, op)
      .def(
          "__add__", [](G g, const QuadExpression& q) { return g + q; }, op)
      .def(
          "__add__", [](G g, G h) { return g + h; }, op)
      .def(
          "__mul__", [](G g, const Variable& v) { return g * v; }, op)
      .def(
          "__mul__", [](G g, const LinearExpression& e) { return g * e; }, op)
      .def(
          "__mul__", [](G g, const QuadExpression& q) { return g * q; }, op)
      .def(
          "__mul__", [](G g, G h) { return g * h; }, op)
      .def(
          "__truediv__", [](G g, const Variable& v) { return g / v; }, op)
      .def(
          "__truediv__", [](G g, const LinearExpression& e) { return g / e; }, op)
      .def(
          "__truediv__", [](G g, const QuadExpression& q) { return g / q; }, op)
      .def(
          "__truediv__", [](G g, G h) { return g / h; }, op);
  def_differences(cls);
  cls.def(
         "__sub__", [](G g, const Variable& v) { return g - v; }, op)
      .def(
          "__sub__", [](G g, const QuadExpression& q) { return g - q; }, op)
      .def(
          "__sub__", [](G g, const LinearExpression& e) { return g - e; }, op);
  def_scaling(cls);
  cls.def(
      "__eq__", [](G g, const Variable& v) { return g == v; }, op);
  def_not_equal(cls);
}

}  // namespace velquorapy
