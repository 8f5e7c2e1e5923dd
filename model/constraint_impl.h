#pragma once

#include <cstdint>
#include <memory>

#include "core/error_info.h"
#include "model/free_constraint.h"
#include "velquora/constraint.h"
#include "velquora/model_record.h"

namespace velquora::cpp_impl {

class ModelBuilder;

// Handle of a constraint: attached, it names row `row` of `builder`;
// free-standing, it owns `record`, which belongs to no model (made by
// CreateConstraint or by a successful Remove). Several handles may name one
// row; none owns it.
class ConstraintImpl final : public ErrorInfoBase<IConstraint> {
 public:
  // An attached handle on a row.
  ConstraintImpl(std::shared_ptr<ModelBuilder> builder, std::int32_t row);
  // A free-standing handle; its model is the record's.
  explicit ConstraintImpl(std::shared_ptr<FreeConstraint> record);
  ~ConstraintImpl() override;

  void Release() override;
  void Remove() override;
  ILinearExpression* GetLinearExpression() override;
  IQuadExpression* GetQuadExpression() override;
  void SetUpperBound(double value) override;
  double GetUpperBound() override;
  void SetLowerBound(double value) override;
  double GetLowerBound() override;
  double GetRange() override;
  void SetRange(double range) override;
  const char* GetName() override;
  void SetName(const char* name) override;

  // The record the handle stands for: its own, or the model row (after
  // clearing the error information; a failed look-up is recorded and gives
  // null).
  record::Constraint* get_row();

  // For an attached handle the model of the row; for a free-standing one the
  // model its terms refer to, which its expression views may have bound
  // since it was made (the record's binding is the one that holds).
  std::shared_ptr<ModelBuilder> builder;
  std::int32_t row;
  std::int32_t attached;
  std::shared_ptr<FreeConstraint> record;

 private:
  // The record; kBadIndexMessage / kRemovedMessage for a row that is out of
  // range or removed.
  record::Constraint& current();
};

}  // namespace velquora::cpp_impl
