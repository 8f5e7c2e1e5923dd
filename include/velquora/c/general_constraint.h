#pragma once

/* GeneralConstraint_ functions. */

#include "velquora/c/base.h"
#include "velquora/c/variable.h"
#include "velquora/c/general_expression.h"

VELQUORA_C_HANDLE(IGeneralConstraint, VelquoraGeneralConstraint)

#ifdef __cplusplus
extern "C" {
#endif

#ifdef __cplusplus
}
#endif
