// The exported factories of general expression nodes and the conversion of
// linear and quadratic expressions into trees.

#include <cmath>
#include <memory>
#include <utility>

#include "core/gen_expr_tables.h"
#include "model/expression_data.h"
#include "model/general_expression_impl.h"
#include "model/linear_expression_impl.h"
#include "model/quad_expression_impl.h"
#include "model/variable_impl.h"
#include "velquora/factories.h"

namespace velquora::cpp_impl {

namespace {

// A constant whose magnitude is at most this value is dropped when the tree has other parts. It is
// kept when it is the only part (see build).
constexpr double kNegligibleConstant = 1e-14;

using NodePtr = std::unique_ptr<GeneralExpressionImplBase>;
using MultiPtr = std::unique_ptr<MultiGeneralExpr>;

// Builds the tree of one expression's terms; every variable node is linked
// to `model`. Parts are owned until handed on, so nothing leaks on a throw.
class TermTreeBuilder {
 public:
  // Stores a reference to `terms`, so the builder must not outlive the terms it reads.
  TermTreeBuilder(const record::LinearTerms& terms, std::shared_ptr<ModelBuilder> model)
      : terms_(terms), model_(std::move(model)) {}

  NodePtr build() {
    NodePtr quadratic = quadratic_part();
    NodePtr linear = linear_part();
    NodePtr constant_part;
    if (std::fabs(terms_.constant) > kNegligibleConstant) {
      constant_part = std::make_unique<ConstantGeneralExpr>(terms_.constant);
    }
    const int present = (quadratic ? 1 : 0) + (linear ? 1 : 0) + (constant_part ? 1 : 0);
    // With no terms, a constant node is returned even if it is below the threshold or zero, so the
    // result is never null.
    if (present == 0) return std::make_unique<ConstantGeneralExpr>(terms_.constant);
    if (present == 1) return quadratic ? std::move(quadratic) : linear ? std::move(linear) : std::move(constant_part);
    // More than one quadratic term means the quadratic part is already a plus node, so the other
    // parts join it instead of nesting. For example, two quadratic terms, one linear term and
    // constant 3 give plus[q1, q2, x, 3].
    if (terms_.quadratic.size() > 1) return extend(std::move(quadratic), std::move(linear), std::move(constant_part));
    // Here the quadratic part, if any, is a single product, and it is appended after the linear
    // terms.
    if (terms_.linear.size() > 1) return extend(std::move(linear), std::move(quadratic), std::move(constant_part));
    // Every present part is a single node, so a new plus node gathers them in the order quadratic,
    // linear, constant.
    auto sum = std::make_unique<MultiGeneralExpr>(plus);
    append(*sum, std::move(quadratic));
    append(*sum, std::move(linear));
    append(*sum, std::move(constant_part));
    return sum;
  }

 private:
  static void append(MultiGeneralExpr& node, NodePtr part) {
    // Null parts are skipped, so extend and build can pass absent parts unchecked.
    if (part) node.append_owned(GeneralExpressionRef(std::move(part)));
  }

  // `sum` (a plus node) with the two further parts appended.
  static NodePtr extend(NodePtr sum, NodePtr first, NodePtr second) {
    // The cast depends on callers passing a part built from more than one term, which part()
    // always makes a plus node.
    auto& node = static_cast<MultiGeneralExpr&>(*sum);
    append(node, std::move(first));
    append(node, std::move(second));
    return sum;
  }

  NodePtr variable_node(std::int32_t position) const { return std::make_unique<VariableGeneralExpr>(position, model_); }

  // multiply[c, variables...], the constant left out when it is exactly 1.
  template <class... Positions>
  NodePtr product(double coefficient, Positions... positions) const {
    auto node = std::make_unique<MultiGeneralExpr>(multiply);
    // The comparison is exact. Coefficient 2 on positions 3 and 5 gives multiply[2, x3, x5], and
    // coefficient 1 gives multiply[x3, x5].
    if (!(coefficient == 1.0)) append(*node, std::make_unique<ConstantGeneralExpr>(coefficient));
    (append(*node, variable_node(positions)), ...);
    return node;
  }

  NodePtr linear_term(const record::LinearTerm& term) const {
    // A linear term with coefficient exactly 1 becomes a bare variable node; any other coefficient
    // becomes multiply[c, x].
    return term.coefficient == 1.0 ? variable_node(term.index) : product(term.coefficient, term.index);
  }

  NodePtr quadratic_term(const record::QuadTerm& term) const {
    return product(term.coefficient, term.index1, term.index2);
  }

  NodePtr quadratic_part() const {
    return part(terms_.quadratic, [this](const record::QuadTerm& t) { return quadratic_term(t); });
  }
  NodePtr linear_part() const {
    return part(terms_.linear, [this](const record::LinearTerm& t) { return linear_term(t); });
  }

  // Nothing for no terms, the term's node for one, a plus node over all.
  template <class Term, class MakeNode>
  static NodePtr part(const std::vector<Term>& terms, MakeNode&& make_node) {
    if (terms.empty()) return nullptr;
    // A single term gets no plus wrapper.
    if (terms.size() == 1) return make_node(terms.front());
    auto sum = std::make_unique<MultiGeneralExpr>(plus);
    for (const Term& term : terms) append(*sum, make_node(term));
    return sum;
  }

  const record::LinearTerms& terms_;
  std::shared_ptr<ModelBuilder> model_;
};

// The tree of an expression's whole data; null for a view that cannot be
// resolved (a removed row).
IGeneralExpression* tree_of(const ExpressionImplBase* expression) {
  // A null handle, or a handle of another class (the dynamic_cast in the callers yields null),
  // gives null, and so does one without shared data.
  if (expression == nullptr || !expression->shared_data) return nullptr;
  expr_data& data = *expression->shared_data;
  const record::LinearTerms* terms = resolvable_terms(data);
  if (terms == nullptr) return nullptr;
  // Variable nodes link to the data's bound model, which may be null. release hands ownership of
  // the root to the caller.
  return TermTreeBuilder(*terms, data.bound_model()).build().release();
}

}  // namespace
}  // namespace velquora::cpp_impl

using namespace velquora;
using namespace velquora::cpp_impl;

IGeneralExpression* CreateGeneralExpression(gen_expr_type type) {
  // Constant nodes start at 0. One- and two-operand types need the overloads that take operands,
  // so they give null here.
  if (type == constant) return new ConstantGeneralExpr(0.0);
  if (type == plus || type == multiply) return new MultiGeneralExpr(type);
  return nullptr;
}

IGeneralExpression* CreateGeneralExpression(double value) { return new ConstantGeneralExpr(value); }

IGeneralExpression* CreateGeneralExpression(const IVariable* variable) {
  const auto* handle = dynamic_cast<const VariableImpl*>(variable);
  if (handle == nullptr) return nullptr;
  // The node links to the variable's model only weakly, through its model_link.
  return new VariableGeneralExpr(handle->position, handle->builder);
}

IGeneralExpression* CreateGeneralExpression(const ILinearExpression* expression) {
  return tree_of(dynamic_cast<const LinearExpressionImpl*>(expression));
}

IGeneralExpression* CreateGeneralExpression(const IQuadExpression* expression) {
  return tree_of(dynamic_cast<const QuadExpressionImpl*>(expression));
}

IGeneralExpression* CreateGeneralExpression(gen_expr_type type, const IGeneralExpression* operand) {
  const GeneralExpressionImplBase* source = as_general_expression(operand);
  // Only a type whose arity is exactly 1 is accepted. A null or foreign operand gives null.
  if (source == nullptr || gen_expr_type_arity(type) != 1) return nullptr;
  auto node = std::make_unique<UnaryGeneralExpr>(type);
  node->adopt_model_link(*source);  // a new node has no link: never fails
  // A deep copy is stored unless the operand is a reference, in which case both trees share its
  // target.
  node->slots[0] = attachable_copy(*source);
  return node.release();
}

IGeneralExpression* CreateGeneralExpression(gen_expr_type type, const IGeneralExpression* first,
                                            const IGeneralExpression* second) {
  const GeneralExpressionImplBase* left = as_general_expression(first);
  const GeneralExpressionImplBase* right = as_general_expression(second);
  if (left == nullptr || right == nullptr || gen_expr_type_arity(type) != 2) return nullptr;
  auto node = std::make_unique<BinaryGeneralExpr>(type);
  try {
    // Adopting the left operand's link first means a right operand from a different model throws
    // kOtherModelMessage.
    node->adopt_model_link(*left);
    node->adopt_model_link(*right);
  } catch (const velquora_exception& e) {
    // Operands of two models: the node is handed back empty, with the error.
    node->take_error(e);
    // The returned node has both slots empty, so it fails shape_valid until operands are set.
    return node.release();
  }
  // Operands are copied only after both link checks pass, so a failure never leaves a half-filled
  // node.
  node->slots[0] = attachable_copy(*left);
  node->slots[1] = attachable_copy(*right);
  return node.release();
}
