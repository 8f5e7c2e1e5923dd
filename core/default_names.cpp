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

namespace {

void append_decimal(std::string& text, std::uint64_t number) {
  char digits[24];
  text.append(digits, std::to_chars(digits, digits + sizeof digits, number).ptr);
}

}  // namespace

std::string numbered_default_name(const char* prefix, std::size_t n) {
  std::string name(prefix);
  name += '#';
  append_decimal(name, n);
  return name;
}

std::string make_numbered_name(const char* prefix, std::uint64_t number) {
  std::string name(prefix);
  append_decimal(name, number);
  return name;
}

}  // namespace velquora::cpp_impl
