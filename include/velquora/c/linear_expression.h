#pragma once

/* LinearExpression_ functions. */

#include "velquora/c/base.h"
#include "velquora/c/variable.h"

VELQUORA_C_HANDLE(ILinearExpression, VelquoraLinearExpression)

/* After the handle above: the two expression headers refer to each other. */
#include "velquora/c/quad_expression.h"

#ifdef __cplusplus
extern "C" {
#endif

/* A new empty expression that belongs to no model until a term is added. */
VELQUORA_API VelquoraLinearExpression* LinearExpression_Create(void);
VELQUORA_API void LinearExpression_Release(VelquoraLinearExpression* expression);
VELQUORA_API int LinearExpression_GetErrorCode(VelquoraLinearExpression* expression);
VELQUORA_API const char* LinearExpression_GetErrorText(VelquoraLinearExpression* expression);
VELQUORA_API int LinearExpression_GetTermsCount(VelquoraLinearExpression* expression);
/* A new variable handle owned by the caller; null when the term's variable was
   removed from the model. */
VELQUORA_API VelquoraVariable* LinearExpression_GetTermVariable(VelquoraLinearExpression* expression, int index);
/* The variable's record position in its model, which never shifts. */
VELQUORA_API int LinearExpression_GetTermVariableIndex(VelquoraLinearExpression* expression, int index);
VELQUORA_API double LinearExpression_GetTermCoeff(VelquoraLinearExpression* expression, int index);
VELQUORA_API void LinearExpression_SetTermCoeff(VelquoraLinearExpression* expression, int index, double coeff);
VELQUORA_API double LinearExpression_GetConstant(VelquoraLinearExpression* expression);
VELQUORA_API void LinearExpression_SetConstant(VelquoraLinearExpression* expression, double value);
VELQUORA_API void LinearExpression_AddConstant(VelquoraLinearExpression* expression, double value);
VELQUORA_API void LinearExpression_AddTerm(VelquoraLinearExpression* expression, const VelquoraVariable* variable,
                                           double coeff);
/* Adds mult times the whole of other (linear terms, constant, quadratic terms);
   other may be expression itself. */
VELQUORA_API void LinearExpression_AddExpression(VelquoraLinearExpression* expression,
                                                 const VelquoraLinearExpression* other, double mult);
VELQUORA_API void LinearExpression_RemoveTerm(VelquoraLinearExpression* expression, int index);
VELQUORA_API void LinearExpression_RemoveVariable(VelquoraLinearExpression* expression,
                                                  const VelquoraVariable* variable);
/* A new quadratic handle owned by the caller over the same terms (a live
   view, not a copy). */
VELQUORA_API VelquoraQuadExpression* LinearExpression_GetQuadPart(VelquoraLinearExpression* expression);
/* A new expression owned by the caller with copies of the terms, in the same
   model. */
VELQUORA_API VelquoraLinearExpression* LinearExpression_CreateFreeCopy(VelquoraLinearExpression* expression);
VELQUORA_API const char* LinearExpression_GetName(VelquoraLinearExpression* expression);
VELQUORA_API void LinearExpression_SetName(VelquoraLinearExpression* expression, const char* name);

#ifdef __cplusplus
}
#endif
