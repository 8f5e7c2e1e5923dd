#pragma once

#include <string>

namespace nimbarest {

// A calculation id goes into request addresses, so only ids of 1 to 128
// ASCII letters, digits, '-' and '_' are used.
bool is_valid_calculation_id(const std::string& id);

// std::runtime_error, naming no part of the id, for any other id.
void check_calculation_id(const std::string& id);

}  // namespace nimbarest
