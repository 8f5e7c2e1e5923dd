/*
 * Implements the node classes of general expression trees behind IGeneralExpression. The base
 * class makes every operation fail with kNotApplicableMessage, and each class overrides only what
 * it supports: constants and variables are leaves, one- and two-operand nodes have fixed slots,
 * and plus and multiply nodes have a growing list of slots. Public setters go through
 * checked_operand, which rejects foreign objects and cycles and merges the model link before
 * storing a copy. Getters return OriginGeneralExpr handles that forward each call to the shared
 * node and copy its error back, so edits made through a handle change the tree itself. The
 * unchecked GetChild, SetChild and AppendChild calls serve the internal walks and the rebuild.
 */
#include "model/general_expression_impl.h"

#include <type_traits>
#include <utility>

#include "core/catalog_ids.h"
#include "core/format.h"
#include "core/gen_expr_tables.h"
#include "core/message_catalog.h"
#include "model/variable_impl.h"

namespace velquora::cpp_impl {

namespace {

// A negative index is rejected before the cast, so -1 can never wrap around to a huge size_t.
bool in_range(int index, std::size_t count) { return index >= 0 && static_cast<std::size_t>(index) < count; }

}  // namespace

// ---- shared by every node class -------------------------------------------

GeneralExpressionImplBase::GeneralExpressionImplBase(gen_expr_type type, std::size_t slot_count)
    : type(type), slots(slot_count) {}

// Operands are handed to release_iteratively instead of being destroyed recursively, so a chain
// thousands of nodes deep unwinds without deep recursion.
GeneralExpressionImplBase::~GeneralExpressionImplBase() { release_iteratively(slots); }

void GeneralExpressionImplBase::Release() { delete this; }

gen_expr_type GeneralExpressionImplBase::GetType() {
  clear_error();
  return type;
}

void GeneralExpressionImplBase::fail_not_applicable() const {
  throw_catalog_error(kNotApplicableMessage, gen_expr_type_display_name(type));
}

double GeneralExpressionImplBase::GetConstant() {
  // The lambda always throws, naming the node's type, so classes that do not override this only
  // report the error, with 0.0 as the fallback.
  return guarded(this, 0.0, [&]() -> double { fail_not_applicable(); });
}

IVariable* GeneralExpressionImplBase::GetVariable() {
  return guarded(this, nullptr, [&]() -> IVariable* { fail_not_applicable(); });
}

IGeneralExpression* GeneralExpressionImplBase::GetExpr(int) {
  return guarded(this, nullptr, [&]() -> IGeneralExpression* { fail_not_applicable(); });
}

void GeneralExpressionImplBase::SetExpr(int, const IGeneralExpression*) {
  guarded(this, [&] { fail_not_applicable(); });
}

void GeneralExpressionImplBase::AddExpr(const IGeneralExpression*) {
  guarded(this, [&] { fail_not_applicable(); });
}

void GeneralExpressionImplBase::RemoveExpr(int) {
  guarded(this, [&] { fail_not_applicable(); });
}

// Clone is virtual, so calling this on a reference handle yields another reference to the same
// target, not an independent tree.
IGeneralExpression* GeneralExpressionImplBase::CreateFreeCopy() {
  clear_error();
  return Clone();
}

bool GeneralExpressionImplBase::IsValid() { return tree_is_valid(*this); }

// Slots are moved out and then cleared, so the destructor finds nothing left to release.
void GeneralExpressionImplBase::surrender_references(std::vector<GeneralExpressionRef>& out) {
  for (auto& slot : slots) {
    if (slot) out.push_back(std::move(slot));
  }
  slots.clear();
}

// A node that already has a model keeps it, and only an operand linked to a different model is
// rejected. With own link A: an operand of B throws, and an unlinked operand changes nothing. An
// unlinked node takes the operand's link, which may itself be null.
void GeneralExpressionImplBase::adopt_model_link(const GeneralExpressionImplBase& operand) {
  clear_error();
  const auto operand_model = operand.linked_model();
  if (const auto own = linked_model()) {
    if (operand_model && operand_model != own) throw_catalog_error(kOtherModelMessage);
    return;
  }
  model_link = operand_model;
}

GeneralExpressionRef GeneralExpressionImplBase::checked_operand(const IGeneralExpression* expression) {
  const GeneralExpressionImplBase* operand = as_general_expression(expression);
  if (operand == nullptr) throw_catalog_error(kInvalidExpressionMessage);
  // A tree must never reach itself: the walks over it would not end.
  if (tree_contains(const_cast<GeneralExpressionImplBase&>(*operand), node())) {
    throw_catalog_error(kOperationFailedMessage);
  }
  // The link is adopted only after the cycle check, so a rejected operand leaves the node
  // unchanged.
  adopt_model_link(*operand);
  return attachable_copy(*operand);
}

// The handle shares the slot's node, so SetExpr or AddExpr through it edits this tree.
IGeneralExpression* GeneralExpressionImplBase::reference_to(const GeneralExpressionRef& slot) const {
  return new OriginGeneralExpr(slot);
}

// ---- constants ------------------------------------------------------------

ConstantGeneralExpr::ConstantGeneralExpr(double value) : GeneralExpressionImplBase(constant, 0), value(value) {}

double ConstantGeneralExpr::GetConstant() {
  clear_error();
  return value;
}

int ConstantGeneralExpr::GetExprCount() {
  clear_error();
  return 0;
}

int ConstantGeneralExpr::GetArity() {
  clear_error();
  return 0;
}

// Constants have no operands, so child access yields null and child linking is ignored.
GeneralExpressionImplBase* ConstantGeneralExpr::GetChild(int) { return nullptr; }
void ConstantGeneralExpr::SetChild(int, GeneralExpressionRef) {}
void ConstantGeneralExpr::AppendChild(GeneralExpressionRef) {}
GeneralExpressionImplBase* ConstantGeneralExpr::empty_copy() const { return new ConstantGeneralExpr(value); }
bool ConstantGeneralExpr::shape_valid() const { return true; }

// ---- variables ------------------------------------------------------------

VariableGeneralExpr::VariableGeneralExpr(std::int32_t position, const std::shared_ptr<ModelBuilder>& model)
    : GeneralExpressionImplBase(variable, 0), position(position) {
  // The link is weak, so a variable node does not keep its model alive.
  model_link = model;
}

IVariable* VariableGeneralExpr::GetVariable() {
  // If the model is gone, linked_model gives null and the variable handle gets a null model.
  return guarded(this, nullptr, [&]() -> IVariable* { return new VariableImpl(linked_model(), position); });
}

int VariableGeneralExpr::GetExprCount() {
  clear_error();
  return 0;
}

int VariableGeneralExpr::GetArity() {
  clear_error();
  return 0;
}

GeneralExpressionImplBase* VariableGeneralExpr::GetChild(int) { return nullptr; }
void VariableGeneralExpr::SetChild(int, GeneralExpressionRef) {}
void VariableGeneralExpr::AppendChild(GeneralExpressionRef) {}

GeneralExpressionImplBase* VariableGeneralExpr::empty_copy() const {
  return new VariableGeneralExpr(position, linked_model());
}

// Only the position is checked; the model link is not checked here.
bool VariableGeneralExpr::shape_valid() const { return position >= 0; }

// ---- one operand ----------------------------------------------------------

UnaryGeneralExpr::UnaryGeneralExpr(gen_expr_type type) : GeneralExpressionImplBase(type, 1) {}

int UnaryGeneralExpr::GetExprCount() {
  clear_error();
  // The count is 0 when the node was created without its operand.
  return slots[0] ? 1 : 0;
}

int UnaryGeneralExpr::GetArity() {
  clear_error();
  return 1;
}

IGeneralExpression* UnaryGeneralExpr::GetExpr(int index) {
  return guarded(this, nullptr, [&] {
    // Index 0 is the only valid index, and only an operand that is already present can be read.
    if (index != 0 || !slots[0]) throw_catalog_error(kOperationFailedMessage);
    return reference_to(slots[0]);
  });
}

void UnaryGeneralExpr::SetExpr(int index, const IGeneralExpression* expression) {
  guarded(this, [&] {
    // SetExpr only replaces an existing operand; an empty slot is filled through AppendChild.
    if (index != 0 || !slots[0]) throw_catalog_error(kOperationFailedMessage);
    slots[0] = checked_operand(expression);
  });
}

GeneralExpressionImplBase* UnaryGeneralExpr::GetChild(int) { return slots[0].get(); }
void UnaryGeneralExpr::SetChild(int, GeneralExpressionRef node) { slots[0] = std::move(node); }

void UnaryGeneralExpr::AppendChild(GeneralExpressionRef node) {
  // Only an empty slot is filled, and any later node is ignored.
  if (!slots[0]) slots[0] = std::move(node);
}

GeneralExpressionImplBase* UnaryGeneralExpr::empty_copy() const {
  auto* copy = new UnaryGeneralExpr(type);
  // The copy keeps the link, so a rebuilt or cloned node stays bound to the same model.
  copy->model_link = model_link;
  return copy;
}

// The type must also have arity 1, so a one-operand node of another type fails validity.
bool UnaryGeneralExpr::shape_valid() const { return gen_expr_type_arity(type) == 1 && slots[0]; }

// ---- two operands ---------------------------------------------------------

BinaryGeneralExpr::BinaryGeneralExpr(gen_expr_type type) : GeneralExpressionImplBase(type, 2) {}

int BinaryGeneralExpr::GetExprCount() {
  clear_error();
  return (slots[0] ? 1 : 0) + (slots[1] ? 1 : 0);
}

int BinaryGeneralExpr::GetArity() {
  clear_error();
  return 2;
}

IGeneralExpression* BinaryGeneralExpr::GetExpr(int index) {
  return guarded(this, nullptr, [&] {
    // The range test comes first, so slots[index] is never read out of bounds.
    if (!in_range(index, 2) || !slots[index]) throw_catalog_error(kOperationFailedMessage);
    return reference_to(slots[index]);
  });
}

void BinaryGeneralExpr::SetExpr(int index, const IGeneralExpression* expression) {
  guarded(this, [&] {
    // Unlike the one-operand node, either slot may be set here even when it is empty.
    if (!in_range(index, 2)) throw_catalog_error(kOperationFailedMessage);
    slots[index] = checked_operand(expression);
  });
}

// Any index other than 0 maps to the second slot.
GeneralExpressionImplBase* BinaryGeneralExpr::GetChild(int index) { return slots[index == 0 ? 0 : 1].get(); }

void BinaryGeneralExpr::SetChild(int index, GeneralExpressionRef node) { slots[index == 0 ? 0 : 1] = std::move(node); }

// Fills the first slot, then the second; a third node is ignored.
void BinaryGeneralExpr::AppendChild(GeneralExpressionRef node) {
  if (!slots[0]) {
    slots[0] = std::move(node);
  } else if (!slots[1]) {
    slots[1] = std::move(node);
  }
}

GeneralExpressionImplBase* BinaryGeneralExpr::empty_copy() const {
  auto* copy = new BinaryGeneralExpr(type);
  copy->model_link = model_link;
  return copy;
}

bool BinaryGeneralExpr::shape_valid() const { return gen_expr_type_arity(type) == 2 && slots[0] && slots[1]; }

// ---- any number of operands -----------------------------------------------

MultiGeneralExpr::MultiGeneralExpr(gen_expr_type type) : GeneralExpressionImplBase(type, 0) { check_type(); }

void MultiGeneralExpr::check_type() {
  clear_error();
  // The error is recorded rather than thrown, so construction still succeeds; validity then
  // depends on the type's arity being -1.
  if (type != plus && type != multiply) {
    set_error(-1,
              format_string(MessageCatalog::get_message(kInvalidArityMessage), -1, gen_expr_type_display_name(type)));
  }
}

int MultiGeneralExpr::GetExprCount() {
  clear_error();
  return static_cast<int>(slots.size());
}

int MultiGeneralExpr::GetArity() {
  clear_error();
  // -1 means the node takes any number of operands.
  return -1;
}

IGeneralExpression* MultiGeneralExpr::GetExpr(int index) {
  return guarded(this, nullptr, [&] {
    // A bad index here reports kBadOperandIndexMessage with the index, while SetExpr reports
    // kOperationFailedMessage.
    if (!in_range(index, slots.size())) throw_catalog_error(kBadOperandIndexMessage, index);
    return reference_to(slots[index]);
  });
}

void MultiGeneralExpr::SetExpr(int index, const IGeneralExpression* expression) {
  guarded(this, [&] {
    if (!in_range(index, slots.size())) throw_catalog_error(kOperationFailedMessage);
    slots[index] = checked_operand(expression);
  });
}

void MultiGeneralExpr::AddExpr(const IGeneralExpression* expression) {
  guarded(this, [&] {
    GeneralExpressionRef operand = checked_operand(expression);
    slots.push_back(std::move(operand));
  });
}

void MultiGeneralExpr::RemoveExpr(int index) {
  guarded(this, [&] {
    if (!in_range(index, slots.size())) throw_catalog_error(kBadOperandIndexMessage, index);
    // The last operand fills the gap.
    GeneralExpressionRef removed = std::move(slots[index]);
    // The order of operands is not kept. Removing index 1 from [a, b, c, d] leaves [a, d, c].
    if (static_cast<std::size_t>(index) + 1 != slots.size()) slots[index] = std::move(slots.back());
    slots.pop_back();
  });
}

void MultiGeneralExpr::append_owned(GeneralExpressionRef part) {
  // No copy and no cycle check are made, so callers must pass a newly built part. adopt_model_link
  // may still throw kOtherModelMessage.
  adopt_model_link(*part);
  slots.push_back(std::move(part));
}

GeneralExpressionImplBase* MultiGeneralExpr::GetChild(int index) {
  // An out-of-range index gives null, and SetChild ignores it.
  return in_range(index, slots.size()) ? slots[index].get() : nullptr;
}

void MultiGeneralExpr::SetChild(int index, GeneralExpressionRef node) {
  if (in_range(index, slots.size())) slots[index] = std::move(node);
}

void MultiGeneralExpr::AppendChild(GeneralExpressionRef node) { slots.push_back(std::move(node)); }

GeneralExpressionImplBase* MultiGeneralExpr::empty_copy() const {
  auto* copy = new MultiGeneralExpr(type);
  copy->model_link = model_link;
  return copy;
}

bool MultiGeneralExpr::shape_valid() const {
  // An n-ary node with no operands passes, since the loop then finds no empty slot.
  if (gen_expr_type_arity(type) != -1) return false;
  for (const auto& slot : slots) {
    if (!slot) return false;
  }
  return true;
}

// ---- references -----------------------------------------------------------

namespace {

// References never chain: a reference to a reference names the same node.
GeneralExpressionRef resolve_target(GeneralExpressionRef node) {
  // One step is enough because every reference already points at a non-reference node, which the
  // constructor ensures by resolving on creation.
  if (auto* origin = dynamic_cast<OriginGeneralExpr*>(node.get())) return origin->target;
  return node;
}

}  // namespace

// The base class is initialized before `target`, so node->type is read before the move empties
// `node`.
OriginGeneralExpr::OriginGeneralExpr(GeneralExpressionRef node)
    : GeneralExpressionImplBase(node->type, 0), target(resolve_target(std::move(node))) {}

OriginGeneralExpr::~OriginGeneralExpr() {
  std::vector<GeneralExpressionRef> held;
  // The target is moved out for iterative release, leaving nothing for the base destructor.
  if (target) held.push_back(std::move(target));
  release_iteratively(held);
}

template <class Operation>
auto OriginGeneralExpr::forward(Operation&& operation)
    -> decltype(operation(std::declval<GeneralExpressionImplBase&>())) {
  // A void operation has no result to keep, so only the error is copied. Either way, the handle
  // reports what the target recorded.
  if constexpr (std::is_void_v<decltype(operation(*target))>) {
    operation(*target);
    copy_error(*target);
  } else {
    auto result = operation(*target);
    copy_error(*target);
    return result;
  }
}

double OriginGeneralExpr::GetConstant() {
  return forward([](GeneralExpressionImplBase& t) { return t.GetConstant(); });
}
IVariable* OriginGeneralExpr::GetVariable() {
  return forward([](GeneralExpressionImplBase& t) { return t.GetVariable(); });
}
int OriginGeneralExpr::GetExprCount() {
  return forward([](GeneralExpressionImplBase& t) { return t.GetExprCount(); });
}
int OriginGeneralExpr::GetArity() {
  return forward([](GeneralExpressionImplBase& t) { return t.GetArity(); });
}
IGeneralExpression* OriginGeneralExpr::GetExpr(int index) {
  return forward([&](GeneralExpressionImplBase& t) { return t.GetExpr(index); });
}
void OriginGeneralExpr::SetExpr(int index, const IGeneralExpression* expression) {
  forward([&](GeneralExpressionImplBase& t) { t.SetExpr(index, expression); });
}
void OriginGeneralExpr::AddExpr(const IGeneralExpression* expression) {
  forward([&](GeneralExpressionImplBase& t) { t.AddExpr(expression); });
}
void OriginGeneralExpr::RemoveExpr(int index) {
  forward([&](GeneralExpressionImplBase& t) { t.RemoveExpr(index); });
}

// Both Clone and empty_copy return another reference to the same target, never a deep copy.
GeneralExpressionImplBase* OriginGeneralExpr::Clone() const { return new OriginGeneralExpr(target); }
GeneralExpressionImplBase* OriginGeneralExpr::GetChild(int index) { return target->GetChild(index); }
bool OriginGeneralExpr::IsValid() { return target->IsValid(); }
void OriginGeneralExpr::SetChild(int index, GeneralExpressionRef node) { target->SetChild(index, std::move(node)); }
void OriginGeneralExpr::AppendChild(GeneralExpressionRef node) { target->AppendChild(std::move(node)); }
GeneralExpressionImplBase* OriginGeneralExpr::empty_copy() const { return new OriginGeneralExpr(target); }
bool OriginGeneralExpr::shape_valid() const { return target->shape_valid(); }

void OriginGeneralExpr::surrender_references(std::vector<GeneralExpressionRef>& out) {
  // A reference holds only its target, which is all it gives up.
  if (target) out.push_back(std::move(target));
}

// ---- helpers --------------------------------------------------------------

const GeneralExpressionImplBase* as_general_expression(const IGeneralExpression* expression) {
  // Yields null both for null and for objects that are not library nodes.
  return dynamic_cast<const GeneralExpressionImplBase*>(expression);
}

GeneralExpressionRef attachable_copy(const GeneralExpressionImplBase& source) {
  // Clone copies ordinary nodes deeply, while a reference node returns another reference, so the
  // target is shared.
  return GeneralExpressionRef(source.Clone());
}

}  // namespace velquora::cpp_impl
