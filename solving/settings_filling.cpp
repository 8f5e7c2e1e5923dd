/*
 * Builds the CalculationSettings sent with a remote calculation. It starts from the default record
 * and writes over it the solver, presolve, time-out, proxy, objective sense, limits, tolerances
 * and logging taken from the options and the environment.
 */
#include "solving/settings_filling.h"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

#include "core/options/parameter_access.h"

namespace velquora::cpp_impl {

namespace {

// JSON has no infinity: an unlimited time goes as this many seconds.
constexpr double kUnlimitedTime = 1000000.0;

// Returns `neutral` only when `read` throws velquora_exception; any other exception passes through
// to the caller.
template <class Value, class Read>
Value read_or(Value neutral, Read read) {
  try {
    return read();
  } catch (const velquora_exception&) {
    return neutral;
  }
}

}  // namespace

CalculationSettings calculation_settings_from(const VelquoraOptions& options, objective_sense sense) {
  CalculationSettings settings = default_calculation_settings();
  auto& strings = settings.string_settings;
  auto& doubles = settings.double_settings;

  const std::string& solver = get_option_string(options, "remote_solver_type");
  // "auto" goes out as "best"; every other solver name is sent unchanged.
  strings["solver"] = solver == "auto" ? "best" : solver;
  strings["presolve"] = get_option_string(options, "presolve");
  settings.int_settings["remote_timeout"] = read_or(0, [&] { return get_option_int(options, "remote_timeout"); });

  const std::string& proxy = get_option_string(options, "http_proxy");
  // A non-empty option takes precedence over the environment variable; when both are empty,
  // nothing is written here.
  if (!proxy.empty()) {
    strings["http_proxy"] = proxy;
  } else if (const char* from_environment = std::getenv("VELQUORA_HTTP_PROXY")) {
    strings["http_proxy"] = from_environment;
  }
  // Any sense other than minimize is sent as "max".
  strings["problem_type"] = sense != minimize ? "max" : "min";

  const double time_limit = get_option_double(options, "time_limit");
  // The test is true only for +inf and -inf, which become 1000000 seconds; finite limits and NaN
  // pass through unchanged.
  doubles["time_limit"] = std::abs(time_limit) > std::numeric_limits<double>::max() ? kUnlimitedTime : time_limit;
  doubles["gap"] = get_option_double(options, "mip_rel_gap");
  doubles["abs_gap"] = get_option_double(options, "mip_abs_gap");
  for (const char* name : {"primal_feasibility_tolerance", "mip_feasibility_tolerance"}) {
    doubles[name] = get_option_double(options, name);
  }

  settings.bool_settings["log_to_console"] = read_or(false, [&] { return get_option_bool(options, "log_to_console"); });
  const std::string& log_file = get_option_string(options, "log_file");
  // An empty log_file option is not sent at all.
  if (!log_file.empty()) strings["log_file"] = log_file;
  return settings;
}

}  // namespace velquora::cpp_impl
