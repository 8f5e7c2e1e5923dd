/*
 * Turns calculation settings into one flat JSON object for a request body, adding string, double
 * and int settings in that order, with the http_proxy value passed through without_user_info.
 */
#include "cloud/calculation_request.h"

#include <nlohmann/json.hpp>

#include "cloud/user_info.h"

namespace velquora::cpp_impl {

std::string calculation_request_body(const CalculationSettings& settings) {
  nlohmann::json body = nlohmann::json::object();
  for (const auto& [name, value] : settings.string_settings) {
    body[name] = name == "http_proxy" ? without_user_info(value) : value;
  }
  for (const auto& [name, value] : settings.double_settings) body[name] = value;
  for (const auto& [name, value] : settings.int_settings) body[name] = value;
  // Compact output with no indent and no ASCII escaping; invalid UTF-8 is replaced rather than
  // throwing, and a name repeated across the maps keeps its last value.
  return body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace velquora::cpp_impl
