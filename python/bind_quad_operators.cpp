#include <pybind11/stl.h>

#include "python/operator_bindings.h"

namespace py = pybind11;

namespace velquorapy {

namespace {

// q ** 1 is the linear-part view, as the power rule works on that view.
PowerResult power_of(const QuadExpression& q, int n) { return checked_power(q.get_linear_part(), q, n); }

// q += mult * v in place: the variable joins the linear part.
QuadExpression add_linear(const QuadExpression& q, const Variable& v, double mult) {
  q.get_linear_part().add_term(v, mult);
  return q;
}
// q += mult * e in place: e's quadratic part joins the quadratic terms.
QuadExpression add_linear(const char* operation, const QuadExpression& q, const LinearExpression& e, double mult) {
  check_sum(operation, q, e, mult);
  q.get_linear_part().add_expression(e, mult);
  return q;
}

}  // namespace

void bind_quad_operators(ValueClass<QuadExpression>& cls) {
  const py::is_operator op;
  cls.def("__pow__", &power_of, op);
  def_in_place_with_number(cls);
  // In place, as with a number or a quadratic operand.
  cls.def(
         "__iadd__", [](const QuadExpression& q, const Variable& v) { return add_linear(q, v, 1.0); }, op)
      .def(
          "__iadd__",
          [](const QuadExpression& q, const LinearExpression& e) { return add_linear("operator +=", q, e, 1.0); }, op)
      .def(
          "__iadd__", [](const QuadExpression& q, const GeneralExpression& g) { return q + g; }, op);
  def_lifted<std::multiplies<>, Variable, LinearExpression, QuadExpression, GeneralExpression>(cls, "__mul__");
  def_lifted<std::divides<>, Variable, LinearExpression, QuadExpression, GeneralExpression>(cls, "__truediv__");
  cls.def(
         "__isub__", [](const QuadExpression& q, const Variable& v) { return add_linear(q, v, -1.0); }, op)
      .def(
          "__isub__",
          [](const QuadExpression& q, const LinearExpression& e) { return add_linear("operator -=", q, e, -1.0); }, op)
      .def(
          "__isub__", [](const QuadExpression& q, const GeneralExpression& g) { return q - g; }, op)
      .def(
          "__iadd__",
          [](QuadExpression& q, const QuadExpression& r) {
            check_sum("operator +=", q, r, 1.0);
            return q += r;
          },
          op)
      .def(
          "__isub__",
          [](QuadExpression& q, const QuadExpression& r) {
            check_sum("operator -=", q, r, -1.0);
            return q -= r;
          },
          op)
      .def(py::self + Coefficient())
      .def(Coefficient() + py::self)
      .def(
          "__add__", [](const QuadExpression& q, const Variable& v) { return q + v; }, op)
      .def(
          "__add__",
          [](const QuadExpression& q, const LinearExpression& e) {
            check_sum("operator +", q, e, 1.0);
            return q + e;
          },
          op)
      .def(
          "__add__", [](const QuadExpression& q, const GeneralExpression& g) { return q + g; }, op)
      .def(
          "__add__",
          [](const QuadExpression& q, const QuadExpression& r) {
            check_sum("operator +", q, r, 1.0);
            return q + r;
          },
          op);
  def_differences(cls);
  cls.def(
         "__sub__", [](const QuadExpression& q, const Variable& v) { return q - v; }, op)
      .def(
          "__sub__",
          [](const QuadExpression& q, const LinearExpression& e) {
            check_sum("operator -", q, e, -1.0);
            return q - e;
          },
          op)
      .def(
          "__sub__", [](const QuadExpression& q, const GeneralExpression& g) { return q - g; }, op);
  def_scaling(cls);
  cls.def(
         "__ge__",
         [](const QuadExpression& q, const QuadExpression& r) {
           check_sum("operator >=", q, r, -1.0);
           return q >= r;
         },
         op)
      .def(
          "__le__", [](const QuadExpression& q, const Variable& v) { return q <= v; }, op)
      .def(
          "__le__",
          [](const QuadExpression& q, const LinearExpression& e) {
            check_sum("operator <=", q, e, -1.0);
            return q <= e;
          },
          op)
      .def(
          "__ge__", [](const QuadExpression& q, const Variable& v) { return q >= v; }, op)
      .def(
          "__ge__",
          [](const QuadExpression& q, const LinearExpression& e) {
            check_sum("operator >=", q, e, -1.0);
            return q >= e;
          },
          op)
      .def(
          "__eq__", [](const QuadExpression& q, const Variable& v) { return q == v; }, op)
      .def(
          "__eq__",
          [](const QuadExpression& q, const LinearExpression& e) {
            check_sum("operator ==", q, e, -1.0);
            return q == e;
          },
          op)
      .def(
          "__eq__",
          [](const QuadExpression& q, const QuadExpression& r) {
            check_sum("operator ==", q, r, -1.0);
            return q == r;
          },
          op)
      .def(
          "__le__",
          [](const QuadExpression& q, const QuadExpression& r) {
            check_sum("operator <=", q, r, -1.0);
            return q <= r;
          },
          op);
  def_number_comparisons(cls);
  def_not_equal(cls);
}

}  // namespace velquorapy
