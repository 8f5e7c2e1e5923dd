#pragma once

/* GeneralExpression_ functions: nodes of general expression trees. */

#include "velquora/c/base.h"
#include "velquora/c/linear_expression.h"
#include "velquora/c/quad_expression.h"
#include "velquora/c/variable.h"

VELQUORA_C_HANDLE(IGeneralExpression, VelquoraGeneralExpression)

#ifdef __cplusplus
extern "C" {
#endif

/* Types are the VELQUORA_CONSTANT ... VELQUORA_FUNC_SIGNPOW values. Every
   node or variable returned is a new handle owned by the caller; the creating
   functions return null for a type they do not make or a null argument. */
VELQUORA_API VelquoraGeneralExpression* GeneralExpression_Create(int type);
VELQUORA_API VelquoraGeneralExpression* GeneralExpression_CreateFromLinear(const VelquoraLinearExpression* expression);
VELQUORA_API VelquoraGeneralExpression* GeneralExpression_CreateFromQuad(const VelquoraQuadExpression* expression);
VELQUORA_API VelquoraGeneralExpression* GeneralExpression_CreateFromVariable(const VelquoraVariable* variable);
VELQUORA_API VelquoraGeneralExpression* GeneralExpression_CreateFromConstant(double value);
VELQUORA_API VelquoraGeneralExpression* GeneralExpression_CreateUnary(int type,
                                                                      const VelquoraGeneralExpression* operand);
VELQUORA_API VelquoraGeneralExpression* GeneralExpression_CreateBinary(int type, const VelquoraGeneralExpression* a,
                                                                       const VelquoraGeneralExpression* b);
VELQUORA_API void GeneralExpression_Release(VelquoraGeneralExpression* expr);
VELQUORA_API int GeneralExpression_GetErrorCode(VelquoraGeneralExpression* expr);
VELQUORA_API const char* GeneralExpression_GetErrorText(VelquoraGeneralExpression* expr);
VELQUORA_API int GeneralExpression_GetType(VelquoraGeneralExpression* expr);
VELQUORA_API double GeneralExpression_GetConstant(VelquoraGeneralExpression* expr);
VELQUORA_API VelquoraVariable* GeneralExpression_GetVariable(VelquoraGeneralExpression* expr);
VELQUORA_API int GeneralExpression_GetExprCount(VelquoraGeneralExpression* expr);
/* -1: any number of operands. */
VELQUORA_API int GeneralExpression_GetArity(VelquoraGeneralExpression* expr);
/* A live view of the operand: changes made through it change the tree. */
VELQUORA_API VelquoraGeneralExpression* GeneralExpression_GetExpr(VelquoraGeneralExpression* expr, int index);
/* The tree stores a copy of value (a reference stays a reference). */
VELQUORA_API void GeneralExpression_SetExpr(VelquoraGeneralExpression* expr, int index,
                                            const VelquoraGeneralExpression* value);
VELQUORA_API void GeneralExpression_AddExpr(VelquoraGeneralExpression* expr, const VelquoraGeneralExpression* value);
VELQUORA_API void GeneralExpression_RemoveExpr(VelquoraGeneralExpression* expr, int index);
VELQUORA_API VelquoraGeneralExpression* GeneralExpression_CreateFreeCopy(VelquoraGeneralExpression* expr);

#ifdef __cplusplus
}
#endif
