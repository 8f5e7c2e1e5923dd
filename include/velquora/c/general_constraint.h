#pragma once

/* GeneralConstraint_ functions. */

#include "velquora/c/base.h"
#include "velquora/c/general_expression.h"
#include "velquora/c/variable.h"

VELQUORA_C_HANDLE(IGeneralConstraint, VelquoraGeneralConstraint)

#ifdef __cplusplus
extern "C" {
#endif

/* A constraint outside any model binding variable to a copy of expression;
   owned by the caller; null for null arguments or an expression over another
   model's variables. */
VELQUORA_API VelquoraGeneralConstraint* GeneralConstraint_Create(const VelquoraGeneralExpression* expression,
                                                                 const VelquoraVariable* variable, const char* name);
VELQUORA_API void GeneralConstraint_Release(VelquoraGeneralConstraint* constraint);
VELQUORA_API int GeneralConstraint_GetErrorCode(VelquoraGeneralConstraint* constraint);
VELQUORA_API const char* GeneralConstraint_GetErrorText(VelquoraGeneralConstraint* constraint);
VELQUORA_API const char* GeneralConstraint_GetName(VelquoraGeneralConstraint* constraint);
VELQUORA_API void GeneralConstraint_SetName(VelquoraGeneralConstraint* constraint, const char* name);
/* Both give a new handle the caller releases. The expression is a live view
   of the constraint's tree: changes made through it change the constraint. */
VELQUORA_API VelquoraGeneralExpression* GeneralConstraint_GetExpression(VelquoraGeneralConstraint* constraint);
VELQUORA_API VelquoraVariable* GeneralConstraint_GetVariable(VelquoraGeneralConstraint* constraint);
/* Removes the constraint from its model; the handle keeps showing it. */
VELQUORA_API void GeneralConstraint_Remove(VelquoraGeneralConstraint* constraint);

#ifdef __cplusplus
}
#endif
