#include "core/default_names.h"

#include <charconv>

#include "velquora/names_holder.h"

namespace velquora::cpp_impl {

int default_variable_name_id(std::size_t n) {
  VelquoraNamesHolder* holder = get_names_holder();
  return holder->get_default_name_id(holder->default_variable_name_ids, "x#", n);
}

int default_constraint_name_id(std::size_t n) {
  VelquoraNamesHolder* holder = get_names_holder();
  return holder->get_default_name_id(holder->default_constraint_name_ids, "C#", n);
}

std::string numbered_default_name(const char* prefix, std::size_t n) {
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, n).ptr;
  std::string name(prefix);
  name += '#';
  name.append(digits, end);
  return name;
}

}  // namespace velquora::cpp_impl
