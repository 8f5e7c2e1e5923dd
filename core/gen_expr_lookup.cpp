#include <map>

#include "core/gen_expr_tables.h"

namespace velquora::cpp_impl {

namespace {

const GenExprTypeInfo kUnknownType = {0, "", ""};

const GenExprTypeInfo& info_of(gen_expr_type type) {
  const int t = static_cast<int>(type);
  return t >= 0 && t < kGenExprTypeCount ? kGenExprTypes[t] : kUnknownType;
}

}  // namespace

int gen_expr_type_arity(gen_expr_type type) { return info_of(type).arity; }

const char* gen_expr_type_display_name(gen_expr_type type) { return info_of(type).display_name; }

const char* gen_expr_type_name(gen_expr_type type) { return info_of(type).file_name; }

bool gen_expr_type_from_name(std::string_view name, gen_expr_type& type) {
  // Built once, on first use; the static's initialisation is thread-safe.
  // Never freed: a reader may still use it while the process exits.
  static const auto* const by_name = [] {
    auto* words = new std::map<std::string_view, gen_expr_type>();
    for (int t = 0; t < kGenExprTypeCount; ++t) words->emplace(kGenExprTypes[t].file_name, gen_expr_type(t));
    return words;
  }();
  const auto found = by_name->find(name);
  if (found == by_name->end()) return false;
  type = found->second;
  return true;
}

}  // namespace velquora::cpp_impl
