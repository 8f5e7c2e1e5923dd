#pragma once

// Nodes of general expression trees. A tree owns its operands through shared
// references; attaching an operand stores a copy of it, except that a
// reference node (OriginGeneralExpr) attaches as another reference to the
// same node, which both trees then share. Every walk over a tree (copying,
// checking, searching, flattening, destruction) keeps an explicit stack, so
// very deep trees never exhaust the call stack.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "core/error_info.h"
#include "velquora/general_expression.h"
#include "velquora/model_record.h"

namespace velquora::cpp_impl {

class ModelBuilder;
class GeneralExpressionImplBase;

using GeneralExpressionRef = std::shared_ptr<GeneralExpressionImplBase>;

class GeneralExpressionImplBase : public ErrorInfoBase<IGeneralExpression> {
 public:
  GeneralExpressionImplBase(gen_expr_type type, std::size_t slot_count);
  ~GeneralExpressionImplBase() override;
  GeneralExpressionImplBase(const GeneralExpressionImplBase&) = delete;
  GeneralExpressionImplBase& operator=(const GeneralExpressionImplBase&) = delete;

  void Release() override;
  gen_expr_type GetType() override;
  // What a node class does not support fails with kNotApplicableMessage.
  double GetConstant() override;
  IVariable* GetVariable() override;
  IGeneralExpression* GetExpr(int index) override;
  void SetExpr(int index, const IGeneralExpression* expression) override;
  void AddExpr(const IGeneralExpression* expression) override;
  void RemoveExpr(int index) override;
  IGeneralExpression* CreateFreeCopy() override;

  // A deep copy of the subtree (another reference for a reference node).
  virtual GeneralExpressionImplBase* Clone() const;
  // Non-owning; null where there is no operand.
  virtual GeneralExpressionImplBase* GetChild(int index) = 0;
  virtual bool IsValid();
  // Link an operand without copying or checking (rebuild from the flat form).
  virtual void SetChild(int index, GeneralExpressionRef node) = 0;
  virtual void AppendChild(GeneralExpressionRef node) = 0;

  // The node a walk sees here: the target of a reference, else this node.
  virtual GeneralExpressionImplBase& node() { return *this; }
  // A new node of the same class and contents but without operands.
  virtual GeneralExpressionImplBase* empty_copy() const = 0;
  // Whether this node alone is well formed: a known type of its class, every
  // operand present, a variable position of 0 or more.
  virtual bool shape_valid() const = 0;
  // Moves every reference the node holds into `out` (iterative destruction).
  virtual void surrender_references(std::vector<GeneralExpressionRef>& out);

  // The model the tree's variables belong to, or null.
  std::shared_ptr<ModelBuilder> linked_model() const { return model_link.lock(); }
  // Binds this node to the model of `operand` before it is attached; clears the
  // error information first; kOtherModelMessage for an operand of another
  // model.
  void adopt_model_link(const GeneralExpressionImplBase& operand);

  gen_expr_type type;
  std::weak_ptr<ModelBuilder> model_link;
  // Operand slots: one for one-operand nodes, two for two-operand nodes, one
  // per operand for n-ary nodes; an empty slot is a missing operand.
  std::vector<GeneralExpressionRef> slots;

 protected:
  [[noreturn]] void fail_not_applicable() const;
  // The operand to store for `expression`: kInvalidExpressionMessage for a null
  // or foreign object, kOperationFailedMessage when its subtree contains this
  // node, kOtherModelMessage for another model's operand (adopting its model
  // otherwise). Nothing changes on failure.
  GeneralExpressionRef checked_operand(const IGeneralExpression* expression);
  // A new reference handle onto the operand in `slot`.
  IGeneralExpression* reference_to(const GeneralExpressionRef& slot) const;
};

class ConstantGeneralExpr final : public GeneralExpressionImplBase {
 public:
  explicit ConstantGeneralExpr(double value);
  double GetConstant() override;
  int GetExprCount() override;
  int GetArity() override;
  GeneralExpressionImplBase* GetChild(int index) override;
  void SetChild(int index, GeneralExpressionRef node) override;
  void AppendChild(GeneralExpressionRef node) override;
  GeneralExpressionImplBase* empty_copy() const override;
  bool shape_valid() const override;

  double value;
};

class VariableGeneralExpr final : public GeneralExpressionImplBase {
 public:
  VariableGeneralExpr(std::int32_t position, const std::shared_ptr<ModelBuilder>& model);
  IVariable* GetVariable() override;
  int GetExprCount() override;
  int GetArity() override;
  GeneralExpressionImplBase* GetChild(int index) override;
  void SetChild(int index, GeneralExpressionRef node) override;
  void AppendChild(GeneralExpressionRef node) override;
  GeneralExpressionImplBase* empty_copy() const override;
  bool shape_valid() const override;

  std::int32_t position;
};

class UnaryGeneralExpr final : public GeneralExpressionImplBase {
 public:
  explicit UnaryGeneralExpr(gen_expr_type type);
  int GetExprCount() override;
  int GetArity() override;
  IGeneralExpression* GetExpr(int index) override;
  void SetExpr(int index, const IGeneralExpression* expression) override;
  GeneralExpressionImplBase* GetChild(int index) override;
  void SetChild(int index, GeneralExpressionRef node) override;
  void AppendChild(GeneralExpressionRef node) override;
  GeneralExpressionImplBase* empty_copy() const override;
  bool shape_valid() const override;
};

class BinaryGeneralExpr final : public GeneralExpressionImplBase {
 public:
  explicit BinaryGeneralExpr(gen_expr_type type);
  int GetExprCount() override;
  int GetArity() override;
  IGeneralExpression* GetExpr(int index) override;
  void SetExpr(int index, const IGeneralExpression* expression) override;
  GeneralExpressionImplBase* GetChild(int index) override;
  void SetChild(int index, GeneralExpressionRef node) override;
  void AppendChild(GeneralExpressionRef node) override;
  GeneralExpressionImplBase* empty_copy() const override;
  bool shape_valid() const override;
};

class MultiGeneralExpr final : public GeneralExpressionImplBase {
 public:
  // Records kInvalidArityMessage on the node when the type is neither plus nor
  // multiply.
  explicit MultiGeneralExpr(gen_expr_type type);
  int GetExprCount() override;
  int GetArity() override;
  IGeneralExpression* GetExpr(int index) override;
  void SetExpr(int index, const IGeneralExpression* expression) override;
  void AddExpr(const IGeneralExpression* expression) override;
  void RemoveExpr(int index) override;
  GeneralExpressionImplBase* GetChild(int index) override;
  void SetChild(int index, GeneralExpressionRef node) override;
  void AppendChild(GeneralExpressionRef node) override;
  GeneralExpressionImplBase* empty_copy() const override;
  bool shape_valid() const override;

  void check_type();
  // Appends `part` itself (no copy) after binding to its model;
  // kOtherModelMessage.
  void append_owned(GeneralExpressionRef part);
};

// A handle onto a node of some tree: operations act on the target and copy
// its error information; releasing the handle drops only the reference.
class OriginGeneralExpr final : public GeneralExpressionImplBase {
 public:
  explicit OriginGeneralExpr(GeneralExpressionRef target);
  ~OriginGeneralExpr() override;

  double GetConstant() override;
  IVariable* GetVariable() override;
  int GetExprCount() override;
  int GetArity() override;
  IGeneralExpression* GetExpr(int index) override;
  void SetExpr(int index, const IGeneralExpression* expression) override;
  void AddExpr(const IGeneralExpression* expression) override;
  void RemoveExpr(int index) override;
  GeneralExpressionImplBase* Clone() const override;
  GeneralExpressionImplBase* GetChild(int index) override;
  bool IsValid() override;
  void SetChild(int index, GeneralExpressionRef node) override;
  void AppendChild(GeneralExpressionRef node) override;
  GeneralExpressionImplBase& node() override { return *target; }
  GeneralExpressionImplBase* empty_copy() const override;
  bool shape_valid() const override;
  void surrender_references(std::vector<GeneralExpressionRef>& out) override;

  GeneralExpressionRef target;

 private:
  // Runs `operation` on the target and takes over its error information.
  template <class Operation>
  auto forward(Operation&& operation) -> decltype(operation(std::declval<GeneralExpressionImplBase&>()));
};

// Drops `references`, taking apart every node that only they hold one level
// at a time, so that a long chain is destroyed without recursion.
void release_iteratively(std::vector<GeneralExpressionRef>& references) noexcept;

// Calls `visit` once for every distinct node at or below `root` (references
// followed) until it returns false; false then, true otherwise.
bool visit_general_nodes(GeneralExpressionImplBase& root, const std::function<bool(GeneralExpressionImplBase&)>& visit);

// The library object behind `expression`, or null (null or foreign object).
const GeneralExpressionImplBase* as_general_expression(const IGeneralExpression* expression);

// The operand a tree stores for `source`: another reference for a reference
// node, a deep copy otherwise.
GeneralExpressionRef attachable_copy(const GeneralExpressionImplBase& source);

// A new node of `type` without operands, of the class the type calls for;
// unknown types give an n-ary node carrying kInvalidArityMessage. Variable
// nodes take `position` and `model`, constant nodes `value`.
GeneralExpressionRef make_empty_node(gen_expr_type type, double value, std::int32_t position,
                                     const std::shared_ptr<ModelBuilder>& model);

// The validity walk: every node well formed and no node on its own path.
bool tree_is_valid(GeneralExpressionImplBase& root);

// Whether `needle` is `root` or lies below it, following references.
bool tree_contains(GeneralExpressionImplBase& root, const GeneralExpressionImplBase& needle);

// Appends the subtree of `root` to `items` in pre-order (root first, each
// operand's subtree before the next), its root under `parent`. A reference is
// written as the node it refers to. `write_variable` gives the position to
// write for a variable node (and may throw). kInvalidExpressionMessage for a
// malformed node or a cycle; `items` is left as it was then.
void flatten_general_expression(std::vector<record::GenExprItem>& items, GeneralExpressionImplBase& root,
                                std::int32_t parent,
                                const std::function<std::int32_t(const VariableGeneralExpr&)>& write_variable);

// Rebuilds a tree from its flat form, variable nodes linked to `model`. Null
// when the list is empty or an item's parent is not an earlier item.
GeneralExpressionRef rebuild_general_expression(const std::vector<record::GenExprItem>& items,
                                                const std::shared_ptr<ModelBuilder>& model);

}  // namespace velquora::cpp_impl
