#pragma once

// A node of a general expression tree, with the compound assignments and the
// operators whose left operand is a general expression.
//
// Every node this class wraps is tested when it is wrapped, and every
// operand appended by an operator is tested at once. A compound assignment
// builds its replacement node completely before the handle is swapped, so a
// failure leaves the left operand as it was.

#include "velquora/client/handle.h"
#include "velquora/client/linear_expression.h"
#include "velquora/client/quad_expression.h"
#include "velquora/client/variable.h"
#include "velquora/factories.h"
#include "velquora/general_expression.h"

namespace velquora {

class GeneralExpression {
 public:
  // An empty n-ary plus node.
  GeneralExpression() : GeneralExpression(made(CreateGeneralExpression(plus))) {}
  // Takes over a node the library handed out and tests it; null gives an
  // empty handle.
  explicit GeneralExpression(IGeneralExpression* handle) : handle_(handle) {
    if (handle != nullptr) client_detail::check(*handle);
  }
  // The value of the expression, the variable, as a tree.
  explicit GeneralExpression(const ILinearExpression* expr) : GeneralExpression(made(CreateGeneralExpression(expr))) {}
  explicit GeneralExpression(const IQuadExpression* expr) : GeneralExpression(made(CreateGeneralExpression(expr))) {}
  explicit GeneralExpression(const IVariable* var) : GeneralExpression(made(CreateGeneralExpression(var))) {}

  IGeneralExpression* get_interface() const noexcept { return handle_.get(); }

  gen_expr_type get_type() const {
    return handle_.call([](IGeneralExpression& g) { return g.GetType(); });
  }
  int get_arity() const {
    return handle_.call([](IGeneralExpression& g) { return g.GetArity(); });
  }
  int get_expr_count() const {
    return handle_.call([](IGeneralExpression& g) { return g.GetExprCount(); });
  }
  // Refers to the operand inside the tree: changes through it change the tree.
  GeneralExpression get_expr(int index) const {
    const auto operand = handle_.call(
        [&](IGeneralExpression& g) { return client_detail::Handle<IGeneralExpression>(g.GetExpr(index)); });
    return GeneralExpression(operand);
  }
  void set_expr(int index, const GeneralExpression& expr) {
    handle_.call([&](IGeneralExpression& g) { g.SetExpr(index, expr.get_interface()); });
  }
  void add_expr(const GeneralExpression& expr) {
    handle_.call([&](IGeneralExpression& g) { g.AddExpr(expr.get_interface()); });
  }
  double get_constant() const {
    return handle_.call([](IGeneralExpression& g) { return g.GetConstant(); });
  }
  Variable get_variable() const {
    return handle_.call([](IGeneralExpression& g) { return Variable(g.GetVariable()); });
  }
  // A deep copy of the tree.
  GeneralExpression copy() const { return GeneralExpression(made(handle_.object().CreateFreeCopy())); }

  GeneralExpression& operator+=(double d) { return assign(plus, constant(d)); }
  GeneralExpression& operator*=(double d) { return assign(multiply, constant(d)); }
  GeneralExpression& operator-=(double d) { return assign(minus, constant(d)); }
  GeneralExpression& operator/=(double d) { return assign(divide, constant(d)); }
  GeneralExpression& operator+=(const GeneralExpression& h) { return assign(plus, h); }
  GeneralExpression& operator*=(const GeneralExpression& h) { return assign(multiply, h); }
  GeneralExpression& operator-=(const GeneralExpression& h) { return assign(minus, h); }
  GeneralExpression& operator/=(const GeneralExpression& h) { return assign(divide, h); }

  // Building blocks of the operators.

  static GeneralExpression constant(double value) { return GeneralExpression(made(CreateGeneralExpression(value))); }
  // A new plus or multiply node over copies of `first` and `second`.
  static GeneralExpression nary(gen_expr_type type, const GeneralExpression& first, const GeneralExpression& second) {
    GeneralExpression node(made(CreateGeneralExpression(type)));
    node.add_expr(first);
    node.add_expr(second);
    return node;
  }
  // A new two-operand node over copies of `first` and `second`.
  static GeneralExpression binary(gen_expr_type type, const GeneralExpression& first, const GeneralExpression& second) {
    return GeneralExpression(made(CreateGeneralExpression(type, &first.handle_.object(), &second.handle_.object())));
  }

 private:
  // A node a factory returned; null means it could not be built.
  static IGeneralExpression* made(IGeneralExpression* node) {
    if (node == nullptr) throw velquora_exception(-1, client_text::kCannotCreateExpression);
    return node;
  }

  explicit GeneralExpression(const client_detail::Handle<IGeneralExpression>& handle) : handle_(handle) {
    if (handle.get() != nullptr) client_detail::check(*handle.get());
  }

  GeneralExpression& assign(gen_expr_type type, const GeneralExpression& operand) {
    const bool nary_type = type == plus || type == multiply;
    if (nary_type && get_type() == type) {
      // The library refuses a node as its own operand: append a copy.
      add_expr(operand.get_interface() == get_interface() ? operand.copy() : operand);
      return *this;
    }
    const GeneralExpression node = nary_type ? nary(type, *this, operand) : binary(type, *this, operand);
    handle_ = node.handle_;
    return *this;
  }

  client_detail::Handle<IGeneralExpression> handle_;
};

// Operators with a general expression on the left; the other operand is
// converted to a node first. None changes an operand.

namespace client_detail {

// Extends a copy of `g` when it is already a node of `type`; otherwise a new
// node [g, h]. Only the left operand is extended.
inline GeneralExpression extended(gen_expr_type type, const GeneralExpression& g, const GeneralExpression& h) {
  if (g.get_type() != type) return GeneralExpression::nary(type, g, h);
  GeneralExpression result = g.copy();
  result.add_expr(h);
  return result;
}

inline GeneralExpression as_node(const GeneralExpression& g) { return g; }
inline GeneralExpression as_node(const Variable& v) { return GeneralExpression(v.get_interface()); }
inline GeneralExpression as_node(const LinearExpression& e) { return GeneralExpression(e.get_interface()); }
inline GeneralExpression as_node(const QuadExpression& q) { return GeneralExpression(q.get_interface()); }
inline GeneralExpression as_node(double d) { return GeneralExpression::constant(d); }

template <class T>
inline constexpr bool is_operand_v =
    std::is_same_v<T, GeneralExpression> || std::is_same_v<T, Variable> || std::is_same_v<T, LinearExpression> ||
    std::is_same_v<T, QuadExpression> || std::is_arithmetic_v<T>;

}  // namespace client_detail

inline GeneralExpression operator-(const GeneralExpression& g) {
  return GeneralExpression::nary(multiply, GeneralExpression::constant(-1.0), g);
}

template <class T, class = std::enable_if_t<client_detail::is_operand_v<T>>>
GeneralExpression operator+(const GeneralExpression& g, const T& h) {
  return client_detail::extended(plus, g, client_detail::as_node(h));
}
template <class T, class = std::enable_if_t<client_detail::is_operand_v<T>>>
GeneralExpression operator*(const GeneralExpression& g, const T& h) {
  return client_detail::extended(multiply, g, client_detail::as_node(h));
}
template <class T, class = std::enable_if_t<client_detail::is_operand_v<T>>>
GeneralExpression operator-(const GeneralExpression& g, const T& h) {
  return GeneralExpression::binary(minus, g, client_detail::as_node(h));
}
template <class T, class = std::enable_if_t<client_detail::is_operand_v<T>>>
GeneralExpression operator/(const GeneralExpression& g, const T& h) {
  return GeneralExpression::binary(divide, g, client_detail::as_node(h));
}

inline GeneralExpression operator+(double d, const GeneralExpression& g) { return g + d; }
inline GeneralExpression operator*(double d, const GeneralExpression& g) { return g * d; }
inline GeneralExpression operator-(double d, const GeneralExpression& g) { return g * -1.0 + d; }
inline GeneralExpression operator/(double d, const LinearExpression& e) {
  return GeneralExpression::binary(divide, GeneralExpression::constant(d), client_detail::as_node(e));
}

}  // namespace velquora
