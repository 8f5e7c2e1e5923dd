/*
 * Binds LinearExpression's Python operators: power, in-place and binary +, -, *, /, and the
 * comparisons >=, == and != that form constraints or compare with numbers. Sums and comparisons
 * with another linear or a quadratic expression go through checked_sum_op, with an operation name
 * and a factor for the right operand: +1.0 for +, and -1.0 for -, >= and ==. A GeneralExpression
 * operand yields a new GeneralExpression and leaves e unchanged, even for += and -=, where -g + e
 * stands for e - g. Overloads of one name are tried in registration order, each returning
 * NotImplemented on a mismatch through py::is_operator.
 */
#include <pybind11/stl.h>

#include "python/operator_bindings.h"

namespace py = pybind11;

namespace velquorapy {

namespace {

// The power check receives both e and its quadratic view from get_quad_part, with n passed
// unchanged.
PowerResult power_of(const LinearExpression& e, int n) { return checked_power(e, e.get_quad_part(), n); }

}  // namespace

void bind_linear_operators(ValueClass<LinearExpression>& cls) {
  const py::is_operator op;
  cls.def("__pow__", &power_of, op);
  def_in_place_with_number(cls);
  // In place, so that obj += x in a loop costs one term each time; a
  // quadratic operand turns e into its quadratic view on the same storage.
  cls.def(
         "__iadd__", [](LinearExpression& e, const Variable& v) { return e += v; }, op)
      .def("__iadd__",
           checked_sum_op<const LinearExpression, QuadExpression>(
               "operator +=", 1.0,
               [](const LinearExpression& e, const QuadExpression& q) { return e.get_quad_part() += q; }),
           op)
      .def(
          "__iadd__", [](const LinearExpression& e, const GeneralExpression& g) { return g + e; }, op)
      .def(
          "__isub__", [](LinearExpression& e, const Variable& v) { return e -= v; }, op)
      .def("__isub__",
           checked_sum_op<const LinearExpression, QuadExpression>(
               "operator -=", -1.0,
               [](const LinearExpression& e, const QuadExpression& q) { return e.get_quad_part() -= q; }),
           op)
      .def(
          "__isub__", [](const LinearExpression& e, const GeneralExpression& g) { return -g + e; }, op)
      .def("__sub__", checked_sum_op<const LinearExpression, QuadExpression>("operator -", -1.0, std::minus<>()), op)
      .def(
          "__sub__", [](const LinearExpression& e, const GeneralExpression& g) { return e - g; }, op);
  def_lifted<std::multiplies<>, QuadExpression>(cls, "__mul__");
  cls.def(
         "__mul__",
         [](const LinearExpression& e, const LinearExpression& f) {
           // Two linear factors give a quadratic product. The product is checked after it is
           // formed because multiplying coefficients can overflow: 1e200 * 1e200 is inf.
           QuadExpression product = e * f;
           check_finite("operator *", product);
           return product;
         },
         op)
      .def(
          "__mul__", [](const LinearExpression& e, const GeneralExpression& g) { return e * g; }, op);
  // Division is lifted for quadratic, linear and Variable divisors; a number divided by e is bound
  // separately below as Coefficient() / py::self.
  def_lifted<std::divides<>, QuadExpression, LinearExpression, Variable>(cls, "__truediv__");
  // Linear-with-linear in-place sums are registered after the Variable, quadratic and general
  // ones. They use add_in_place and subtract_in_place with factors +1.0 and -1.0.
  cls.def("__iadd__", checked_sum_op<LinearExpression, LinearExpression>("operator +=", 1.0, add_in_place), op)
      .def("__isub__", checked_sum_op<LinearExpression, LinearExpression>("operator -=", -1.0, subtract_in_place), op)
      .def(py::self + Coefficient())
      .def(Coefficient() + py::self)
      .def(Coefficient() / py::self)
      .def(
          "__add__", [](const LinearExpression& e, const Variable& v) { return e + v; }, op)
      .def("__add__", checked_sum_op<const LinearExpression, QuadExpression>("operator +", 1.0, std::plus<>()), op)
      .def(
          "__add__", [](const LinearExpression& e, const GeneralExpression& g) { return e + g; }, op)
      .def("__add__", checked_sum_op<const LinearExpression, LinearExpression>("operator +", 1.0, std::plus<>()), op);
  def_differences(cls);
  cls.def(
         "__mul__", [](const LinearExpression& e, const Variable& v) { return e * v; }, op)
      .def(
          "__sub__", [](const LinearExpression& e, const Variable& v) { return e - v; }, op);
  def_scaling(cls);
  // >= and == against another linear expression use factor -1.0, the same as subtraction, for the
  // right-hand side.
  cls.def("__ge__",
          checked_sum_op<const LinearExpression, LinearExpression>("operator >=", -1.0, std::greater_equal<>()), op)
      .def(
          "__ge__", [](const LinearExpression& e, const Variable& v) { return e >= v; }, op)
      .def(
          "__eq__", [](const LinearExpression& e, const Variable& v) { return e == v; }, op)
      .def("__eq__", checked_sum_op<const LinearExpression, LinearExpression>("operator ==", -1.0, std::equal_to<>()),
           op)
      .def(
          "__eq__",
          [](const LinearExpression& e, const QuadExpression& q) {
            // The quadratic side comes first both in check_sum and in q == e, because
            // QuadExpression's equality builds the result.
            check_sum("operator ==", q, e, -1.0);
            return q == e;
          },
          op);
  // Number comparisons and != are added last, by the shared helpers.
  def_number_comparisons(cls);
  def_not_equal(cls);
}

}  // namespace velquorapy
