#include "model/general_constraint_impl.h"
#include "model/variable_impl.h"
#include "velquora/factories.h"

using namespace velquora;
using namespace velquora::cpp_impl;

// A constraint outside any model; null for null or foreign objects and for an
// expression over the variables of another model than the variable's.
IGeneralConstraint* CreateGeneralConstraint(const IGeneralExpression* expression, const IVariable* variable,
                                            const char* name) {
  const GeneralExpressionImplBase* tree = as_general_expression(expression);
  const auto* handle = dynamic_cast<const VariableImpl*>(variable);
  if (tree == nullptr || handle == nullptr) return nullptr;
  const auto linked = tree->linked_model();
  if (linked && linked != handle->builder) return nullptr;
  return new GeneralConstraintWrapper(handle->builder,
                                      make_general_constraint(*tree, handle->position, name != nullptr ? name : ""));
}
