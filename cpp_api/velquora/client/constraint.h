#pragma once

// Linear and quadratic constraints (an expression between two bounds) and
// general constraints (a variable equal to a general expression).

#include "velquora/client/general_expression.h"
#include "velquora/client/handle.h"
#include "velquora/client/linear_expression.h"
#include "velquora/client/quad_expression.h"
#include "velquora/client/variable.h"
#include "velquora/constraint.h"
#include "velquora/factories.h"
#include "velquora/general_constraint.h"

namespace velquora {

namespace client_detail {

// A constraint a factory returned; null means it could not be built.
template <class Interface>
Interface* made_constraint(Interface* constraint) {
  if (constraint == nullptr) throw velquora_exception(-1, client_text::kCannotCreateConstraint);
  return constraint;
}

}  // namespace client_detail

class Constraint {
 public:
  // A free constraint over a copy of `expr`: `equal` bounds it on both sides
  // by rhs, `less_equal` above, `greater_equal` below. The constant of the
  // expression stays in the row.
  Constraint(const LinearExpression& expr, constraint_sense sense, double rhs)
      : handle_(client_detail::made_constraint(CreateConstraint(expr.get_interface(), sense, rhs))) {
    client_detail::check(*handle_.get());
  }
  Constraint(const QuadExpression& expr, constraint_sense sense, double rhs)
      : handle_(client_detail::made_constraint(CreateConstraint(expr.get_interface(), sense, rhs))) {
    client_detail::check(*handle_.get());
  }
  explicit Constraint(IConstraint* handle) : handle_(handle) {}

  IConstraint* get_interface() const noexcept { return handle_.get(); }

  // Live views on the constraint's row.
  LinearExpression get_linear_expression() const {
    return handle_.call([](IConstraint& c) { return LinearExpression(c.GetLinearExpression()); });
  }
  QuadExpression get_quad_expression() const {
    return handle_.call([](IConstraint& c) { return QuadExpression(c.GetQuadExpression()); });
  }
  void set_upper_bound(double value) {
    handle_.call([&](IConstraint& c) { c.SetUpperBound(value); });
  }
  double get_upper_bound() const {
    return handle_.call([](IConstraint& c) { return c.GetUpperBound(); });
  }
  void set_lower_bound(double value) {
    handle_.call([&](IConstraint& c) { c.SetLowerBound(value); });
  }
  double get_lower_bound() const {
    return handle_.call([](IConstraint& c) { return c.GetLowerBound(); });
  }
  double get_range() const {
    return handle_.call([](IConstraint& c) { return c.GetRange(); });
  }
  void set_range(double range) {
    handle_.call([&](IConstraint& c) { c.SetRange(range); });
  }
  void remove() {
    handle_.call([](IConstraint& c) { c.Remove(); });
  }
  const char* get_name() const {
    return handle_.call([](IConstraint& c) { return c.GetName(); });
  }
  void set_name(const char* name) {
    handle_.call([&](IConstraint& c) { c.SetName(name); });
  }

 private:
  client_detail::Handle<IConstraint> handle_;
};

class GeneralConstraint {
 public:
  // var = expr over a copy of expr; a null name for none.
  GeneralConstraint(const GeneralExpression& expr, const Variable& var, const char* name)
      : handle_(
            client_detail::made_constraint(CreateGeneralConstraint(expr.get_interface(), var.get_interface(), name))) {
    client_detail::check(*handle_.get());
  }
  explicit GeneralConstraint(IGeneralConstraint* handle) : handle_(handle) {}

  IGeneralConstraint* get_interface() const noexcept { return handle_.get(); }

  // Refers to the constraint's expression.
  GeneralExpression get_expression() const {
    return handle_.call([](IGeneralConstraint& c) { return GeneralExpression(c.GetExpression()); });
  }
  Variable get_variable() const {
    return handle_.call([](IGeneralConstraint& c) { return Variable(c.GetVariable()); });
  }
  void remove() {
    handle_.call([](IGeneralConstraint& c) { c.Remove(); });
  }
  const char* get_name() const {
    return handle_.call([](IGeneralConstraint& c) { return c.GetName(); });
  }
  void set_name(const char* name) {
    handle_.call([&](IGeneralConstraint& c) { c.SetName(name); });
  }

 private:
  client_detail::Handle<IGeneralConstraint> handle_;
};

}  // namespace velquora
