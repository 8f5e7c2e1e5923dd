// The walks over general expression trees. Each keeps its own stack, so the
// depth of a tree is limited by memory, not by the call stack.

#include <unordered_set>
#include <utility>

#include "core/catalog_ids.h"
#include "core/gen_expr_tables.h"
#include "model/general_expression_impl.h"

namespace velquora::cpp_impl {

namespace {

using NodeSet = std::unordered_set<const GeneralExpressionImplBase*>;

// The flat item of one node, its operands aside.
record::GenExprItem item_of(GeneralExpressionImplBase& node, std::int32_t parent,
                            const std::function<std::int32_t(const VariableGeneralExpr&)>& write_variable) {
  // Constants and variables are tested first because they become leaf items carrying a value; any
  // other node becomes an operation item, and its operands are written by the caller as later
  // items.
  if (const auto* c = dynamic_cast<const ConstantGeneralExpr*>(&node))
    return record::GenExprItem::make_constant(parent, c->value);
  if (const auto* v = dynamic_cast<const VariableGeneralExpr*>(&node)) {
    return record::GenExprItem::make_variable(parent, write_variable(*v));
  }
  // A node type outside the range variable to func_signpow is written with the constant type code
  // instead of its own.
  const bool known = node.type >= variable && node.type <= func_signpow;
  return record::GenExprItem::make_operation(known ? node.type : constant, parent);
}

}  // namespace

// Frees references without recursion. A node about to lose its last owner first hands its operands
// to the pending list, so each destructor runs on a node with no operands and call depth stays
// flat however deep the tree is. A node still owned elsewhere only loses one reference.
void release_iteratively(std::vector<GeneralExpressionRef>& references) noexcept {
  std::vector<GeneralExpressionRef> pending = std::move(references);
  references.clear();
  while (!pending.empty()) {
    GeneralExpressionRef reference = std::move(pending.back());
    pending.pop_back();
    // Sole owner: take the node's operands before it goes, so its own
    // destructor has nothing left to release.
    if (reference && reference.use_count() == 1) reference->surrender_references(pending);
  }
}

// Each work item pairs a source node with its empty copy; the copy's slots get fresh empty copies
// of the source's operands, which are then queued. A node reached through two slots is copied once
// per slot, so the copy shares no nodes. The caller owns the returned pointer.
GeneralExpressionImplBase* GeneralExpressionImplBase::Clone() const {
  // Held in a unique_ptr until the walk ends, so a throw part way frees everything copied so far.
  std::unique_ptr<GeneralExpressionImplBase> root(empty_copy());
  std::vector<std::pair<const GeneralExpressionImplBase*, GeneralExpressionImplBase*>> work{{this, root.get()}};
  while (!work.empty()) {
    const auto [source, copy] = work.back();
    work.pop_back();
    copy->slots.resize(source->slots.size());
    for (std::size_t i = 0; i < source->slots.size(); ++i) {
      const GeneralExpressionImplBase* operand = source->slots[i].get();
      if (operand == nullptr) continue;
      // A reference copies as another reference (empty_copy) with nothing
      // below it to walk.
      copy->slots[i] = GeneralExpressionRef(operand->empty_copy());
      work.emplace_back(operand, copy->slots[i].get());
    }
  }
  return root.release();
}

// Preorder walk over distinct nodes, each reached through node(): seen keeps a shared node or a
// cycle from being visited twice, and a false from visit stops the walk and makes the result
// false. Operands are pushed in slot order, so the last slot's subtree is visited first.
bool visit_general_nodes(GeneralExpressionImplBase& root,
                         const std::function<bool(GeneralExpressionImplBase&)>& visit) {
  std::vector<GeneralExpressionImplBase*> stack{&root.node()};
  NodeSet seen;
  while (!stack.empty()) {
    GeneralExpressionImplBase* node = stack.back();
    stack.pop_back();
    if (!seen.insert(node).second) continue;
    if (!visit(*node)) return false;
    for (const auto& slot : node->slots) {
      if (slot) stack.push_back(&slot->node());
    }
  }
  return true;
}

// The visitor returns false on the needle's address, which stops the walk, so a false walk result
// means the needle was found among the node()-resolved nodes.
bool tree_contains(GeneralExpressionImplBase& root, const GeneralExpressionImplBase& needle) {
  return !visit_general_nodes(root, [&](GeneralExpressionImplBase& node) { return &node != &needle; });
}

// on_path holds the nodes of the current path, so meeting one of them again means a cycle; checked
// holds finished nodes, so a node shared by two parents is walked once.
bool tree_is_valid(GeneralExpressionImplBase& root) {
  struct Frame {
    GeneralExpressionImplBase* node;
    std::size_t next;
  };
  std::vector<Frame> stack;
  NodeSet on_path;
  NodeSet checked;  // a shared node is checked once
  const auto enter = [&](GeneralExpressionImplBase& node) {
    if (checked.count(&node) != 0) return true;
    if (!node.shape_valid() || !on_path.insert(&node).second) return false;
    stack.push_back({&node, 0});
    return true;
  };
  if (!enter(root.node())) return false;
  while (!stack.empty()) {
    Frame& top = stack.back();
    if (top.next == top.node->slots.size()) {
      on_path.erase(top.node);
      checked.insert(top.node);
      stack.pop_back();
      continue;
    }
    // next is advanced before enter, whose push_back may move the stack's storage and leave top
    // dangling.
    GeneralExpressionImplBase& operand = top.node->slots[top.next++]->node();
    if (!enter(operand)) return false;
  }
  return true;
}

// Writes the tree in preorder, each item naming its parent's absolute index in items (the given
// parent for the root), so a parent always precedes its operands. Example with items empty and
// parent -1: a binary node over x and 2 gives [op(-1), var(0), const(0)].
void flatten_general_expression(std::vector<record::GenExprItem>& items, GeneralExpressionImplBase& root,
                                std::int32_t parent,
                                const std::function<std::int32_t(const VariableGeneralExpr&)>& write_variable) {
  struct Frame {
    GeneralExpressionImplBase* node;
    std::int32_t item;
    std::size_t next;
  };
  const std::size_t start = items.size();
  std::vector<Frame> stack;
  NodeSet on_path;  // a shared node is written at every place, a cycle never
  const auto enter = [&](GeneralExpressionImplBase& node, std::int32_t up) {
    if (!node.shape_valid() || !on_path.insert(&node).second) throw_catalog_error(kInvalidExpressionMessage);
    items.push_back(item_of(node, up, write_variable));
    stack.push_back({&node, static_cast<std::int32_t>(items.size() - 1), 0});
  };
  try {
    enter(root.node(), parent);
    while (!stack.empty()) {
      Frame& top = stack.back();
      if (top.next == top.node->slots.size()) {
        on_path.erase(top.node);
        stack.pop_back();
        continue;
      }
      // Copied before enter, for the same reason next is advanced first.
      const std::int32_t up = top.item;
      GeneralExpressionImplBase& operand = top.node->slots[top.next++]->node();
      enter(operand, up);
    }
  } catch (...) {
    // Truncates to the length found on entry, dropping every item this call appended.
    items.resize(start);
    throw;
  }
}

// Makes a node with no operands; AppendChild attaches them later. The arity table picks the class:
// 1 unary, 2 binary, -1 any count.
GeneralExpressionRef make_empty_node(gen_expr_type type, double value, std::int32_t position,
                                     const std::shared_ptr<ModelBuilder>& model) {
  if (type == constant) return std::make_shared<ConstantGeneralExpr>(value);
  if (type == variable) return std::make_shared<VariableGeneralExpr>(position, model);
  switch (gen_expr_type_arity(type)) {
    case 1: return std::make_shared<UnaryGeneralExpr>(type);
    case 2: return std::make_shared<BinaryGeneralExpr>(type);
    case -1: return std::make_shared<MultiGeneralExpr>(type);
    default:
      // Unknown types keep kInvalidArityMessage on the node and fail the
      // validity walk.
      return std::make_shared<MultiGeneralExpr>(constant);
  }
}

// Each item's parent must be an earlier index, as flatten writes them. Returns null for an empty
// list, a first parent other than -1, or any later parent out of range, a second -1 included.
// Operands are appended in item order; example: [op(-1), var(0) position 3, const(0) 2.0] gives op
// over variable 3, then 2.0.
GeneralExpressionRef rebuild_general_expression(const std::vector<record::GenExprItem>& items,
                                                const std::shared_ptr<ModelBuilder>& model) {
  if (items.empty() || items.front().parent != -1) return nullptr;
  std::vector<GeneralExpressionRef> made;
  made.reserve(items.size());
  for (const record::GenExprItem& item : items) {
    const auto type = static_cast<gen_expr_type>(item.type);
    // Only the value field matching the type is read.
    GeneralExpressionRef node = make_empty_node(type, type == constant ? item.value.constant : 0.0,
                                                type == variable ? item.value.variable : -1, model);
    if (!made.empty()) {
      if (item.parent < 0 || static_cast<std::size_t>(item.parent) >= made.size()) return nullptr;
      made[static_cast<std::size_t>(item.parent)]->AppendChild(node);
    }
    made.push_back(std::move(node));
  }
  return made.front();
}

}  // namespace velquora::cpp_impl
