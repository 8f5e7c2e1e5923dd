/*
 * Holds a quadratic expression in a library object through client_detail::Handle<IQuadExpression>.
 * Quadratic terms pair two variables with a coefficient. The linear terms and constant are reached
 * through get_linear_part, a LinearExpression over the same storage, so edits through it change
 * this expression. Adding a number goes into that linear part, adding a quadratic expression goes
 * through AddExpression, and scaling covers both parts. LinearExpression::get_quad_part is defined
 * at the end of this file because it needs QuadExpression to be a complete type.
 */
#pragma once

// A quadratic expression: terms of two variables, a name, and a linear part
// (terms and constant) in the same storage.

#include "velquora/client/handle.h"
#include "velquora/client/linear_expression.h"
#include "velquora/client/variable.h"
#include "velquora/factories.h"
#include "velquora/quad_expression.h"

namespace velquora {

class QuadExpression {
 public:
  // Starts with no terms.
  QuadExpression() : handle_(CreateQuadExpression()) {}
  // Builds an expression with the single term coeff * x * y.
  QuadExpression(const Variable& x, const Variable& y, double coeff) : handle_(CreateQuadExpression()) {
    add_term(x, y, coeff);
  }
  // Adopts the given library object rather than creating a new one.
  explicit QuadExpression(IQuadExpression* handle) : handle_(handle) {}

  // The raw pointer stays owned by handle_.
  IQuadExpression* get_interface() const noexcept { return handle_.get(); }

  int get_terms_count() const {
    return handle_.call([](IQuadExpression& q) { return q.GetTermsCount(); });
  }
  // Counts quadratic terms only, so an expression with linear terms or a constant but no quadratic
  // terms is still empty.
  bool empty() const { return get_terms_count() == 0; }
  const char* get_name() const {
    return handle_.call([](IQuadExpression& q) { return q.GetName(); });
  }
  void set_name(const char* name) {
    handle_.call([&](IQuadExpression& q) { q.SetName(name); });
  }
  Variable get_term_variable1(int index) const {
    return handle_.call([&](IQuadExpression& q) { return Variable(q.GetTermVariable1(index)); });
  }
  Variable get_term_variable2(int index) const {
    return handle_.call([&](IQuadExpression& q) { return Variable(q.GetTermVariable2(index)); });
  }
  double get_term_coeff(int index) const {
    return handle_.call([&](IQuadExpression& q) { return q.GetTermCoeff(index); });
  }
  void set_term_coeff(int index, double value) {
    handle_.call([&](IQuadExpression& q) { q.SetTermCoeff(index, value); });
  }
  void add_term(const Variable& x, const Variable& y, double coeff) {
    handle_.call([&](IQuadExpression& q) { q.AddTerm(x.get_interface(), y.get_interface(), coeff); });
  }
  void add_expression(const QuadExpression& expr, double mult) {
    handle_.call([&](IQuadExpression& q) { q.AddExpression(expr.get_interface(), mult); });
  }
  // Into the linear part; a quadratic part that `expr` carries joins the
  // quadratic terms.
  void add_expression(const LinearExpression& expr, double mult) { get_linear_part().add_expression(expr, mult); }
  void remove_term(int index) {
    handle_.call([&](IQuadExpression& q) { q.RemoveTerm(index); });
  }
  // The linear part, on the same storage.
  LinearExpression get_linear_part() const {
    return handle_.call([](IQuadExpression& q) { return LinearExpression(q.GetLinearPart()); });
  }
  // CreateFreeCopy gives separate storage, unlike get_linear_part, which shares it.
  QuadExpression copy() const {
    return handle_.call([](IQuadExpression& q) { return QuadExpression(q.CreateFreeCopy()); });
  }

  // A number changes the constant of the linear part, on the shared storage.
  QuadExpression& operator+=(double value) {
    get_linear_part() += value;
    return *this;
  }
  QuadExpression& operator+=(const QuadExpression& expr) {
    add_expression(expr, 1.0);
    return *this;
  }
  QuadExpression& operator-=(double value) {
    get_linear_part() -= value;
    return *this;
  }
  QuadExpression& operator-=(const QuadExpression& expr) {
    add_expression(expr, -1.0);
    return *this;
  }
  // Scale the quadratic terms and the linear part, constant included.
  QuadExpression& operator*=(double value) {
    return scale([value](double c) { return c * value; });
  }
  QuadExpression& operator/=(double value) {
    return scale([value](double c) { return c / value; });
  }

 private:
  // Scales the quadratic terms first, then the linear part, constant included. For example, *= 2
  // on 3xy + 4x + 1 gives 6xy + 8x + 2.
  template <class Op>
  QuadExpression& scale(Op op) {
    client_detail::scale_terms(handle_, op);
    const auto linear =
        handle_.call([](IQuadExpression& q) { return client_detail::Handle<ILinearExpression>(q.GetLinearPart()); });
    client_detail::scale_linear_part(linear, op);
    return *this;
  }

  client_detail::Handle<IQuadExpression> handle_;
};

// Wraps GetQuadPart; operators such as e + q add into the quadratic part that this returns.
inline QuadExpression LinearExpression::get_quad_part() const {
  return handle_.call([](ILinearExpression& e) { return QuadExpression(e.GetQuadPart()); });
}

}  // namespace velquora
