#pragma once

/* Model_ functions. */

#include "velquora/c/base.h"
#include "velquora/c/variable.h"
#include "velquora/c/constraint.h"
#include "velquora/c/linear_expression.h"
#include "velquora/c/quad_expression.h"
#include "velquora/c/general_expression.h"
#include "velquora/c/general_constraint.h"
#include "velquora/c/solve_result.h"

VELQUORA_C_HANDLE(IModel, VelquoraModel)
VELQUORA_C_HANDLE(ILogCallback, VelquoraLogCallback)

/* A C log callback: one finished message and the caller's data. */
typedef void (*VelquoraLogFn)(const char* text, void* user_data);

#ifdef __cplusplus
extern "C" {
#endif

#ifdef __cplusplus
}
#endif
