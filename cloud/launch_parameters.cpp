/*
 * Writes the start banner and the launch settings to the session log, one "name : value" line per
 * setting taken from the client state. Two keys are skipped, http_proxy is written through
 * without_user_info, and numbers are formatted at six significant digits.
 */
#include "cloud/launch_parameters.h"

#include <string>

#include "cloud/service/client_state.h"
#include "cloud/session_log.h"
#include "cloud/transport/user_info.h"
#include "core/number_text.h"

namespace velquora::cpp_impl {

namespace {

void print_parameter(const std::string& name, const std::string& value) {
  session_log_write(name + " : " + value + "\n");
}

// As a default output stream shows a double: six significant digits.
std::string number_text(double value) {
  char text[kDoubleTextCapacity];
  // write_double_g returns the length written, which sizes the string.
  return std::string(text, write_double_g(text, value, 6));
}

}  // namespace

void print_start_banner() {
  session_log_write("Запуск Nimbarest\n");
  session_log_write("\n");
}

void print_launch_parameters() {
  const CalculationSettings& settings = nimbarest::client_state().settings;
  session_log_write("Параметры запуска:\n");
  for (const auto& [name, value] : settings.string_settings) {
    // The solver and remote solver address settings are left out of the listing.
    if (name == "solver" || name == "remote_solver_address") continue;
    print_parameter(name, name == "http_proxy" ? nimbarest::without_user_info(value) : value);
  }
  for (const auto& [name, value] : settings.double_settings) print_parameter(name, number_text(value));
  // Int settings go through the same six-digit double formatting, so one above 999,999 cannot show
  // all its digits.
  for (const auto& [name, value] : settings.int_settings) print_parameter(name, number_text(value));
}

}  // namespace velquora::cpp_impl
