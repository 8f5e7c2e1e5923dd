/*
 * Gives C callers positive infinity as a plain double.
 */
#include <limits>

#include "velquora/c/base.h"

extern "C" double Velquora_Inf(void) { return std::numeric_limits<double>::infinity(); }
