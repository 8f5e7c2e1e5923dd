// The bulk operations of the matrix model: variables, the objective and rows
// from dense and compressed-sparse-row arrays. Every size and index is
// checked, and each new part is built aside, before the first change, so a
// failed call leaves the model as it was.

#include "model/matrix_model.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/catalog_ids.h"
#include "core/huge_pages.h"
#include "model/element_rules.h"
#include "model/model_builder.h"
#include "model/model_impl.h"
#include "velquora/names_holder.h"

namespace velquora::cpp_impl {

namespace {

constexpr std::int32_t kMaxRecords = std::numeric_limits<std::int32_t>::max();
constexpr const char* kTooManyRecordsText = "Кол-во элементов модели не может превышать %d";

// Record positions are 32-bit: `n` more records must still have one.
void check_room(std::int32_t record_count, std::size_t n) {
  // Compared by subtraction in size_t, so record_count + n is never formed and cannot overflow.
  // Example: with record_count at kMaxRecords - 5, n of 5 passes and 6 throws.
  if (n > static_cast<std::size_t>(kMaxRecords - record_count)) throw_error(kTooManyRecordsText, kMaxRecords);
}

template <class Record>
void reserve_records(ElementStore<Record>& store, std::size_t n) {
  // Room for n more entries in each parallel array of the store, and in the name map once it is
  // built, is requested before the first record is added.
  reserve_more_on_huge_pages(*store.records, n);
  reserve_more_on_huge_pages(store.removed, n);
  reserve_more_on_huge_pages(store.visible, n);
  reserve_more_on_huge_pages(store.visible_index, n);
  if (store.name_map_built.load()) store.name_map.reserve(store.name_map.size() + n);
}

// An array given with a count of 1 holds one value for every element.
template <class T>
T entry(const T* array, std::size_t count, std::size_t i) {
  // Example: lower bounds {0} with count 1 give 0 for every variable; with count n, element i gets
  // array[i].
  return count == 1 ? array[0] : array[i];
}

bool one_or_each(const void* array, std::size_t count, std::size_t n) {
  // A null array never passes, whatever its count.
  return array != nullptr && (count == 1 || count == n);
}

// Record position of variable index `index`; kBadIndexMessage outside the
// visible range.
std::int32_t variable_position(const ModelBuilder& builder, long long index) {
  // Takes long long so any int index is range-checked; the value put in the message is capped at
  // kMaxRecords so it fits an int.
  if (index < 0 || index >= builder.variables.count()) {
    throw_catalog_error(kBadIndexMessage, static_cast<int>(std::min<long long>(index, kMaxRecords)));
  }
  // visible maps an index among the model's current variables to its record position.
  return builder.variables.visible[static_cast<std::size_t>(index)];
}

// The record positions of indexes 0 to n - 1.
std::vector<std::int32_t> leading_positions(const ModelBuilder& builder, std::size_t n) {
  const auto count = static_cast<std::size_t>(builder.variables.count());
  if (n > count) throw_catalog_error(kBadIndexMessage, static_cast<int>(count));
  return std::vector<std::int32_t>(builder.variables.visible.begin(),
                                   builder.variables.visible.begin() + static_cast<std::ptrdiff_t>(n));
}

// Quadratic terms from matrix entries: entries (i, j) and (j, i) feed one
// term, in the order of the pair's first entry, with half of each value,
// so the terms stand for one half of x'Qx.
class QuadTermCollector {
 public:
  // Negligible values are dropped before a slot is made, so a pair with only such entries gives no
  // term.
  void add(std::int32_t first, std::int32_t second, double value) {
    if (is_negligible(value)) return;
    // Ordering the pair gives (i, j) and (j, i) one key, first position in the high 32 bits.
    // Example: entries (1, 2) = 4 and (2, 1) = 4 give one term of 4, and (1, 1) = 6 gives 3.
    if (first > second) std::swap(first, second);
    const std::uint64_t key =
        (static_cast<std::uint64_t>(static_cast<std::uint32_t>(first)) << 32) | static_cast<std::uint32_t>(second);
    // A new key gets the index of the term about to be pushed, so terms keep the order in which
    // pairs first appear.
    const auto [slot, fresh] = slots_.try_emplace(key, terms.size());
    if (fresh) terms.push_back({first, second, 0.0});
    terms[slot->second].coefficient += 0.5 * value;
  }

  std::vector<record::QuadTerm> terms;

 private:
  // Ordered position pair key to its index in terms.
  std::unordered_map<std::uint64_t, std::size_t> slots_;
};

// Square (kNotSquareMessage, the dense row form skips it for 0 rows) and one
// row per variable (kMatrixSizeMessage).
void check_matrix_shape(const ModelBuilder& builder, std::size_t rows, std::size_t columns, bool square_check) {
  if (square_check && rows != columns) throw_catalog_error(kNotSquareMessage);
  if (rows != static_cast<std::size_t>(builder.variables.count())) throw_catalog_error(kMatrixSizeMessage);
}

// q is n by n in row-major order, row i starting at q + i * n; both triangles are collected, with
// positions of the first n variable indexes.
std::vector<record::QuadTerm> quad_from_dense(const ModelBuilder& builder, const double* q, std::size_t n) {
  const std::vector<std::int32_t> positions = leading_positions(builder, n);
  QuadTermCollector collector;
  for (std::size_t i = 0; i < n; ++i) {
    const double* row = q + i * n;
    for (std::size_t j = 0; j < n; ++j) collector.add(positions[i], positions[j], row[j]);
  }
  return std::move(collector.terms);
}

// Row starts must exist and never decrease; a row's column indexes must be
// there when the row has entries.
void check_csr(const int* column_indexes, const int* row_starts, std::size_t rows) {
  // row_starts has rows + 1 entries; a first start of at least 0 and no decrease make every start
  // non-negative. Example: rows 2 with starts {0, 2, 3} give row 0 entries 0 and 1, row 1 entry 2.
  if (row_starts == nullptr) throw_catalog_error(kBadMatrixMessage);
  if (row_starts[0] < 0) throw_catalog_error(kBadMatrixMessage);
  for (std::size_t i = 0; i < rows; ++i) {
    if (row_starts[i + 1] < row_starts[i]) throw_catalog_error(kBadMatrixMessage);
  }
  // Column indexes may be null only when there are no entries at all.
  if (column_indexes == nullptr && row_starts[rows] > row_starts[0]) throw_catalog_error(kBadMatrixMessage);
}

// Each column index goes through variable_position, so an index out of range throws while the
// model is still unchanged.
std::vector<record::QuadTerm> quad_from_csr(const ModelBuilder& builder, const double* values,
                                            const int* column_indexes, const int* row_starts, std::size_t n) {
  check_csr(column_indexes, row_starts, n);
  const std::vector<std::int32_t> positions = leading_positions(builder, n);
  QuadTermCollector collector;
  for (std::size_t i = 0; i < n; ++i) {
    for (int k = row_starts[i]; k < row_starts[i + 1]; ++k) {
      collector.add(positions[i], variable_position(builder, column_indexes[k]), values[k]);
    }
  }
  return std::move(collector.terms);
}

// Linear terms of indexes 0 to count - 1; every index must exist
// (kBadIndexMessage).
std::vector<record::LinearTerm> linear_from_dense(const ModelBuilder& builder, const double* coeffs,
                                                  std::size_t count) {
  // Null coefficients with count 0 give no terms. A count below the variable count passes here and
  // covers only the first count variables; callers needing every variable check the count
  // themselves.
  if (coeffs == nullptr && count != 0) throw_catalog_error(kLinearCoefficientsMessage);
  std::vector<record::LinearTerm> terms;
  if (coeffs == nullptr) return terms;
  const std::vector<std::int32_t> positions = leading_positions(builder, count);
  for (std::size_t j = 0; j < count; ++j) {
    if (!is_negligible(coeffs[j])) terms.push_back({positions[j], coeffs[j]});
  }
  return terms;
}

// A new row named by the first free "C#n"; returns its record position.
std::int32_t append_named_row(ModelBuilder& builder, record::Constraint&& row) {
  // The checker rejects no name, so uniqueness rests on make_unique_constraint_name alone; the
  // store is marked as no longer holding default names only, since this row gets its own name.
  const std::string name = builder.make_unique_constraint_name("C", [](const std::string&) { return false; });
  builder.constraints.default_names_only = false;
  return builder.add_constraint_record(std::move(row), get_names_holder()->get_or_add_name(name));
}

record::Constraint make_row(int sense, double rhs) {
  // known_row_bounds turns the sense and right-hand side into the row's lower and upper bounds.
  const RowBounds bounds = known_row_bounds(sense, rhs);
  record::Constraint row;
  row.lower = bounds.lower;
  row.upper = bounds.upper;
  return row;
}

// The sparse row with entries (position_of_entry(e), coeffs[e]); repeated
// variables give repeated terms. Returns its record position.
template <class PositionOfEntry>
std::int32_t append_sparse_row(ModelBuilder& builder, const double* coeffs, std::size_t count,
                               PositionOfEntry&& position_of_entry, int sense, double rhs) {
  record::Constraint row = make_row(sense, rhs);
  row.expression.linear.reserve(count);
  for (std::size_t e = 0; e < count; ++e) {
    // The position is taken for every entry, negligible or not, so an index is checked even when
    // its coefficient is dropped.
    const std::int32_t position = position_of_entry(e);
    if (!is_negligible(coeffs[e])) row.expression.linear.push_back({position, coeffs[e]});
  }
  // Unlike append_named_row, these rows take the store's default name id for "C".
  const std::int32_t name_id = builder.constraints.default_name_id("C");
  return builder.add_constraint_record(std::move(row), name_id);
}

}  // namespace

// The first loop checks every argument and every variable's bounds and type before any record
// exists, so a failed call adds no variable. Bounds and types come once for all or once each;
// objective coefficients are absent (count 0) or exactly one per variable.
void ModelImpl::AddVariables(std::size_t count, const double* lower_bounds, std::size_t lower_bounds_count,
                             const double* upper_bounds, std::size_t upper_bounds_count, const double* objective_coeffs,
                             std::size_t objective_coeffs_count, const int* types, std::size_t types_count) {
  guarded(this, [&] {
    const std::size_t n = count;
    if (n == 0) throw_catalog_error(kNoVariablesMessage);
    if (!one_or_each(lower_bounds, lower_bounds_count, n)) throw_catalog_error(kLowerBoundsCountMessage);
    if (!one_or_each(upper_bounds, upper_bounds_count, n)) throw_catalog_error(kUpperBoundsCountMessage);
    if (!one_or_each(types, types_count, n)) throw_catalog_error(kTypesCountMessage);
    if (objective_coeffs_count != 0 && (objective_coeffs == nullptr || objective_coeffs_count != n)) {
      throw_catalog_error(kObjectiveCountMessage);
    }
    ModelBuilder& b = *builder;
    check_room(b.variables.record_count(), n);
    for (std::size_t i = 0; i < n; ++i) {
      const double lower = entry(lower_bounds, lower_bounds_count, i);
      const double upper = entry(upper_bounds, upper_bounds_count, i);
      if (lower > upper) throw_catalog_error(kBadVariableBoundsMessage, upper, lower);
      const int type = known_variable_type(entry(types, types_count, i));
      // Integer and semi-integer variables also pass check_integer_bounds.
      if (type == integer || type == semiinteger) check_integer_bounds(lower, upper);
    }

    reserve_records(b.variables, n);
    std::vector<record::LinearTerm>& objective = b.model->objective.linear;
    // The objective's linear terms grow only when coefficients were given.
    if (objective_coeffs_count != 0) reserve_more_on_huge_pages(objective, n);
    record::Variable record;
    for (std::size_t i = 0; i < n; ++i) {
      record.type = known_variable_type(entry(types, types_count, i));
      record.lower = entry(lower_bounds, lower_bounds_count, i);
      record.upper = entry(upper_bounds, upper_bounds_count, i);
      // binary_bound runs after the lower > upper check, which saw the raw bounds.
      if (record.type == binary) {
        record.lower = binary_bound(record.lower);
        record.upper = binary_bound(record.upper);
      }
      const std::int32_t position = b.add_variable_record(record, b.variables.default_name_id("x"));
      // A negligible coefficient adds no term; the term uses the new record position.
      if (objective_coeffs_count != 0 && !is_negligible(objective_coeffs[i])) {
        objective.push_back({position, objective_coeffs[i]});
      }
    }
  });
}

// Both parts are built before the objective is touched, so a failure leaves the old one. A null q
// clears the quadratic part and null coefficients with count 0 clear the linear part. Any nonzero
// sense maximizes: sense 2 gives maximize, 0 minimize.
void ModelImpl::SetObjective(const double* q, std::size_t q_rows, std::size_t q_columns, const double* linear_coeffs,
                             std::size_t linear_coeffs_count, int sense) {
  guarded(this, [&] {
    const ModelBuilder& b = *builder;
    std::vector<record::QuadTerm> quadratic;
    if (q != nullptr) {
      check_matrix_shape(b, q_rows, q_columns, true);
      quadratic = quad_from_dense(b, q, q_rows);
    }
    std::vector<record::LinearTerm> linear = linear_from_dense(b, linear_coeffs, linear_coeffs_count);
    record::LinearTerms& objective = builder->model->objective;
    objective.linear = std::move(linear);
    objective.quadratic = std::move(quadratic);
    builder->model->sense = sense != 0 ? maximize : minimize;
  });
}

// As SetObjective with q in compressed-sparse-row form: q_row_starts has q_rows + 1 entries, and
// entry k of row i holds q_values[k] in column q_column_indexes[k].
void ModelImpl::SetObjectiveSparse(const double* q_values, const int* q_column_indexes, const int* q_row_starts,
                                   std::size_t q_rows, std::size_t q_columns, const double* linear_coeffs,
                                   std::size_t linear_coeffs_count, int sense) {
  guarded(this, [&] {
    const ModelBuilder& b = *builder;
    std::vector<record::QuadTerm> quadratic;
    if (q_values != nullptr) {
      check_matrix_shape(b, q_rows, q_columns, true);
      quadratic = quad_from_csr(b, q_values, q_column_indexes, q_row_starts, q_rows);
    }
    std::vector<record::LinearTerm> linear = linear_from_dense(b, linear_coeffs, linear_coeffs_count);
    record::LinearTerms& objective = builder->model->objective;
    objective.linear = std::move(linear);
    objective.quadratic = std::move(quadratic);
    builder->model->sense = sense != 0 ? maximize : minimize;
  });
}

std::int32_t ModelImpl::AddConstraint(const double* q, std::size_t q_rows, std::size_t q_columns,
                                      const double* linear_coeffs, std::size_t linear_coeffs_count, double rhs,
                                      int sense) {
  return guarded(this, -1, [&] {
    ModelBuilder& b = *builder;
    // The square check runs only when q has rows; q_rows must still equal the variable count.
    if (q != nullptr) check_matrix_shape(b, q_rows, q_columns, q_rows != 0);
    // Dense linear coefficients, when given, must cover every variable exactly.
    if (linear_coeffs != nullptr && linear_coeffs_count != static_cast<std::size_t>(b.variables.count())) {
      throw_catalog_error(kLinearCountMessage);
    }
    check_room(b.constraints.record_count(), 1);
    record::Constraint row = make_row(sense, rhs);
    row.expression.linear = linear_from_dense(b, linear_coeffs, linear_coeffs_count);
    if (q != nullptr) row.expression.quadratic = quad_from_dense(b, q, q_rows);
    // The row is fully built before it is added, so a failed check leaves the model unchanged.
    return append_named_row(b, std::move(row));
  });
}

// Unlike AddConstraint, linear coefficients need not cover every variable; linear_from_dense only
// requires a count no larger than the variable count.
std::int32_t ModelImpl::AddConstraintSparse(const double* q_values, const int* q_column_indexes,
                                            const int* q_row_starts, std::size_t q_rows, std::size_t q_columns,
                                            double rhs, const double* linear_coeffs, std::size_t linear_coeffs_count,
                                            int sense) {
  return guarded(this, -1, [&] {
    ModelBuilder& b = *builder;
    if (q_values != nullptr) check_matrix_shape(b, q_rows, q_columns, true);
    check_room(b.constraints.record_count(), 1);
    record::Constraint row = make_row(sense, rhs);
    row.expression.linear = linear_from_dense(b, linear_coeffs, linear_coeffs_count);
    if (q_values != nullptr) {
      row.expression.quadratic = quad_from_csr(b, q_values, q_column_indexes, q_row_starts, q_rows);
    }
    return append_named_row(b, std::move(row));
  });
}

// A count of 0 adds a row with no terms, only the bounds from sense and rhs. A repeated variable
// index gives repeated terms.
std::int32_t ModelImpl::AddConstraintLinearSparse(const double* coeffs, const int* variable_indexes, std::size_t count,
                                                  int sense, double rhs) {
  return guarded(this, -1, [&] {
    if (count != 0 && coeffs == nullptr) throw_catalog_error(kCoefficientsMessage);
    if (count != 0 && variable_indexes == nullptr) throw_catalog_error(kBadMatrixMessage);
    ModelBuilder& b = *builder;
    check_room(b.constraints.record_count(), 1);
    return append_sparse_row(
        b, coeffs, count, [&](std::size_t e) { return variable_position(b, variable_indexes[e]); }, sense, rhs);
  });
}

// Adds row_count rows sharing one column list: values holds row_count by row_length coefficients
// row by row, and entry e of every row belongs to variable indexes[e]. Example: with row_length 3,
// row 1 reads values[3] to values[5]. A model that is not a ModelImpl is left untouched and gets
// no error.
void add_constraint_rows(IMatrixModel* model, const double* values, const int* indexes, std::size_t row_length,
                         const int* senses, const double* rhs, std::size_t row_count) {
  auto* impl = dynamic_cast<ModelImpl*>(model);
  if (impl == nullptr) return;
  guarded(impl, [&] {
    if (row_count == 0) return;
    if (senses == nullptr) throw_catalog_error(kSensesMessage);
    if (rhs == nullptr) throw_catalog_error(kRightHandSidesMessage);
    if (row_length != 0 && values == nullptr) throw_catalog_error(kCoefficientsMessage);
    if (row_length != 0 && indexes == nullptr) throw_catalog_error(kBadMatrixMessage);
    // Every sense is checked before the first row is added.
    for (std::size_t i = 0; i < row_count; ++i) check_sense(senses[i]);
    ModelBuilder& b = *impl->builder;
    check_room(b.constraints.record_count(), row_count);
    // The index array is shared by every row: one check covers all rows.
    std::vector<std::int32_t> positions(row_length);
    for (std::size_t e = 0; e < row_length; ++e) positions[e] = variable_position(b, indexes[e]);
    reserve_records(b.constraints, row_count);

    // Indexes from rows_before up are the rows this call adds.
    const std::int32_t rows_before = b.constraints.count();
    try {
      for (std::size_t i = 0; i < row_count; ++i) {
        append_sparse_row(
            b, values + i * row_length, row_length, [&](std::size_t e) { return positions[e]; }, senses[i], rhs[i]);
      }
    } catch (...) {
      // Only exhausted memory gets here; the call adds all rows or none.
      for (std::int32_t index = b.constraints.count() - 1; index >= rows_before; --index) {
        // Goes from the last index down so each removal leaves the indexes still to remove in
        // place; each index is turned into its record position first.
        b.remove_constraint(b.constraints.position_of(index));
      }
      throw;
    }
  });
}

}  // namespace velquora::cpp_impl
