#pragma once

/* GeneralExpression_ functions: nodes of general expression trees. */

#include "velquora/c/base.h"
#include "velquora/c/variable.h"
#include "velquora/c/linear_expression.h"
#include "velquora/c/quad_expression.h"

VELQUORA_C_HANDLE(IGeneralExpression, VelquoraGeneralExpression)

#ifdef __cplusplus
extern "C" {
#endif

#ifdef __cplusplus
}
#endif
