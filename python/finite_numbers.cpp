#include "python/finite_numbers.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <pybind11/pybind11.h>

namespace py = pybind11;

namespace velquorapy {

using velquora::LinearExpression;
using velquora::QuadExpression;
using velquora::Variable;

namespace {

// Adding a finite number below 2^970 in magnitude (half a unit in the last
// place of the largest double) to any finite number rounds to a finite one.
// Only a sum with a larger number is tried on a copy first, so a sum into a
// long expression costs what it adds.
constexpr double kSumMayOverflow = 0x1p970;

[[noreturn]] void throw_not_finite(const char* operation) {
  throw py::value_error(std::string(operation) + ": the result would hold an infinite or NaN coefficient or constant");
}

// visit(c) for every number c of the storage behind a linear view.
template <class Visit>
void visit_numbers(const LinearExpression& numbers, Visit visit) {
  for (int i = 0; i < numbers.get_terms_count(); ++i) visit(numbers.get_term_coeff(i));
  visit(numbers.get_constant());
  const QuadExpression quadratic = numbers.get_quad_part();
  for (int i = 0; i < quadratic.get_terms_count(); ++i) visit(quadratic.get_term_coeff(i));
}

// Before add(target) adds numbers of at most `largest` in magnitude.
template <class Add>
void check_added(const char* operation, const LinearExpression& target, double largest, Add add) {
  if (largest < kSumMayOverflow) return;
  LinearExpression trial = target.copy();
  add(trial);
  check_finite(operation, trial);
}

}  // namespace

double finite(const char* operation, double value) {
  if (!std::isfinite(value)) throw_not_finite(operation);
  return value;
}

void check_divisor(const char* operation, double divisor) {
  if (divisor != 0.0) return;
  PyErr_SetString(PyExc_ZeroDivisionError, (std::string(operation) + ": division by zero").c_str());
  throw py::error_already_set();
}

void check_finite(const char* operation, const LinearExpression& e) {
  visit_numbers(e, [operation](double c) { finite(operation, c); });
}

void check_finite(const char* operation, const double* values, std::size_t count) {
  std::for_each(values, values + count, [operation](double c) { finite(operation, c); });
}

namespace finite_detail {

void check_shift(const char* operation, const LinearExpression& numbers, double d) {
  finite(operation, numbers.get_constant() + d);
}

void check_scale(const char* operation, const LinearExpression& numbers, double d) {
  visit_numbers(numbers, [operation, d](double c) { finite(operation, c * d); });
}

void check_divide(const char* operation, const LinearExpression& numbers, double d) {
  visit_numbers(numbers, [operation, d](double c) { finite(operation, c / d); });
}

void check_sum(const char* operation, const LinearExpression& target, const LinearExpression& addend, double mult) {
  double largest = 0.0;
  visit_numbers(addend, [&](double c) { largest = std::max(largest, std::abs(finite(operation, mult * c))); });
  check_added(operation, target, largest, [&](LinearExpression& trial) { trial.add_expression(addend, mult); });
}

}  // namespace finite_detail

void check_term(const char* operation, const LinearExpression& target, const Variable& v, double coeff) {
  check_added(operation, target, std::abs(finite(operation, coeff)),
              [&](LinearExpression& trial) { trial.add_term(v, coeff); });
}

void check_term(const char* operation, const QuadExpression& target, const Variable& v, const Variable& w,
                double coeff) {
  check_added(operation, numbers(target), std::abs(finite(operation, coeff)),
              [&](LinearExpression& trial) { trial.get_quad_part().add_term(v, w, coeff); });
}

}  // namespace velquorapy
