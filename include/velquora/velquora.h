#pragma once

// Every public interface of the library.

#include "velquora/base.h"
#include "velquora/constraint.h"
#include "velquora/factories.h"
#include "velquora/general_constraint.h"
#include "velquora/general_expression.h"
#include "velquora/linear_expression.h"
#include "velquora/log_callback.h"
#include "velquora/model.h"
#include "velquora/model_import_export.h"
#include "velquora/model_key.h"
#include "velquora/names_holder.h"
#include "velquora/progress_reporter.h"
#include "velquora/quad_expression.h"
#include "velquora/solve_result.h"
#include "velquora/variable.h"
