#pragma once

/* QuadExpression_ functions. The name of a quadratic expression is reached
   through its linear part, which shares it. */

#include "velquora/c/base.h"
#include "velquora/c/variable.h"

VELQUORA_C_HANDLE(IQuadExpression, VelquoraQuadExpression)

/* After the handle above: the two expression headers refer to each other. */
#include "velquora/c/linear_expression.h"

#ifdef __cplusplus
extern "C" {
#endif

/* A new empty expression that belongs to no model until a term is added. */
VELQUORA_API VelquoraQuadExpression* QuadExpression_Create(void);
VELQUORA_API void QuadExpression_Release(VelquoraQuadExpression* expression);
VELQUORA_API int QuadExpression_GetErrorCode(VelquoraQuadExpression* expression);
VELQUORA_API const char* QuadExpression_GetErrorText(VelquoraQuadExpression* expression);
VELQUORA_API int QuadExpression_GetTermsCount(VelquoraQuadExpression* expression);
/* New variable handles owned by the caller. */
VELQUORA_API VelquoraVariable* QuadExpression_GetTermVariable1(VelquoraQuadExpression* expression, int index);
VELQUORA_API int QuadExpression_GetTermVariable1Index(VelquoraQuadExpression* expression, int index);
VELQUORA_API VelquoraVariable* QuadExpression_GetTermVariable2(VelquoraQuadExpression* expression, int index);
VELQUORA_API int QuadExpression_GetTermVariable2Index(VelquoraQuadExpression* expression, int index);
VELQUORA_API double QuadExpression_GetTermCoeff(VelquoraQuadExpression* expression, int index);
VELQUORA_API void QuadExpression_SetTermCoeff(VelquoraQuadExpression* expression, int index, double coeff);
VELQUORA_API void QuadExpression_AddTerm(VelquoraQuadExpression* expression, const VelquoraVariable* first,
                                         const VelquoraVariable* second, double coeff);
/* Adds mult times the whole of other (quadratic terms, linear terms, constant);
   other may be expression itself. */
VELQUORA_API void QuadExpression_AddExpression(VelquoraQuadExpression* expression, const VelquoraQuadExpression* other,
                                               double mult);
VELQUORA_API void QuadExpression_RemoveTerm(VelquoraQuadExpression* expression, int index);
/* A new linear handle owned by the caller over the same terms (a live view,
   not a copy). */
VELQUORA_API VelquoraLinearExpression* QuadExpression_GetLinearPart(VelquoraQuadExpression* expression);
/* A new expression owned by the caller with copies of the terms. */
VELQUORA_API VelquoraQuadExpression* QuadExpression_CreateFreeCopy(VelquoraQuadExpression* expression);

#ifdef __cplusplus
}
#endif
