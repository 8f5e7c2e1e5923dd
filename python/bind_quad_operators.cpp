/*
 * Defines the Python operators of QuadExpression: power, in-place add and subtract, sums,
 * differences, products, quotients, scaling and comparisons. Operands can be variables, linear,
 * quadratic and general expressions, and numbers. Shared helpers register the common parts. Mixed
 * quadratic–linear and quadratic–quadratic forms go through check_sum or checked_sum_op, with 1.0
 * for sums and -1.0 for differences and comparisons. pybind11 tries each operator's overloads in
 * the order defined here.
 */
#include <pybind11/stl.h>

#include "python/operator_bindings.h"

namespace py = pybind11;

namespace velquorapy {

namespace {

// q ** 1 is the linear-part view, as the power rule works on that view.
PowerResult power_of(const QuadExpression& q, int n) { return checked_power(q.get_linear_part(), q, n); }

// q += mult * v in place: the variable joins the linear part.
QuadExpression add_linear(const QuadExpression& q, const Variable& v, double mult) {
  // get_linear_part is called through a const reference yet receives a new term, so the q that
  // Python holds changes.
  q.get_linear_part().add_term(v, mult);
  // Python binds the value returned by __iadd__ or __isub__ to the left-hand name, so q is
  // returned.
  return q;
}
// q += mult * e in place: e's quadratic part joins the quadratic terms.
QuadExpression add_linear(const char* operation, const QuadExpression& q, const LinearExpression& e, double mult) {
  // The check runs on q before its linear part changes.
  check_sum(operation, q, e, mult);
  q.get_linear_part().add_expression(e, mult);
  return q;
}

}  // namespace

void bind_quad_operators(ValueClass<QuadExpression>& cls) {
  const py::is_operator op;
  // power_of hands the power rule both the linear-part view and q itself.
  cls.def("__pow__", &power_of, op);
  // The number forms of += and -= come first, before the variable and expression forms below.
  def_in_place_with_number(cls);
  // In place, as with a number or a quadratic operand.
  cls.def(
         "__iadd__", [](const QuadExpression& q, const Variable& v) { return add_linear(q, v, 1.0); }, op)
      .def(
          "__iadd__",
          [](const QuadExpression& q, const LinearExpression& e) { return add_linear("operator +=", q, e, 1.0); }, op)
      .def(
          "__iadd__", [](const QuadExpression& q, const GeneralExpression& g) { return q + g; }, op);
  // Products and quotients with each of the four operand types come from def_lifted with
  // std::multiplies and std::divides.
  def_lifted<std::multiplies<>, Variable, LinearExpression, QuadExpression, GeneralExpression>(cls, "__mul__");
  def_lifted<std::divides<>, Variable, LinearExpression, QuadExpression, GeneralExpression>(cls, "__truediv__");
  // With a Variable or LinearExpression operand, -= changes q's linear part with factor -1.0. With
  // a GeneralExpression, it returns a new value, q - g, which Python then binds to the name, just
  // as += does with g.
  cls.def(
         "__isub__", [](const QuadExpression& q, const Variable& v) { return add_linear(q, v, -1.0); }, op)
      .def(
          "__isub__",
          [](const QuadExpression& q, const LinearExpression& e) { return add_linear("operator -=", q, e, -1.0); }, op)
      .def(
          "__isub__", [](const QuadExpression& q, const GeneralExpression& g) { return q - g; }, op)
      .def("__iadd__", checked_sum_op<QuadExpression, QuadExpression>("operator +=", 1.0, add_in_place), op)
      .def("__isub__", checked_sum_op<QuadExpression, QuadExpression>("operator -=", -1.0, subtract_in_place), op)
      .def(py::self + Coefficient())
      .def(Coefficient() + py::self)
      .def(
          "__add__", [](const QuadExpression& q, const Variable& v) { return q + v; }, op)
      .def("__add__", checked_sum_op<const QuadExpression, LinearExpression>("operator +", 1.0, std::plus<>()), op)
      .def(
          "__add__", [](const QuadExpression& q, const GeneralExpression& g) { return q + g; }, op)
      .def("__add__", checked_sum_op<const QuadExpression, QuadExpression>("operator +", 1.0, std::plus<>()), op);
  // The helper's difference forms are registered ahead of the variable, linear and general ones
  // below.
  def_differences(cls);
  cls.def(
         "__sub__", [](const QuadExpression& q, const Variable& v) { return q - v; }, op)
      .def("__sub__", checked_sum_op<const QuadExpression, LinearExpression>("operator -", -1.0, std::minus<>()), op)
      .def(
          "__sub__", [](const QuadExpression& q, const GeneralExpression& g) { return q - g; }, op);
  // Scaling forms come from def_scaling, between the differences and the comparisons.
  def_scaling(cls);
  // Comparisons pass -1.0 to checked_sum_op, as subtraction does. __ge__ with a QuadExpression is
  // defined first, so it is tried before the Variable and LinearExpression forms.
  cls.def("__ge__", checked_sum_op<const QuadExpression, QuadExpression>("operator >=", -1.0, std::greater_equal<>()),
          op)
      .def(
          "__le__", [](const QuadExpression& q, const Variable& v) { return q <= v; }, op)
      .def("__le__", checked_sum_op<const QuadExpression, LinearExpression>("operator <=", -1.0, std::less_equal<>()),
           op)
      .def(
          "__ge__", [](const QuadExpression& q, const Variable& v) { return q >= v; }, op)
      .def("__ge__",
           checked_sum_op<const QuadExpression, LinearExpression>("operator >=", -1.0, std::greater_equal<>()), op)
      .def(
          "__eq__", [](const QuadExpression& q, const Variable& v) { return q == v; }, op)
      .def("__eq__", checked_sum_op<const QuadExpression, LinearExpression>("operator ==", -1.0, std::equal_to<>()), op)
      .def("__eq__", checked_sum_op<const QuadExpression, QuadExpression>("operator ==", -1.0, std::equal_to<>()), op)
      .def("__le__", checked_sum_op<const QuadExpression, QuadExpression>("operator <=", -1.0, std::less_equal<>()),
           op);
  // Number comparisons and != are added last, so in each operator's overload order they come after
  // the expression forms.
  def_number_comparisons(cls);
  def_not_equal(cls);
}

}  // namespace velquorapy
