#pragma once

#include "velquora/base.h"

namespace velquora {

class IVariable;
class IQuadExpression;

// Linear terms (variable times coefficient), a constant and a name. The
// quadratic part of the same data is reached through GetQuadPart.
class ILinearExpression : public IReleasable, public IErrorInfo, public INamedObject {
 public:
  virtual int GetTermsCount() = 0;
  // A new handle owned by the caller (Release).
  virtual IVariable* GetTermVariable(int index) = 0;
  virtual int GetTermVariableIndex(int index) = 0;
  virtual double GetTermCoeff(int index) = 0;
  virtual void SetTermCoeff(int index, double coeff) = 0;
  virtual double GetConstant() = 0;
  virtual void SetConstant(double value) = 0;
  virtual void AddConstant(double value) = 0;
  virtual void AddTerm(const IVariable* variable, double coeff) = 0;
  virtual void AddExpression(const ILinearExpression* expression, double mult) = 0;
  virtual void RemoveTerm(int index) = 0;
  virtual void RemoveVariable(const IVariable* variable) = 0;
  // GetQuadPart, CreateFreeCopy: a new handle owned by the caller (Release);
  // the quadratic part is a live view of the same terms, the copy is not.
  virtual IQuadExpression* GetQuadPart() = 0;
  virtual ILinearExpression* CreateFreeCopy() = 0;

 protected:
  ~ILinearExpression() override = default;
};

}  // namespace velquora
