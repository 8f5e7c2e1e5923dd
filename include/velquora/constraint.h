#pragma once

#include "velquora/base.h"

namespace velquora {

class ILinearExpression;
class IQuadExpression;

// Handle of a constraint: a row of a model, or a free-standing constraint that
// belongs to no model yet.
class IConstraint : public IErrorInfo, public IReleasable, public INamedObject {
 public:
  virtual void Remove() = 0;
  // A new handle owned by the caller (Release) and a live view of the
  // constraint's terms: edits through it change the constraint.
  virtual ILinearExpression* GetLinearExpression() = 0;
  virtual IQuadExpression* GetQuadExpression() = 0;
  virtual void SetUpperBound(double value) = 0;
  virtual double GetUpperBound() = 0;
  virtual void SetLowerBound(double value) = 0;
  virtual double GetLowerBound() = 0;
  virtual double GetRange() = 0;
  virtual void SetRange(double range) = 0;

 protected:
  ~IConstraint() override = default;
};

}  // namespace velquora
