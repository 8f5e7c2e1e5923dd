#pragma once

#include <memory>

#include "core/error_info.h"
#include "model/expression_impl_base.h"
#include "velquora/linear_expression.h"

namespace velquora::cpp_impl {

// The linear view of an expression's data: its linear terms, constant and
// name; GetQuadPart gives the quadratic view of the same data.
class LinearExpressionImpl final : public ExpressionImplBase, public ErrorInfoBase<ILinearExpression> {
 public:
  explicit LinearExpressionImpl(std::shared_ptr<expr_data> data);
  ~LinearExpressionImpl() override;

  void Release() override;
  int GetTermsCount() override;
  IVariable* GetTermVariable(int index) override;
  int GetTermVariableIndex(int index) override;
  double GetTermCoeff(int index) override;
  void SetTermCoeff(int index, double coeff) override;
  double GetConstant() override;
  void SetConstant(double value) override;
  void AddConstant(double value) override;
  void AddTerm(const IVariable* variable, double coeff) override;
  void AddExpression(const ILinearExpression* expression, double mult) override;
  void RemoveTerm(int index) override;
  void RemoveVariable(const IVariable* variable) override;
  IQuadExpression* GetQuadPart() override;
  ILinearExpression* CreateFreeCopy() override;
  const char* GetName() override;
  void SetName(const char* name) override;

  // Made as a view of a model's objective or of a constraint: drops the
  // terms of variables removed from the model.
  void drop_removed_terms();
};

// A new linear handle over `data` that has dropped removed variables' terms.
LinearExpressionImpl* make_linear_view(std::shared_ptr<expr_data> data);

}  // namespace velquora::cpp_impl
