#pragma once

/* SolveResult_ and ComputeIisResult_ functions. */

#include "velquora/c/base.h"
#include "velquora/c/variable.h"
#include "velquora/c/constraint.h"
#include "velquora/c/linear_expression.h"
#include "velquora/c/quad_expression.h"

VELQUORA_C_HANDLE(ISolveResult, VelquoraSolveResult)
VELQUORA_C_HANDLE(IComputeIisResult, VelquoraComputeIisResult)

#ifdef __cplusplus
extern "C" {
#endif

#ifdef __cplusplus
}
#endif
