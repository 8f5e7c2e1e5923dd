#pragma once

#include <cstdint>
#include <memory>

#include "core/error_info.h"
#include "velquora/model_record.h"
#include "velquora/variable.h"

namespace velquora::cpp_impl {

class ModelBuilder;

// Handle of one variable record of one builder. It keeps the builder alive,
// so it stays safe to use after the model object is released; once the
// record is removed every operation fails with kRemovedMessage.
class VariableImpl final : public ErrorInfoBase<IVariable> {
 public:
  VariableImpl(std::shared_ptr<ModelBuilder> builder, std::int32_t position);
  ~VariableImpl() override;

  const char* GetName() override;
  void SetName(const char* name) override;
  void SetUpperBound(double value) override;
  double GetUpperBound() override;
  void SetLowerBound(double value) override;
  double GetLowerBound() override;
  void Remove() override;
  variable_type GetType() override;
  void SetType(variable_type type) override;
  void Release() override;

  // Before the builder: it fits beside the error code, which keeps the
  // handle, made once per variable, a size class smaller.
  std::int32_t position;
  // Empty only for a handle whose model no longer exists.
  std::shared_ptr<ModelBuilder> builder;

 private:
  // The builder of a handle that still has one; kBadIndexMessage otherwise.
  ModelBuilder& model_builder() const;
  record::Variable& record() const;
};

}  // namespace velquora::cpp_impl
