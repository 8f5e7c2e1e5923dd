#pragma once

// The C++ client API: value classes over the library's interfaces, the
// operators that build expressions and constraints, and velquora_exception
// for every failure.

#include "velquora/client/constraint.h"
#include "velquora/client/expression_operators.h"
#include "velquora/client/general_expression.h"
#include "velquora/client/handle.h"
#include "velquora/client/linear_expression.h"
#include "velquora/client/matrix_model.h"
#include "velquora/client/model.h"
#include "velquora/client/operators.h"
#include "velquora/client/quad_expression.h"
#include "velquora/client/solve_result.h"
#include "velquora/client/texts.h"
#include "velquora/client/variable.h"
