/*
 * Declares the throwers that the argument readers and the bindings call when they refuse input.
 * Being [[noreturn]], a call can stand where a return value would otherwise be needed.
 */
#pragma once

// The module's argument errors: each throws velquora_exception with code -1
// and its text from the module's catalog (entries 141 to 164, in this
// order), which Python receives as VelquoraException.

#include <cstddef>
#include <string>

namespace velquorapy {

// index is the item's position in the list, and value is its str() text; both appear in the
// message.
[[noreturn]] void throw_element_conversion_error(std::size_t index, const std::string& value);
[[noreturn]] void throw_bounds_size_mismatch();
[[noreturn]] void throw_index_upper_size_mismatch();
[[noreturn]] void throw_index_lower_size_mismatch();
// Raised for a NumPy array of a matrix dtype that is not two-dimensional.
[[noreturn]] void throw_matrix_not_2d();
[[noreturn]] void throw_var_types_count_mismatch();
[[noreturn]] void throw_var_types_conversion_error();
// Raised when linear coefficients are neither a single zero nor exactly count values.
[[noreturn]] void throw_objective_coeffs_count_mismatch();
[[noreturn]] void throw_rhs_count_mismatch();
[[noreturn]] void throw_rhs_conversion_error();
[[noreturn]] void throw_senses_count_mismatch();
[[noreturn]] void throw_senses_conversion_error();
[[noreturn]] void throw_coefficients_conversion_error();
// Covers every malformed CSR object: missing or mistyped attributes, a bad shape, a broken indptr
// or a column index out of range.
[[noreturn]] void throw_invalid_matrix_object();
[[noreturn]] void throw_empty_constraint();
[[noreturn]] void throw_unsupported_power();
[[noreturn]] void throw_quadratic_matrix_not_square();
[[noreturn]] void throw_nonpositive_variable_count();
[[noreturn]] void throw_matrix_variable_count_mismatch();
[[noreturn]] void throw_lower_bounds_conversion_error();
[[noreturn]] void throw_upper_bounds_count_mismatch();
[[noreturn]] void throw_upper_bounds_conversion_error();
[[noreturn]] void throw_linear_coeffs_conversion_error();
[[noreturn]] void throw_lower_bounds_count_mismatch();

}  // namespace velquorapy
