/*
 * Checks a calculation id against a fixed alphabet and length before it goes into request
 * addresses, either as a yes-or-no test or by throwing.
 */
#include "cloud/service/calculation_id.h"

#include <algorithm>
#include <stdexcept>

namespace nimbarest {

namespace {
constexpr std::size_t kMaxIdLength = 128;

bool is_id_character(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
}
}  // namespace

bool is_valid_calculation_id(const std::string& id) {
  // An empty id or one of 129 characters fails before any character is looked at.
  return !id.empty() && id.size() <= kMaxIdLength && std::all_of(id.begin(), id.end(), is_id_character);
}

void check_calculation_id(const std::string& id) {
  if (!is_valid_calculation_id(id)) {
    throw std::runtime_error("invalid calculation id: it must be 1 to 128 ASCII letters, digits, '-' or '_'");
  }
}

}  // namespace nimbarest
