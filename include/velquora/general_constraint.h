#pragma once

#include "velquora/base.h"

namespace velquora {

class IGeneralExpression;
class IVariable;

// Handle of a general constraint: a variable equal to a general expression.
class IGeneralConstraint : public IErrorInfo, public IReleasable, public INamedObject {
 public:
  virtual void Remove() = 0;
  // A new handle owned by the caller (Release) and a live view of the
  // constraint's expression tree: edits through it change the constraint.
  virtual IGeneralExpression* GetExpression() = 0;
  // A new handle owned by the caller (Release).
  virtual IVariable* GetVariable() = 0;

 protected:
  ~IGeneralConstraint() override = default;
};

}  // namespace velquora
