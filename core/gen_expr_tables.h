#pragma once

// What each general expression type is: how many operands it takes, the name
// used in error texts, and the word the LP and MPS files use for it.

#include <string_view>

#include "velquora/base.h"

namespace velquora::cpp_impl {

struct GenExprTypeInfo {
  int arity;                 // -1: any number of operands
  const char* display_name;  // in error texts
  const char* file_name;     // in the general constraint sections of files
};

inline constexpr int kGenExprTypeCount = 19;

// Row t describes gen_expr_type t.
extern const GenExprTypeInfo kGenExprTypes[kGenExprTypeCount];

// 0 and "" for values outside the enumeration.
int gen_expr_type_arity(gen_expr_type type);
const char* gen_expr_type_display_name(gen_expr_type type);
const char* gen_expr_type_name(gen_expr_type type);

// Exact (case-sensitive) file word to type; false when the word is none.
bool gen_expr_type_from_name(std::string_view name, gen_expr_type& type);

}  // namespace velquora::cpp_impl
