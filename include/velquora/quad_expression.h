#pragma once

#include "velquora/base.h"

namespace velquora {

class IVariable;
class ILinearExpression;

// Quadratic terms (variable times variable times coefficient) with a name; the
// linear part and constant of the same data are reached through GetLinearPart.
class IQuadExpression : public IReleasable, public IErrorInfo, public INamedObject {
 public:
  virtual int GetTermsCount() = 0;
  // GetTermVariable1, GetTermVariable2: a new handle owned by the caller (Release).
  virtual IVariable* GetTermVariable1(int index) = 0;
  virtual int GetTermVariable1Index(int index) = 0;
  virtual IVariable* GetTermVariable2(int index) = 0;
  virtual int GetTermVariable2Index(int index) = 0;
  virtual double GetTermCoeff(int index) = 0;
  virtual void SetTermCoeff(int index, double coeff) = 0;
  virtual void AddTerm(const IVariable* first, const IVariable* second, double coeff) = 0;
  virtual void AddExpression(const IQuadExpression* expression, double mult) = 0;
  virtual void RemoveTerm(int index) = 0;
  // GetLinearPart, CreateFreeCopy: a new handle owned by the caller (Release);
  // the linear part is a live view of the same terms, the copy is not.
  virtual ILinearExpression* GetLinearPart() = 0;
  virtual IQuadExpression* CreateFreeCopy() = 0;

 protected:
  ~IQuadExpression() override = default;
};

}  // namespace velquora
