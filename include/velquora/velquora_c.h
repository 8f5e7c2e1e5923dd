#pragma once

/* Every exported C function of the library. */

#include "velquora/c/base.h"
#include "velquora/c/constraint.h"
#include "velquora/c/general_constraint.h"
#include "velquora/c/general_expression.h"
#include "velquora/c/linear_expression.h"
#include "velquora/c/matrix_model.h"
#include "velquora/c/model.h"
#include "velquora/c/quad_expression.h"
#include "velquora/c/solve_result.h"
#include "velquora/c/variable.h"
