#pragma once

// A linear expression: terms, a constant, a name and a quadratic part in
// one storage shared with its views.

#include "velquora/client/handle.h"
#include "velquora/client/variable.h"
#include "velquora/factories.h"
#include "velquora/linear_expression.h"

namespace velquora {

class QuadExpression;

namespace client_detail {

// Applies `op` to the coefficient of every term, reading the count again
// before each pass. Scaling removes no term.
template <class Expression, class Op>
void scale_terms(const Handle<Expression>& expression, Op op) {
  for (int i = 0; i < expression.call([](Expression& e) { return e.GetTermsCount(); }); ++i) {
    const double coeff = expression.call([&](Expression& e) { return e.GetTermCoeff(i); });
    expression.call([&](Expression& e) { e.SetTermCoeff(i, op(coeff)); });
  }
}

// The linear terms and the constant; the quadratic part is left alone.
template <class Op>
void scale_linear_part(const Handle<ILinearExpression>& expression, Op op) {
  scale_terms(expression, op);
  const double constant = expression.call([](ILinearExpression& e) { return e.GetConstant(); });
  expression.call([&](ILinearExpression& e) { e.SetConstant(op(constant)); });
}

}  // namespace client_detail

class LinearExpression {
 public:
  explicit LinearExpression(double value = 0.0) : handle_(CreateLinearExpression()) {
    if (!(value == 0.0)) set_constant(value);
  }
  LinearExpression(const Variable& var, double coeff) : handle_(CreateLinearExpression()) { add_term(var, coeff); }
  explicit LinearExpression(ILinearExpression* handle) : handle_(handle) {}

  ILinearExpression* get_interface() const noexcept { return handle_.get(); }

  int get_terms_count() const {
    return handle_.call([](ILinearExpression& e) { return e.GetTermsCount(); });
  }
  bool empty() const { return get_terms_count() == 0; }
  const char* get_name() const {
    return handle_.call([](ILinearExpression& e) { return e.GetName(); });
  }
  void set_name(const char* name) {
    handle_.call([&](ILinearExpression& e) { e.SetName(name); });
  }
  Variable get_term_variable(int index) const {
    return handle_.call([&](ILinearExpression& e) { return Variable(e.GetTermVariable(index)); });
  }
  int get_term_variable_idx(int index) const {
    return handle_.call([&](ILinearExpression& e) { return e.GetTermVariableIndex(index); });
  }
  double get_term_coeff(int index) const {
    return handle_.call([&](ILinearExpression& e) { return e.GetTermCoeff(index); });
  }
  void set_term_coeff(int index, double value) {
    handle_.call([&](ILinearExpression& e) { e.SetTermCoeff(index, value); });
  }
  double get_constant() const {
    return handle_.call([](ILinearExpression& e) { return e.GetConstant(); });
  }
  void set_constant(double value) {
    handle_.call([&](ILinearExpression& e) { e.SetConstant(value); });
  }
  void add_constant(double value) {
    handle_.call([&](ILinearExpression& e) { e.AddConstant(value); });
  }
  void add_term(const Variable& var, double coeff) {
    handle_.call([&](ILinearExpression& e) { e.AddTerm(var.get_interface(), coeff); });
  }
  void add_expression(const LinearExpression& expr, double mult) {
    handle_.call([&](ILinearExpression& e) { e.AddExpression(expr.get_interface(), mult); });
  }
  void remove_term(int index) {
    handle_.call([&](ILinearExpression& e) { e.RemoveTerm(index); });
  }
  void remove_variable(const Variable& var) {
    handle_.call([&](ILinearExpression& e) { e.RemoveVariable(var.get_interface()); });
  }
  // An independent expression with the same terms, constant and quadratic part.
  LinearExpression copy() const {
    return handle_.call([](ILinearExpression& e) { return LinearExpression(e.CreateFreeCopy()); });
  }
  // The quadratic part, on the same storage.
  QuadExpression get_quad_part() const;

  LinearExpression& operator+=(double value) {
    add_constant(value);
    return *this;
  }
  LinearExpression& operator+=(const Variable& var) {
    add_term(var, 1.0);
    return *this;
  }
  LinearExpression& operator+=(const LinearExpression& expr) {
    add_expression(expr, 1.0);
    return *this;
  }
  LinearExpression& operator-=(double value) {
    add_constant(-value);
    return *this;
  }
  LinearExpression& operator-=(const Variable& var) {
    add_term(var, -1.0);
    return *this;
  }
  LinearExpression& operator-=(const LinearExpression& expr) {
    add_expression(expr, -1.0);
    return *this;
  }
  // Scale the terms, the constant and the quadratic part.
  LinearExpression& operator*=(double value) {
    return scale([value](double c) { return c * value; });
  }
  LinearExpression& operator/=(double value) {
    return scale([value](double c) { return c / value; });
  }

 private:
  template <class Op>
  LinearExpression& scale(Op op) {
    client_detail::scale_linear_part(handle_, op);
    // The quadratic terms only: scaling the view as a whole would scale the
    // linear part a second time.
    const auto quad =
        handle_.call([](ILinearExpression& e) { return client_detail::Handle<IQuadExpression>(e.GetQuadPart()); });
    client_detail::scale_terms(quad, op);
    return *this;
  }

  client_detail::Handle<ILinearExpression> handle_;
};

}  // namespace velquora

// The quadratic class completes get_quad_part.
#include "velquora/client/quad_expression.h"
