#pragma once

// The block form of the sparse row operation: many rows over one shared
// index array, added all or none.

#include <cstddef>

namespace velquora {
class IMatrixModel;
}

namespace velquora::cpp_impl {

// Adds `row_count` rows; row i takes its coefficients from entry
// i * row_length of `values` (row-major), the variables from `indexes`
// (shared by every row), its sense and right-hand side from entry i. On a
// failure the model keeps exactly the rows it had and reports the failure.
// Does nothing for a model that is not one of the library's.
void add_constraint_rows(IMatrixModel* model, const double* values, const int* indexes, std::size_t row_length,
                         const int* senses, const double* rhs, std::size_t row_count);

}  // namespace velquora::cpp_impl
