/*
 * Declares the handle through which a client reads and sets one variable's bounds and type,
 * removes the variable from its model, and reads or sets its name.
 */
#pragma once

#include "velquora/base.h"

namespace velquora {

// Handle of one variable of a model.
class IVariable : public INamedObject, public IErrorInfo, public IReleasable {
 public:
  virtual void SetUpperBound(double value) = 0;
  virtual double GetUpperBound() = 0;
  virtual void SetLowerBound(double value) = 0;
  virtual double GetLowerBound() = 0;
  virtual void Remove() = 0;
  virtual variable_type GetType() = 0;
  virtual void SetType(variable_type type) = 0;

 protected:
  ~IVariable() override = default;
};

}  // namespace velquora
