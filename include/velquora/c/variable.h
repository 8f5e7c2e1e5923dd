/*
 * C calls on one variable handle, as Model_AddVariable, Model_GetVariable or an expression's term
 * getter hand it out; each handle is the caller's and ends with Variable_Release. The remaining
 * calls read or change the variable's name, lower and upper bounds and type.
 */
#pragma once

/* Variable_ functions: handles of a model's variables. */

#include "velquora/c/base.h"

VELQUORA_C_HANDLE(IVariable, VelquoraVariable)

#ifdef __cplusplus
extern "C" {
#endif

VELQUORA_API const char* Variable_GetName(VelquoraVariable* variable);
VELQUORA_API void Variable_SetName(VelquoraVariable* variable, const char* name);
/* Ends this handle only, and is not Variable_Remove. */
VELQUORA_API void Variable_Release(VelquoraVariable* variable);
VELQUORA_API int Variable_GetErrorCode(VelquoraVariable* variable);
VELQUORA_API const char* Variable_GetErrorText(VelquoraVariable* variable);
VELQUORA_API void Variable_SetUpperBound(VelquoraVariable* variable, double value);
VELQUORA_API double Variable_GetUpperBound(VelquoraVariable* variable);
VELQUORA_API void Variable_SetLowerBound(VelquoraVariable* variable, double value);
VELQUORA_API double Variable_GetLowerBound(VelquoraVariable* variable);
VELQUORA_API void Variable_Remove(VelquoraVariable* variable);
/* Types: VELQUORA_CONTINUOUS ... VELQUORA_SEMIINTEGER. */
VELQUORA_API int Variable_GetType(VelquoraVariable* variable);
/* Takes the same type values that Variable_GetType returns. */
VELQUORA_API void Variable_SetType(VelquoraVariable* variable, int type);

#ifdef __cplusplus
}
#endif
