// The model's operations on its general constraints.

#include "core/catalog_ids.h"
#include "model/general_constraint_impl.h"
#include "model/model_builder.h"
#include "model/model_impl.h"
#include "model/variable_impl.h"

namespace velquora::cpp_impl {

namespace {

// The prefix handed to get_constr_name when it makes the stored name.
constexpr const char* kGeneralConstraintPrefix = "GC";

// Checks the parts, names the copy and appends it; nothing is added on a
// failure.
std::shared_ptr<GeneralConstraint> add_checked(ModelBuilder& builder, GeneralExpressionImplBase& expression,
                                               std::int32_t variable, const char* name) {
  // The checks come first, so a bad expression or variable throws before a name is taken or
  // anything is appended.
  check_general_constraint(builder, expression, variable);
  std::string stored_name = builder.get_constr_name(name, nullptr, kGeneralConstraintPrefix);
  auto record = make_general_constraint(expression, variable, std::move(stored_name));
  append_general_constraint(builder, record);
  return record;
}

}  // namespace

// The caller owns the new wrapper, which shares both the builder and the constraint record with
// the model.
IGeneralConstraint* ModelImpl::GetGeneralConstraint(int index) {
  return guarded(this, nullptr, [&]() -> IGeneralConstraint* {
    const auto& list = builder->general_constraints;
    // A negative index is tested before the cast to size_t, where -1 would otherwise become a huge
    // value.
    if (index < 0 || static_cast<std::size_t>(index) >= list.size()) {
      throw_catalog_error(kBadOperandIndexMessage, index);
    }
    return new GeneralConstraintWrapper(builder, list[static_cast<std::size_t>(index)]);
  });
}

IGeneralConstraint* ModelImpl::GetGeneralConstraintByName(const char* name) {
  return guarded(this, nullptr, [&]() -> IGeneralConstraint* {
    // A null name is reported with the text null before the map lookup, which needs a real string.
    if (name == nullptr) throw_catalog_error(kNoGeneralConstraintNamedMessage, "null");
    const auto& names = builder->general_constraint_positions_by_name;
    const auto found = names.find(name);
    if (found == names.end()) throw_catalog_error(kNoGeneralConstraintNamedMessage, name);
    // The map holds positions into general_constraints, and the element is read at that position.
    return new GeneralConstraintWrapper(builder, builder->general_constraints[static_cast<std::size_t>(found->second)]);
  });
}

IGeneralConstraint* ModelImpl::AddGeneralConstraint(const IGeneralExpression* expression, const IVariable* variable,
                                                    const char* name) {
  return guarded(this, nullptr, [&]() -> IGeneralConstraint* {
    const GeneralExpressionImplBase* tree = as_general_expression(expression);
    if (tree == nullptr) throw_catalog_error(kInvalidExpressionMessage);
    const auto* handle = dynamic_cast<const VariableImpl*>(variable);
    // The variable's position indexes this builder's columns, so it must belong to this very
    // builder; a handle taken before Clear or a read fails here, because both of those swap the
    // builder.
    if (handle == nullptr || handle->builder != builder) throw_catalog_error(kForeignVariableMessage);
    auto record = add_checked(*builder, const_cast<GeneralExpressionImplBase&>(*tree), handle->position, name);
    return new GeneralConstraintWrapper(builder, std::move(record));
  });
}

// The source's expression, variable and name are added again as a new entry, through the same
// checks and naming as AddGeneralConstraint; the source itself stays in the model.
void ModelImpl::AddGeneralConstraintObject(const IGeneralConstraint* constraint) {
  guarded(this, [&] {
    const auto* handle = dynamic_cast<const GeneralConstraintWrapper*>(constraint);
    if (handle == nullptr) throw_catalog_error(kInvalidConstraintMessage);
    if (handle->model != builder) throw_catalog_error(kOtherModelMessage);
    const GeneralConstraint& source = *handle->record;
    add_checked(*builder, *source.expression, source.variable, source.name.c_str());
  });
}

void ModelImpl::RemoveGeneralConstraint(IGeneralConstraint* constraint) {
  guarded(this, [&] {
    auto* handle = dynamic_cast<GeneralConstraintWrapper*>(constraint);
    if (handle == nullptr) throw_catalog_error(kInvalidRemovedConstraintMessage);
    if (handle->model != builder) throw_catalog_error(kForeignConstraintMessage);
    // Removal goes through the wrapper so its own state is updated; copy_error then carries the
    // wrapper's error state over to the model.
    handle->Remove();
    copy_error(*handle);
  });
}

}  // namespace velquora::cpp_impl
