#pragma once

#include <memory>

#include "core/error_info.h"
#include "model/expression_impl_base.h"
#include "velquora/quad_expression.h"

namespace velquora::cpp_impl {

// The quadratic view of an expression's data: its quadratic terms and name;
// GetLinearPart gives the linear view of the same data.
class QuadExpressionImpl final : public ExpressionImplBase, public ErrorInfoBase<IQuadExpression> {
 public:
  explicit QuadExpressionImpl(std::shared_ptr<expr_data> data);
  ~QuadExpressionImpl() override;

  void Release() override;
  int GetTermsCount() override;
  IVariable* GetTermVariable1(int index) override;
  int GetTermVariable1Index(int index) override;
  IVariable* GetTermVariable2(int index) override;
  int GetTermVariable2Index(int index) override;
  double GetTermCoeff(int index) override;
  void SetTermCoeff(int index, double coeff) override;
  void AddTerm(const IVariable* first, const IVariable* second, double coeff) override;
  void AddExpression(const IQuadExpression* expression, double mult) override;
  void RemoveTerm(int index) override;
  ILinearExpression* GetLinearPart() override;
  IQuadExpression* CreateFreeCopy() override;
  const char* GetName() override;
  void SetName(const char* name) override;

  // Made as a view of a model's objective or of a constraint: drops the
  // terms of variables removed from the model.
  void drop_removed_terms();
};

// A new quadratic handle over `data` that has dropped removed variables' terms.
QuadExpressionImpl* make_quad_view(std::shared_ptr<expr_data> data);

}  // namespace velquora::cpp_impl
