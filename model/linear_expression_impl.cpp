/*
 * Linear handle over an expression's shared data: each method runs its body through guarded, with
 * a fallback result for that call, and reads or edits the terms, constant and name held in
 * expr_data. Several handles may hold the same data. GetQuadPart builds a quadratic handle over
 * this handle's data, so edits made through either show in both, while CreateFreeCopy gives a
 * handle over free_copy(). Release deletes only the handle; the data stays while any other handle
 * still holds it.
 */
#include "model/linear_expression_impl.h"

#include <utility>

#include "core/catalog_ids.h"
#include "model/quad_expression_impl.h"

namespace velquora::cpp_impl {

LinearExpressionImpl::LinearExpressionImpl(std::shared_ptr<expr_data> data) : ExpressionImplBase(std::move(data)) {}

LinearExpressionImpl::~LinearExpressionImpl() = default;

// Deletes the handle itself; it must not be used after this call.
void LinearExpressionImpl::Release() { delete this; }

int LinearExpressionImpl::GetTermsCount() {
  return guarded(this, 0, [&] { return static_cast<int>(terms().linear.size()); });
}

IVariable* LinearExpressionImpl::GetTermVariable(int index) {
  return guarded(this, nullptr, [&] {
    const auto& linear = terms().linear;
    // Checked before the subscript, so an index out of range never reaches the vector.
    check_term_index(index, linear.size());
    return term_variable(linear[static_cast<std::size_t>(index)].index);
  });
}

int LinearExpressionImpl::GetTermVariableIndex(int index) {
  return guarded(this, -1, [&] {
    const auto& linear = terms().linear;
    check_term_index(index, linear.size());
    return static_cast<int>(term_position(linear[static_cast<std::size_t>(index)].index));
  });
}

double LinearExpressionImpl::GetTermCoeff(int index) {
  return guarded(this, 0.0, [&] {
    const auto& linear = terms().linear;
    check_term_index(index, linear.size());
    return linear[static_cast<std::size_t>(index)].coefficient;
  });
}

void LinearExpressionImpl::SetTermCoeff(int index, double coeff) {
  guarded(this, [&] {
    auto& linear = terms().linear;
    check_term_index(index, linear.size());
    linear[static_cast<std::size_t>(index)].coefficient = coeff;
  });
}

double LinearExpressionImpl::GetConstant() {
  return guarded(this, 0.0, [&] { return terms().constant; });
}

void LinearExpressionImpl::SetConstant(double value) {
  guarded(this, [&] { terms().constant = value; });
}

void LinearExpressionImpl::AddConstant(double value) {
  guarded(this, [&] { terms().constant += value; });
}

void LinearExpressionImpl::AddTerm(const IVariable* variable, double coeff) {
  guarded(this, [&] { add_linear_term(variable, coeff); });
}

void LinearExpressionImpl::AddExpression(const ILinearExpression* expression, double mult) {
  guarded(this, [&] {
    // A zero multiplier returns before the type check, so such a call changes nothing even for a
    // null or foreign expression.
    if (mult == 0.0) return;
    const auto* source = dynamic_cast<const LinearExpressionImpl*>(expression);
    if (source == nullptr) throw_catalog_error(kInvalidExpressionMessage);
    // Holds the source data alive even when it is this handle's own.
    const std::shared_ptr<expr_data> data = source->shared_data;
    // Both the linear and the quadratic terms of the source are added, each scaled by mult.
    add_linear_part(*data, mult);
    add_quad_part(*data, mult);
  });
}

void LinearExpressionImpl::RemoveTerm(int index) {
  guarded(this, [&] { remove_linear_term(index); });
}

void LinearExpressionImpl::RemoveVariable(const IVariable* variable) {
  guarded(this, [&] { remove_variable(variable); });
}

IQuadExpression* LinearExpressionImpl::GetQuadPart() {
  // The new handle shares this handle's data rather than copying it, and the caller owns it.
  return guarded(this, nullptr, [&] { return new QuadExpressionImpl(shared_data); });
}

ILinearExpression* LinearExpressionImpl::CreateFreeCopy() {
  return guarded(this, nullptr, [&] { return new LinearExpressionImpl(free_copy()); });
}

const char* LinearExpressionImpl::GetName() {
  return guarded(this, nullptr, [&] { return name(); });
}

void LinearExpressionImpl::SetName(const char* name) {
  guarded(this, [&] { set_name(name); });
}

void LinearExpressionImpl::drop_removed_terms() {
  guarded(this, [&] { drop_removed_linear_terms(); });
}

// Built first, then trimmed, so terms of variables removed from the model never show through the
// view.
LinearExpressionImpl* make_linear_view(std::shared_ptr<expr_data> data) {
  auto* view = new LinearExpressionImpl(std::move(data));
  view->drop_removed_terms();
  return view;
}

}  // namespace velquora::cpp_impl
