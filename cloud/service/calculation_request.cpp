/*
 * Serializes the client's settings into the single JSON object sent as the calculation request
 * body.
 */
#include "cloud/service/calculation_request.h"

#include <nlohmann/json.hpp>

#include "cloud/transport/user_info.h"

namespace nimbarest {

std::string calculation_request_body(const velquora::cpp_impl::CalculationSettings& settings) {
  nlohmann::json body = nlohmann::json::object();
  for (const auto& [name, value] : settings.string_settings) {
    // Only the proxy value is stripped of its user information; every other string goes as it is.
    body[name] = name == "http_proxy" ? without_user_info(value) : value;
  }
  for (const auto& [name, value] : settings.double_settings) body[name] = value;
  for (const auto& [name, value] : settings.int_settings) body[name] = value;
  // An indent of -1 writes the object on one line, without spaces.
  return body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace nimbarest
