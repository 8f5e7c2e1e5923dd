#pragma once

#include <string>

#include "core/remote_settings.h"

namespace nimbarest {

// The body of the calculation request: one flat JSON object holding every
// string, double and int setting; the bool settings stay with the client.
// The proxy goes without its user information, and bytes of a text that are
// not UTF-8 go as U+FFFD.
std::string calculation_request_body(const velquora::cpp_impl::CalculationSettings& settings);

}  // namespace nimbarest
