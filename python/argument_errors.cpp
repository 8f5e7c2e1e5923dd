/*
 * Each failed argument check becomes a velquora_exception with code -1 and the catalog text for
 * that check. Every function here throws, and none returns.
 */
#include "python/argument_errors.h"

#include <velquora/base.h>

#include "python/message_catalog.h"
#include "python/string_utilities.h"

namespace velquorapy {
namespace {

// The catalog text is handed to the exception constructor unchanged.
[[noreturn]] void throw_entry(int entry) { throw velquora::velquora_exception(-1, MessageCatalog::get_message(entry)); }

}  // namespace

void throw_element_conversion_error(std::size_t index, const std::string& value) {
  // Entry 141 is a format with two fields, filled with the element's position and the text of the
  // refused item.
  const std::string text = format_string(MessageCatalog::get_message(141), index, value.c_str());
  throw velquora::velquora_exception(-1, text.c_str());
}

// Each function below maps to one fixed entry, numbered 142 to 164 in the same order as the
// header's declarations.
void throw_bounds_size_mismatch() { throw_entry(142); }
void throw_index_upper_size_mismatch() { throw_entry(143); }
void throw_index_lower_size_mismatch() { throw_entry(144); }
void throw_matrix_not_2d() { throw_entry(145); }
void throw_var_types_count_mismatch() { throw_entry(146); }
void throw_var_types_conversion_error() { throw_entry(147); }
void throw_objective_coeffs_count_mismatch() { throw_entry(148); }
void throw_rhs_count_mismatch() { throw_entry(149); }
void throw_rhs_conversion_error() { throw_entry(150); }
void throw_senses_count_mismatch() { throw_entry(151); }
void throw_senses_conversion_error() { throw_entry(152); }
void throw_coefficients_conversion_error() { throw_entry(153); }
void throw_invalid_matrix_object() { throw_entry(154); }
void throw_empty_constraint() { throw_entry(155); }
void throw_unsupported_power() { throw_entry(156); }
void throw_quadratic_matrix_not_square() { throw_entry(157); }
void throw_nonpositive_variable_count() { throw_entry(158); }
void throw_matrix_variable_count_mismatch() { throw_entry(159); }
void throw_lower_bounds_conversion_error() { throw_entry(160); }
void throw_upper_bounds_count_mismatch() { throw_entry(161); }
void throw_upper_bounds_conversion_error() { throw_entry(162); }
void throw_linear_coeffs_conversion_error() { throw_entry(163); }
void throw_lower_bounds_count_mismatch() { throw_entry(164); }

}  // namespace velquorapy
