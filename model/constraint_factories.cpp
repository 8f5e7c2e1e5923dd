/*
 * Builds free-standing constraints from linear or quadratic expressions. Both CreateConstraint
 * overloads cast to the concrete expression class and share make_free_constraint. It copies the
 * resolvable terms into a new FreeConstraint record bound to the expression's model and wraps that
 * record in a ConstraintImpl.
 */
#include <memory>

#include "model/constraint_impl.h"
#include "model/expression_data.h"
#include "model/linear_expression_impl.h"
#include "model/quad_expression_impl.h"
#include "velquora/factories.h"

namespace velquora::cpp_impl {
namespace {

// A free-standing constraint with a copy of the expression's terms and name,
// bounded by the sense; null when the terms cannot be resolved.
IConstraint* make_free_constraint(const ExpressionImplBase* expression, constraint_sense sense, double rhs) {
  // Also reached when the dynamic_cast in CreateConstraint finds another implementation.
  if (expression == nullptr) return nullptr;
  expr_data& data = *expression->shared_data;
  const record::LinearTerms* terms = resolvable_terms(data);
  if (terms == nullptr) return nullptr;
  auto record = std::make_shared<FreeConstraint>();
  // The record keeps the model that the expression's data is bound to.
  record->builder = data.bound_model();
  record->expression = *terms;
  // Only the side the sense names is set. For example, less_equal with rhs 4 sets upper to 4 and
  // leaves lower as FreeConstraint starts it, and an unknown sense sets neither.
  switch (sense) {
    case equal: record->lower = record->upper = rhs; break;
    case less_equal: record->upper = rhs; break;
    case greater_equal: record->lower = rhs; break;
    default: break;
  }
  // The new handle holds the record through the shared pointer; the caller frees the handle with
  // Release.
  return new ConstraintImpl(std::move(record));
}

}  // namespace
}  // namespace velquora::cpp_impl

using velquora::cpp_impl::LinearExpressionImpl;
using velquora::cpp_impl::make_free_constraint;
using velquora::cpp_impl::QuadExpressionImpl;

velquora::IConstraint* CreateConstraint(velquora::ILinearExpression* expression, velquora::constraint_sense sense,
                                        double rhs) {
  return make_free_constraint(dynamic_cast<LinearExpressionImpl*>(expression), sense, rhs);
}

velquora::IConstraint* CreateConstraint(velquora::IQuadExpression* expression, velquora::constraint_sense sense,
                                        double rhs) {
  return make_free_constraint(dynamic_cast<QuadExpressionImpl*>(expression), sense, rhs);
}
