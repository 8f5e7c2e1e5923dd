#include "velquora/model_key.h"

#include "model/constraint_impl.h"
#include "model/expression_data.h"
#include "model/general_constraint_impl.h"
#include "model/general_expression_impl.h"
#include "model/linear_expression_impl.h"
#include "model/model_impl.h"
#include "model/quad_expression_impl.h"
#include "model/variable_impl.h"

namespace velquora {

using namespace cpp_impl;

// Every key is the address of the contents' builder, which every handle of
// the model shares.

const void* model_key(const IModel* model) {
  const auto* impl = dynamic_cast<const ModelImpl*>(model);
  return impl != nullptr ? impl->builder.get() : nullptr;
}

const void* model_key(const IVariable* variable) {
  const auto* impl = dynamic_cast<const VariableImpl*>(variable);
  return impl != nullptr ? impl->builder.get() : nullptr;
}

const void* model_key(const IConstraint* constraint) {
  const auto* impl = dynamic_cast<const ConstraintImpl*>(constraint);
  if (impl == nullptr) return nullptr;
  // A free-standing record's binding is the one that holds (its views may
  // have bound it since the handle was made).
  return impl->attached ? impl->builder.get() : impl->record->builder.get();
}

const void* model_key(const ILinearExpression* expression) {
  const auto* impl = dynamic_cast<const LinearExpressionImpl*>(expression);
  return impl != nullptr ? impl->shared_data->bound_model().get() : nullptr;
}

const void* model_key(const IQuadExpression* expression) {
  const auto* impl = dynamic_cast<const QuadExpressionImpl*>(expression);
  return impl != nullptr ? impl->shared_data->bound_model().get() : nullptr;
}

const void* model_key(const IGeneralExpression* expression) {
  const GeneralExpressionImplBase* impl = as_general_expression(expression);
  if (impl == nullptr) return nullptr;
  // A handle onto a node of a tree answers for the tree's node.
  return const_cast<GeneralExpressionImplBase*>(impl)->node().linked_model().get();
}

const void* model_key(const IGeneralConstraint* constraint) {
  const auto* impl = dynamic_cast<const GeneralConstraintWrapper*>(constraint);
  return impl != nullptr ? impl->model.get() : nullptr;
}

}  // namespace velquora
