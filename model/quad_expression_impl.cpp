/*
 * Each method runs its body through guarded with a fallback value for its return type and works on
 * terms().quadratic, checking any term index with check_term_index before reading or writing that
 * term. Several handles can share one expr_data: GetLinearPart opens a linear view on the same
 * data, while CreateFreeCopy wraps the data free_copy returns instead. Handles are made with new
 * and end through Release.
 */
#include "model/quad_expression_impl.h"

#include <utility>

#include "core/catalog_ids.h"
#include "model/linear_expression_impl.h"

namespace velquora::cpp_impl {

QuadExpressionImpl::QuadExpressionImpl(std::shared_ptr<expr_data> data) : ExpressionImplBase(std::move(data)) {}

QuadExpressionImpl::~QuadExpressionImpl() = default;

// Handles are created with new here and in make_quad_view, so Release is how a caller ends one.
void QuadExpressionImpl::Release() { delete this; }

int QuadExpressionImpl::GetTermsCount() {
  // Counts quadratic terms only; linear terms are reached through GetLinearPart.
  return guarded(this, 0, [&] { return static_cast<int>(terms().quadratic.size()); });
}

IVariable* QuadExpressionImpl::GetTermVariable1(int index) {
  return guarded(this, nullptr, [&] {
    const auto& quadratic = terms().quadratic;
    check_term_index(index, quadratic.size());
    // Gives a variable handle for the term's first index, where GetTermVariable1Index gives its
    // position through term_position instead.
    return term_variable(quadratic[static_cast<std::size_t>(index)].index1);
  });
}

int QuadExpressionImpl::GetTermVariable1Index(int index) {
  return guarded(this, -1, [&] {
    const auto& quadratic = terms().quadratic;
    check_term_index(index, quadratic.size());
    return static_cast<int>(term_position(quadratic[static_cast<std::size_t>(index)].index1));
  });
}

IVariable* QuadExpressionImpl::GetTermVariable2(int index) {
  return guarded(this, nullptr, [&] {
    const auto& quadratic = terms().quadratic;
    check_term_index(index, quadratic.size());
    return term_variable(quadratic[static_cast<std::size_t>(index)].index2);
  });
}

int QuadExpressionImpl::GetTermVariable2Index(int index) {
  return guarded(this, -1, [&] {
    const auto& quadratic = terms().quadratic;
    check_term_index(index, quadratic.size());
    return static_cast<int>(term_position(quadratic[static_cast<std::size_t>(index)].index2));
  });
}

double QuadExpressionImpl::GetTermCoeff(int index) {
  return guarded(this, 0.0, [&] {
    const auto& quadratic = terms().quadratic;
    check_term_index(index, quadratic.size());
    return quadratic[static_cast<std::size_t>(index)].coefficient;
  });
}

void QuadExpressionImpl::SetTermCoeff(int index, double coeff) {
  guarded(this, [&] {
    auto& quadratic = terms().quadratic;
    check_term_index(index, quadratic.size());
    // Only the coefficient changes; the term keeps its variables and its place, and a zero is
    // stored as given.
    quadratic[static_cast<std::size_t>(index)].coefficient = coeff;
  });
}

void QuadExpressionImpl::AddTerm(const IVariable* first, const IVariable* second, double coeff) {
  guarded(this, [&] { add_quad_term(first, second, coeff); });
}

void QuadExpressionImpl::AddExpression(const IQuadExpression* expression, double mult) {
  guarded(this, [&] {
    // A zero multiplier returns before the type check, so even a null or foreign expression then
    // adds nothing and raises no error.
    if (mult == 0.0) return;
    // Only expressions of this implementation can be added; any other IQuadExpression, or null,
    // gets kInvalidExpressionMessage.
    const auto* source = dynamic_cast<const QuadExpressionImpl*>(expression);
    if (source == nullptr) throw_catalog_error(kInvalidExpressionMessage);
    // Holds the source data alive even when it is this handle's own.
    const std::shared_ptr<expr_data> data = source->shared_data;
    // Both the quadratic and the linear terms of the source are passed on with mult, so the whole
    // expression is added, not just its quadratic part.
    add_quad_part(*data, mult);
    add_linear_part(*data, mult);
  });
}

void QuadExpressionImpl::RemoveTerm(int index) {
  guarded(this, [&] { remove_quad_term(index); });
}

ILinearExpression* QuadExpressionImpl::GetLinearPart() {
  // The linear handle shares this handle's data, so terms changed through either show in the
  // other; the caller releases the new handle.
  return guarded(this, nullptr, [&] { return new LinearExpressionImpl(shared_data); });
}

IQuadExpression* QuadExpressionImpl::CreateFreeCopy() {
  return guarded(this, nullptr, [&] { return new QuadExpressionImpl(free_copy()); });
}

const char* QuadExpressionImpl::GetName() {
  return guarded(this, nullptr, [&] { return name(); });
}

void QuadExpressionImpl::SetName(const char* name) {
  guarded(this, [&] { set_name(name); });
}

void QuadExpressionImpl::drop_removed_terms() {
  guarded(this, [&] { drop_removed_quad_terms(); });
}

QuadExpressionImpl* make_quad_view(std::shared_ptr<expr_data> data) {
  auto* view = new QuadExpressionImpl(std::move(data));
  // The drop runs before the view is returned, so no index-based call on it sees terms of removed
  // variables.
  view->drop_removed_terms();
  return view;
}

}  // namespace velquora::cpp_impl
