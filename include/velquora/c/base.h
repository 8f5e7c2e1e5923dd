#pragma once

#include "velquora/export.h"

#ifdef __cplusplus
extern "C" {
#endif

// Positive infinity: the value of an absent bound.
VELQUORA_API double Velquora_Inf(void);

#ifdef __cplusplus
}
#endif
