#pragma once

#include "velquora/base.h"

namespace velquora {

class IVariable;

// Node of a general expression tree over constants and model variables.
class IGeneralExpression : public IReleasable, public IErrorInfo {
 public:
  virtual gen_expr_type GetType() = 0;
  virtual double GetConstant() = 0;
  // GetVariable, GetExpr, CreateFreeCopy: a new handle owned by the caller
  // (Release). GetExpr is a live view of the operand: edits change this tree.
  virtual IVariable* GetVariable() = 0;
  virtual int GetExprCount() = 0;
  virtual int GetArity() = 0;
  virtual IGeneralExpression* GetExpr(int index) = 0;
  virtual void SetExpr(int index, const IGeneralExpression* expression) = 0;
  virtual void AddExpr(const IGeneralExpression* expression) = 0;
  virtual void RemoveExpr(int index) = 0;
  virtual IGeneralExpression* CreateFreeCopy() = 0;

 protected:
  ~IGeneralExpression() override = default;
};

}  // namespace velquora
