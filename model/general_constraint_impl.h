#pragma once

// General constraints: a model variable bound to a general expression tree.
// A record is shared by the model's builder (while the model holds it) and
// by every handle onto it; a handle is a view, so a change made to the tree
// through it reaches the model.

#include <cstdint>
#include <memory>
#include <string>

#include "core/error_info.h"
#include "model/general_expression_impl.h"
#include "velquora/general_constraint.h"

namespace velquora::cpp_impl {

class ModelBuilder;

class GeneralConstraint {
 public:
  GeneralExpressionRef expression;
  std::int32_t variable = -1;
  std::string name;
};

class GeneralConstraintWrapper final : public ErrorInfoBase<IGeneralConstraint> {
 public:
  GeneralConstraintWrapper(std::shared_ptr<ModelBuilder> model, std::shared_ptr<GeneralConstraint> record);
  ~GeneralConstraintWrapper() override;

  // kForeignConstraintMessage when the record is not (or no longer) a
  // constraint of the model.
  void Remove() override;
  IGeneralExpression* GetExpression() override;
  IVariable* GetVariable() override;
  void Release() override;
  const char* GetName() override;
  // In the model: kInvalidVariableNameMessage null or empty,
  // kConstraintNameBlankMessage leading blank, kConstraintNameTakenMessage a
  // name another constraint has. Outside a model any non-null name is stored.
  void SetName(const char* name) override;

  std::shared_ptr<ModelBuilder> model;
  std::shared_ptr<GeneralConstraint> record;
};

// A new record holding a copy of `expression` (another reference for a
// reference node).
std::shared_ptr<GeneralConstraint> make_general_constraint(const GeneralExpressionImplBase& expression,
                                                           std::int32_t variable, std::string name);

// The checks before a record joins `builder`: the tree is valid
// (kInvalidExpressionMessage) and the bound variable and every variable node
// are live variables of this model (kForeignVariableMessage no model,
// kOtherModelMessage another model, kBadIndexMessage, kRemovedMessage).
void check_general_constraint(ModelBuilder& builder, GeneralExpressionImplBase& expression, std::int32_t variable);

// Appends the record at the end of the builder's list; its name then finds it.
std::int32_t append_general_constraint(ModelBuilder& builder, std::shared_ptr<GeneralConstraint> record);
// The record's position in the builder's list, or -1.
std::int32_t general_constraint_position(const ModelBuilder& builder, const std::shared_ptr<GeneralConstraint>& record);
// Removes the record at `position`; the later ones move up by one.
void erase_general_constraint(ModelBuilder& builder, std::int32_t position);

}  // namespace velquora::cpp_impl
