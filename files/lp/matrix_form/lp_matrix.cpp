/*
 * Turns a model record into the compressed matrix form and reads LP files into that form.
 * fill_from_model first checks the record's indexes. When any row has two finite bounds or is an
 * equality indicator, it works on a copy made by split_constraints, so later steps see only
 * one-sided rows, plain equalities and rows without terms. It then fills the columns and costs,
 * builds the Hessian from the objective's quadratic terms, and fills the row bounds and the
 * column-wise matrix; on the way, row_form and row_entries turn each indicator into a big-M
 * coefficient. Rows with empty names are named last, and every generated name goes through the
 * shared names holder.
 */
#include "files/lp/matrix_form/lp_matrix.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <memory>
#include <unordered_map>

#include "core/default_names.h"
#include "files/column_kind.h"
#include "files/lp/lp_reader.h"
#include "files/record_check.h"
#include "velquora/base.h"
#include "velquora/names_holder.h"

namespace velquora::cpp_impl {

namespace {

// Bounds closer than this count as equal; such a row stays a single equality unless it is an
// indicator.
constexpr double kEqualBoundsTolerance = 1e-12;
// How far an inactive indicator row is relaxed.
constexpr double kIndicatorBigM = 1e12;
constexpr const char* kGeneratedRowPrefix = "VELQUORA_R";

// True for every finite value and false for plus or minus infinity; NaN also fails, since any
// comparison with NaN is false.
bool is_finite_bound(double value) { return std::fabs(value) <= DBL_MAX; }
bool has_terms(const record::LinearTerms& terms) { return !terms.linear.empty() || !terms.quadratic.empty(); }
bool is_indicator(const record::Constraint& row) { return row.indicator_variable >= 0; }

// Equality indicators and two-sided rows need two rows of the matrix form.
bool needs_split(const record::Constraint& row) {
  // A row with no linear or quadratic terms is never split, whatever its bounds.
  if (!has_terms(row.expression)) return false;
  const double gap = std::fabs(row.lower - row.upper);
  // Examples: bounds 3 and 3 split only for an indicator, bounds 1 and 5 always split, and bounds
  // -infinity and 5 never do.
  if (gap <= kEqualBoundsTolerance) return is_indicator(row);
  return is_finite_bound(row.lower) && is_finite_bound(row.upper);
}

std::string name_text(std::int32_t name_id) {
  const char* text = get_names_holder()->get_name(name_id);
  return text != nullptr ? std::string(text) : std::string();
}

// Row i's bounds with the terms constant moved over, and the coefficient the
// indicator variable gets so that the row holds as read while the indicator
// is active and is relaxed by kIndicatorBigM otherwise (0 for a plain row).
double row_form(const record::Constraint& row, double& lower, double& upper) {
  lower = row.lower;
  upper = row.upper;
  const double constant = row.expression.constant;
  // Infinite bounds stay infinite. Example: 2x + 4 <= 10 has constant 4, so the upper bound
  // becomes 6.
  if (constant != 0.0) {
    if (is_finite_bound(lower)) lower -= constant;
    if (is_finite_bound(upper)) upper -= constant;
  }
  if (!is_indicator(row)) return 0.0;
  const bool upper_finite = is_finite_bound(upper);
  // Active when the indicator is nonzero. For x + y <= 5 the upper bound becomes 5 + 1e12 and z
  // gets +1e12, so z = 1 gives x + y <= 5 and z = 0 leaves 1e12 of slack. With only a lower bound
  // L, z gets -1e12 and L drops by 1e12.
  if (row.indicator_value != 0) {
    if (!upper_finite) {
      lower -= kIndicatorBigM;
      return -kIndicatorBigM;
    }
    if (!is_finite_bound(lower)) {
      upper += kIndicatorBigM;
      return kIndicatorBigM;
    }
    return 0.0;
  }
  // Active when the indicator is 0, so the bounds stay as read and z = 1 does the relaxing: for x
  // + y <= 5, z gets -1e12, and with only a lower bound, +1e12. The coefficient is 0 when both
  // bounds are finite.
  if (!upper_finite) return kIndicatorBigM;
  return is_finite_bound(lower) ? 0.0 : -kIndicatorBigM;
}

// Calls emit(column, value) for each matrix entry of a row, in term order,
// zero values left out; the indicator's coefficient goes onto its last term
// in the row, or after the terms when it has none.
template <class Emit>
void row_entries(const record::Constraint& row, double big_m, Emit&& emit) {
  const std::vector<record::LinearTerm>& terms = row.expression.linear;
  // terms.size() stands for "no term of the row is on the indicator column".
  std::size_t indicator_term = terms.size();
  if (big_m != 0.0) {
    // Scanning backwards finds the last such term. Example: terms 2z, x, -z with big_m 1e12 put
    // 1e12 - 1 on the third term.
    for (std::size_t t = terms.size(); t-- > 0;) {
      if (terms[t].index == row.indicator_variable) {
        indicator_term = t;
        break;
      }
    }
  }
  for (std::size_t t = 0; t < terms.size(); ++t) {
    const double value = terms[t].coefficient + (t == indicator_term ? big_m : 0.0);
    // A repeated column is emitted once per term, and a value that cancels to zero emits nothing.
    if (value != 0.0) emit(terms[t].index, value);
  }
  if (big_m != 0.0 && indicator_term == terms.size()) emit(row.indicator_variable, big_m);
}

// Orders the pair so that (i, j) and (j, i) share one key, with the smaller index in the high
// half.
std::uint64_t pair_key(std::int32_t i, std::int32_t j) {
  if (i > j) std::swap(i, j);
  return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(i)) << 32) | static_cast<std::uint32_t>(j);
}

// The sign and 2-by-2 test of one set of quadratic terms.
bool quadratic_terms_pass(const std::vector<record::QuadTerm>& terms, bool diagonal_nonpositive) {
  std::unordered_map<std::int32_t, double> diagonal;
  std::unordered_map<std::uint64_t, double> pairs;
  for (const record::QuadTerm& term : terms) {
    if (term.index1 == term.index2) {
      diagonal[term.index1] += term.coefficient;
    } else {
      // A cross coefficient c is shared by both triangles of the symmetric matrix, so the
      // off-diagonal entry is c / 2; repeats of a pair, in either order, add up.
      pairs[pair_key(term.index1, term.index2)] += term.coefficient / 2.0;
    }
  }
  for (const auto& [column, value] : diagonal) {
    // A minimised objective or upper-bounded row fails on any negative summed square coefficient;
    // the concave case fails on any positive one.
    if (diagonal_nonpositive ? value > 0.0 : value < 0.0) return false;
  }
  const auto diagonal_of = [&](std::int32_t column) {
    const auto found = diagonal.find(column);
    return found != diagonal.end() ? found->second : 0.0;
  };
  for (const auto& [key, value] : pairs) {
    const auto i = static_cast<std::int32_t>(key >> 32);
    const auto j = static_cast<std::int32_t>(key & 0xffffffffu);
    // Each 2-by-2 principal minor must be nonnegative in both cases, since two nonpositive
    // diagonals give a nonnegative product. Example: x^2 + 3xy + y^2 gives 1*1 - 1.5*1.5 < 0 and
    // fails. A column with no square term counts as 0, so any nonzero cross term on it fails.
    if (diagonal_of(i) * diagonal_of(j) - value * value < 0.0) return false;
  }
  return true;
}

}  // namespace

record::Model& split_constraints(const record::Model& source, record::Model& target) {
  // Copies everything and then rebuilds only the constraint list; rows keep their order, and each
  // split row is replaced in place by its two parts.
  target = source;
  target.constraints.clear();
  VelquoraNamesHolder& names = *get_names_holder();
  for (std::size_t i = 0; i < source.constraints.size(); ++i) {
    const record::Constraint& row = source.constraints[i];
    if (!needs_split(row)) {
      target.constraints.push_back(row);
      continue;
    }
    // An unnamed row takes its base from its position i in source, so the number matches the row's
    // place in the unsplit model even after earlier splits.
    std::string base = name_text(row.expression.name_id);
    if (base.empty()) {
      base = is_indicator(row) && std::fabs(row.lower - row.upper) <= kEqualBoundsTolerance
                 ? "INDICATOR_CONSTR_" + std::to_string(i + 1)
                 : numbered_default_name("C", i);
    }
    // The upper part drops the lower bound. For example, an equality indicator with bounds 4 and 4
    // becomes <= 4 and >= 4, and both parts keep the indicator.
    record::Constraint& upper_part = target.constraints.emplace_back(row);
    upper_part.lower = -HUGE_VAL;
    upper_part.expression.name_id = names.get_or_add_name(base + "_PART1");
    // upper_part is finished before this emplace_back, which may reallocate and leave that
    // reference dangling.
    record::Constraint& lower_part = target.constraints.emplace_back(row);
    lower_part.upper = HUGE_VAL;
    lower_part.expression.name_id = names.get_or_add_name(base + "_PART2");
  }
  return target;
}

bool passes_quadratic_sign_test(const record::Model& record) {
  // The objective must be concave only when the sense is maximize; every other sense is tested as
  // convex.
  if (!record.objective.quadratic.empty() &&
      !quadratic_terms_pass(record.objective.quadratic, record.sense == objective_sense::maximize)) {
    return false;
  }
  for (const record::Constraint& row : record.constraints) {
    if (row.expression.quadratic.empty()) continue;
    const bool lower_finite = is_finite_bound(row.lower);
    const bool upper_finite = is_finite_bound(row.upper);
    // Any quadratic row with two finite bounds fails, equalities included; in fill_from_model
    // two-sided rows are split first, so only unsplit equalities reach this.
    if (lower_finite && upper_finite) return false;
    // A quadratic row with no finite bound restricts nothing and is skipped.
    if (!lower_finite && !upper_finite) continue;
    if (!quadratic_terms_pass(row.expression.quadratic, lower_finite)) return false;
  }
  return true;
}

namespace {

// The quadratic objective as the Hessian Q of x'Qx/2: twice the coefficient
// of a square term, the coefficient of a cross term in both triangles.
void fill_hessian(LpMatrixForm& form, const std::vector<record::QuadTerm>& quadratic) {
  const auto columns = static_cast<std::size_t>(form.num_columns);
  std::vector<std::int32_t> starts(columns + 1, 0);
  for (const record::QuadTerm& term : quadratic) {
    // The first pass counts entries per column one slot to the right, so the prefix sum below
    // turns counts into starts; a cross term counts in both of its columns.
    ++starts[static_cast<std::size_t>(term.index1) + 1];
    if (term.index1 != term.index2) ++starts[static_cast<std::size_t>(term.index2) + 1];
  }
  for (std::size_t c = 0; c < columns; ++c) starts[c + 1] += starts[c];
  std::vector<std::int32_t> indexes(static_cast<std::size_t>(starts[columns]));
  std::vector<double> values(indexes.size());
  // next[c] is the next free slot of column c, starting at that column's start.
  std::vector<std::int32_t> next(starts.begin(), starts.end() - 1);
  const auto place = [&](std::int32_t column, std::int32_t index, double value) {
    const auto at = static_cast<std::size_t>(next[static_cast<std::size_t>(column)]++);
    indexes[at] = index;
    values[at] = value;
  };
  for (const record::QuadTerm& term : quadratic) {
    // Example: 3x^2 + 4xy stores 6 at (x,x) and 4 at (x,y) and (y,x). Repeated terms become
    // separate entries rather than one sum.
    if (term.index1 == term.index2) {
      place(term.index1, term.index1, 2.0 * term.coefficient);
    } else {
      place(term.index1, term.index2, term.coefficient);
      place(term.index2, term.index1, term.coefficient);
    }
  }
  // When every value is zero, or there are no terms, hessian_dim stays 0 and the Hessian lists
  // stay empty.
  if (std::none_of(values.begin(), values.end(), [](double v) { return v != 0.0; })) return;
  form.hessian_dim = form.num_columns;
  form.hessian_format = 2;
  form.hessian_starts.reserve(columns + 1);
  // Compacts the lists by dropping zero entries, so the starts are rebuilt from the count of
  // entries kept.
  for (std::size_t c = 0; c < columns; ++c) {
    form.hessian_starts.push_back(static_cast<std::int32_t>(form.hessian_indexes.size()));
    for (auto e = static_cast<std::size_t>(starts[c]); e < static_cast<std::size_t>(starts[c + 1]); ++e) {
      if (values[e] == 0.0) continue;
      form.hessian_indexes.push_back(indexes[e]);
      form.hessian_values.push_back(values[e]);
    }
  }
  form.hessian_starts.push_back(static_cast<std::int32_t>(form.hessian_indexes.size()));
}

// Rows and the matrix by columns: count the entries per column, then place
// them row by row, so each column lists its rows in order.
void fill_rows_and_matrix(LpMatrixForm& form, const std::vector<record::Constraint>& constraints) {
  const auto columns = static_cast<std::size_t>(form.num_columns);
  const std::size_t rows = constraints.size();
  form.row_lower.resize(rows);
  form.row_upper.resize(rows);
  form.row_name_ids.resize(rows);
  // row_form both writes a row's bounds and returns its indicator coefficient. The coefficient is
  // kept per row so that the second pass emits exactly the entries the first pass counted.
  std::vector<double> big_m(rows);
  form.matrix_starts.assign(columns + 1, 0);
  for (std::size_t r = 0; r < rows; ++r) {
    big_m[r] = row_form(constraints[r], form.row_lower[r], form.row_upper[r]);
    form.row_name_ids[r] = constraints[r].expression.name_id;
    // The first pass only counts entries, into the slot after each column.
    row_entries(constraints[r], big_m[r],
                [&](std::int32_t column, double) { ++form.matrix_starts[static_cast<std::size_t>(column) + 1]; });
  }
  for (std::size_t c = 0; c < columns; ++c) form.matrix_starts[c + 1] += form.matrix_starts[c];
  form.matrix_indexes.resize(static_cast<std::size_t>(form.matrix_starts[columns]));
  form.matrix_values.resize(form.matrix_indexes.size());
  std::vector<std::int32_t> next(form.matrix_starts.begin(), form.matrix_starts.end() - 1);
  // Rows are visited in increasing order, so each column's row indexes come out ascending.
  for (std::size_t r = 0; r < rows; ++r) {
    row_entries(constraints[r], big_m[r], [&](std::int32_t column, double value) {
      const auto at = static_cast<std::size_t>(next[static_cast<std::size_t>(column)]++);
      form.matrix_indexes[at] = static_cast<std::int32_t>(r);
      form.matrix_values[at] = value;
    });
  }
}

// Rows named by the empty text get a generated name, unless a row already
// uses the generated prefix; then no row keeps a name.
void name_unnamed_rows(LpMatrixForm& form, const VelquoraLogOptions* log) {
  VelquoraNamesHolder& names = *get_names_holder();
  const std::size_t prefix_length = std::strlen(kGeneratedRowPrefix);
  bool prefix_taken = false;
  bool name_generated = false;
  for (std::size_t r = 0; r < form.row_name_ids.size(); ++r) {
    const char* text = names.get_name(form.row_name_ids[r]);
    // An id without text is left as it is; only empty text counts as unnamed.
    if (text == nullptr) continue;
    // Names generated in this loop are never re-read, so only names already in the record can set
    // prefix_taken.
    if (std::strncmp(text, kGeneratedRowPrefix, prefix_length) == 0) {
      if (log != nullptr) log_message(*log, LogMessageType::info, "Имя %s начинается с \"VELQUORA_R\"\n", text);
      prefix_taken = true;
    } else if (text[0] == '\0') {
      // Example: an empty-named row at position 3 becomes VELQUORA_R3, with positions counted from
      // 0.
      form.row_name_ids[r] = names.get_or_add_name(kGeneratedRowPrefix + std::to_string(r));
      name_generated = true;
    }
  }
  // All row names are dropped only when both a clash and a generation happened; the generated
  // names stay in the names holder.
  if (!prefix_taken || !name_generated) return;
  form.row_name_ids.clear();
  if (log != nullptr) {
    log_message(*log, LogMessageType::warning,
                "Невозможно создать имя строки начинающееся \"VELQUORA_R\" из-за других строкс таким же "
                "префиксом: имена строк очищены\n");
  }
}

}  // namespace

bool LpMatrixForm::fill_from_model(const record::Model& record, const VelquoraLogOptions* log) {
  // Validation runs before the reset, so a refused record leaves this object as it was.
  if (!record_indexes_valid(record)) return false;
  *this = LpMatrixForm();

  std::unique_ptr<record::Model> split;
  // The split copy is made only when some row needs it; otherwise the record is read in place.
  if (std::any_of(record.constraints.begin(), record.constraints.end(), needs_split)) {
    split = std::make_unique<record::Model>();
    split_constraints(record, *split);
  }
  const record::Model& working = split ? *split : record;

  // This and every field below come from the split model when one was made.
  is_nonlinear = !working.objective.quadratic.empty() || !working.general_constraints.empty() ||
                 std::any_of(working.constraints.begin(), working.constraints.end(),
                             [](const record::Constraint& row) { return !row.expression.quadratic.empty(); });
  // Two-sided quadratic rows are split first, so each half is judged on its own side instead of
  // failing outright.
  quadratic_convex = passes_quadratic_sign_test(working);

  model_name = record.name;
  num_rows = static_cast<std::int32_t>(working.constraints.size());
  num_columns = static_cast<std::int32_t>(working.variables.size());
  const auto columns = static_cast<std::size_t>(num_columns);
  column_lower.reserve(columns);
  column_upper.reserve(columns);
  column_name_ids.reserve(columns);
  integrality.reserve(columns);
  for (const record::Variable& variable : working.variables) {
    column_lower.push_back(variable.lower);
    column_upper.push_back(variable.upper);
    column_name_ids.push_back(variable.name_id);
    integrality.push_back(static_cast<std::uint8_t>(column_kind(variable.type)));
  }

  objective_name = name_text(working.objective.name_id);
  offset = working.objective.constant;
  column_costs.assign(columns, 0.0);
  // A column named twice in the objective costs the sum, as in the model.
  for (const record::LinearTerm& term : working.objective.linear) {
    column_costs[static_cast<std::size_t>(term.index)] += term.coefficient;
  }
  // Order matters: the Hessian needs num_columns, and naming reads the row name ids that
  // fill_rows_and_matrix sets.
  fill_hessian(*this, working.objective.quadratic);
  fill_rows_and_matrix(*this, working.constraints);
  name_unnamed_rows(*this, log);

  matrix_format = 1;
  matrix_columns = num_columns;
  matrix_rows = num_rows;
  // Any sense other than minimize is stored as -1.
  sense = record.sense == objective_sense::minimize ? 1 : -1;
  return true;
}

int read_lp_matrix_file(const VelquoraLogOptions& log, const std::string& path, LpMatrixForm& model) {
  std::shared_ptr<record::Model> record;
  // On any result but success, model is left untouched.
  const int result = read_lp_model_record(log, path, record);
  if (result != lp_read_success) return result;
  // The reader's records are consistent; a refusal here would be a reader fault.
  return model.fill_from_model(*record, &log) ? lp_read_success : lp_read_bad_model;
}

}  // namespace velquora::cpp_impl
