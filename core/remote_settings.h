#pragma once

// Settings of a remote calculation by value type. Each model holds one, and
// the remote client holds the process-wide copy it works from.

#include <cstdint>
#include <string>
#include <unordered_map>

namespace velquora::cpp_impl {

struct CalculationSettings {
  std::unordered_map<std::string, std::string> string_settings;
  std::unordered_map<std::string, double> double_settings;
  std::unordered_map<std::string, std::int32_t> int_settings;
  std::unordered_map<std::string, bool> bool_settings;
};

// Base address of the calculation service (a build setting); ends in
// "/api/v1/calculations/".
const char* default_service_address();

// Settings as every model and the remote client start: only
// "remote_solver_address" -> `default_service_address()`.
CalculationSettings default_calculation_settings();

}  // namespace velquora::cpp_impl
