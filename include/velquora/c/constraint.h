#pragma once

/* Constraint_ functions: model rows and free-standing constraints. */

#include "velquora/c/base.h"
#include "velquora/c/linear_expression.h"
#include "velquora/c/quad_expression.h"

VELQUORA_C_HANDLE(IConstraint, VelquoraConstraint)

#ifdef __cplusplus
extern "C" {
#endif

/* A new free-standing constraint (no model row) with a copy of the
   expression's terms and name, owned by the caller; sense VELQUORA_EQUAL,
   VELQUORA_LESS_EQUAL or VELQUORA_GREATER_EQUAL; null for a null or foreign
   expression. */
VELQUORA_API VelquoraConstraint* Constraint_CreateFromLinear(VelquoraLinearExpression* expression, int sense,
                                                             double rhs);
VELQUORA_API VelquoraConstraint* Constraint_CreateFromQuad(VelquoraQuadExpression* expression, int sense, double rhs);
VELQUORA_API void Constraint_Release(VelquoraConstraint* constraint);
VELQUORA_API int Constraint_GetErrorCode(VelquoraConstraint* constraint);
VELQUORA_API const char* Constraint_GetErrorText(VelquoraConstraint* constraint);
/* Removes the row from its model; the handle keeps a free-standing copy. */
VELQUORA_API void Constraint_Remove(VelquoraConstraint* constraint);
/* New handles owned by the caller, and live views of the constraint's terms:
   edits through them change the constraint. */
VELQUORA_API VelquoraLinearExpression* Constraint_GetLinearExpression(VelquoraConstraint* constraint);
VELQUORA_API VelquoraQuadExpression* Constraint_GetQuadExpression(VelquoraConstraint* constraint);
VELQUORA_API void Constraint_SetUpperBound(VelquoraConstraint* constraint, double value);
VELQUORA_API double Constraint_GetUpperBound(VelquoraConstraint* constraint);
VELQUORA_API void Constraint_SetLowerBound(VelquoraConstraint* constraint, double value);
VELQUORA_API double Constraint_GetLowerBound(VelquoraConstraint* constraint);
VELQUORA_API double Constraint_GetRange(VelquoraConstraint* constraint);
VELQUORA_API void Constraint_SetRange(VelquoraConstraint* constraint, double range);
VELQUORA_API const char* Constraint_GetName(VelquoraConstraint* constraint);
VELQUORA_API void Constraint_SetName(VelquoraConstraint* constraint, const char* name);

#ifdef __cplusplus
}
#endif
