#pragma once

// What a remote calculation is told: the settings taken from a model's
// options, its objective sense and the environment.

#include "core/options/options.h"
#include "core/remote_settings.h"
#include "velquora/base.h"

namespace velquora::cpp_impl {

// The seeded record (only "remote_solver_address") with every setting of a
// remote start written over it, so a proxy or log file cleared since an
// earlier start is not sent again. "http_proxy" comes from the option, else
// from VELQUORA_HTTP_PROXY, else stays absent; "log_file" only when set.
// "remote_timeout" and "log_to_console" that cannot be read (logged through
// the table) are 0 and false.
CalculationSettings calculation_settings_from(const VelquoraOptions& options, objective_sense sense);

}  // namespace velquora::cpp_impl
