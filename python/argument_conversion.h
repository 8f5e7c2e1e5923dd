#pragma once

// Turns the loosely typed bulk arguments of MatrixModel (numbers, lists,
// one-dimensional NumPy arrays, enumeration members, None, two-dimensional
// arrays and SciPy CSR matrices) into vectors and one matrix record. Every
// refusal raises the module's validation error for that argument.
//
// NumPy is never imported here: an object can only be an array when NumPy is
// already loaded, so the array tests are skipped otherwise. SciPy is not
// linked; a CSR matrix is read through its attributes and its structure is
// checked in full before any pointer into it reaches the library.

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include <velquora/base.h>

namespace velquora {
class MatrixModel;
}

namespace velquorapy {

template <typename T>
using ContiguousArray = pybind11::array_t<T, pybind11::array::c_style | pybind11::array::forcecast>;

// A matrix argument in dense or CSR form. A CSR record holds C-contiguous
// arrays whose structure read_matrix has checked: indptr has rows + 1
// non-decreasing entries from 0, every column index lies in [0, cols).
struct MatrixData {
  std::int64_t rows = 0;
  std::int64_t cols = 0;
  bool is_sparse = false;
  ContiguousArray<std::int32_t> indptr;
  ContiguousArray<std::int32_t> indices;
  ContiguousArray<double> data;
  std::vector<double> values;  // dense form, row-major
};

// True when NumPy is loaded (an array can only exist then).
bool numpy_loaded();

// A Python int or float, or a NumPy integer or floating scalar, as a double;
// nothing for other objects and for integers beyond 64 bits.
std::optional<double> number_as_double(pybind11::handle item);

// A Python int or a NumPy integer scalar that fits 32 bits; nothing otherwise.
std::optional<std::int32_t> number_as_int32(pybind11::handle item);

bool to_double_vector(pybind11::handle object, std::vector<double>& out);

std::vector<double> read_lower_bounds(pybind11::handle object, std::size_t count);
std::vector<double> read_upper_bounds(pybind11::handle object, std::size_t count);
std::vector<double> read_linear_coefficients(pybind11::handle object, std::size_t count);
std::vector<double> read_coefficients(pybind11::handle object);
std::vector<double> read_rhs(pybind11::handle object, std::size_t count);
std::vector<velquora::constraint_sense> read_senses(pybind11::handle object, std::size_t count);
std::vector<velquora::variable_type> read_var_types(pybind11::handle object, std::size_t count);
MatrixData read_matrix(pybind11::handle object);

// Adds one linear constraint per row of a CSR record; the rows before a
// failing one stay in the model.
void read_csr_rows(velquora::MatrixModel& model, const MatrixData& matrix,
                   const std::vector<velquora::constraint_sense>& senses, const std::vector<double>& rhs);

}  // namespace velquorapy
