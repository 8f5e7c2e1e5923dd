#pragma once

/* MatrixModel_ functions: bulk operations over arrays. */

#include "velquora/c/base.h"
#include "velquora/c/model.h"

VELQUORA_C_HANDLE(IMatrixModel, VelquoraMatrixModel)

#ifdef __cplusplus
extern "C" {
#endif

#ifdef __cplusplus
}
#endif
