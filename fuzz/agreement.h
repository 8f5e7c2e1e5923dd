#pragma once

// What two reads of one input must agree on, for the fuzz targets and for
// the test that runs the kept fuzz inputs. Values agree bit for bit where
// both come from the same text (a NaN agrees with itself); after a write and
// a second read they agree as numbers, with the losses the writer is known
// to allow.

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "files/column_kind.h"
#include "files/mps/mps_reader.h"
#include "files/mps/mps_writer.h"
#include "files/names/legal_names.h"
#include "files/solution_file.h"
#include "velquora/model_record.h"
#include "velquora/names_holder.h"

namespace velquora_fuzz {

namespace record = velquora::record;

inline bool same_bits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Equal as numbers, or both NaN: what survives writing a number as text.
inline bool same_number(double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); }

inline bool same_solution_values(const velquora::cpp_impl::SolutionValueMap& a,
                                 const velquora::cpp_impl::SolutionValueMap& b) {
  if (a.size() != b.size()) return false;
  for (const auto& [name, value] : a) {
    const auto other = b.find(name);
    if (other == b.end() || !same_bits(value, other->second)) return false;
  }
  return true;
}

inline bool same_solutions(const velquora::cpp_impl::UniversalSolution& a,
                           const velquora::cpp_impl::UniversalSolution& b) {
  return same_solution_values(a.value_map(), b.value_map()) && same_solution_values(a.dual_map(), b.dual_map()) &&
         same_solution_values(a.reduced_cost_map(), b.reduced_cost_map());
}

namespace detail {

template <class T, class Same>
bool all_same(const std::vector<T>& a, const std::vector<T>& b, Same same) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), same);
}

inline bool same_terms(const record::LinearTerms& a, const record::LinearTerms& b) {
  return a.name_id == b.name_id && same_bits(a.constant, b.constant) &&
         all_same(a.linear, b.linear,
                  [](const auto& x, const auto& y) {
                    return x.index == y.index && same_bits(x.coefficient, y.coefficient);
                  }) &&
         all_same(a.quadratic, b.quadratic, [](const auto& x, const auto& y) {
           return x.index1 == y.index1 && x.index2 == y.index2 && same_bits(x.coefficient, y.coefficient);
         });
}

inline bool same_node(const record::GenExprItem& a, const record::GenExprItem& b) {
  return a.type == b.type && a.parent == b.parent && std::memcmp(&a.value, &b.value, sizeof a.value) == 0;
}

}  // namespace detail

// Two reads of the same file: every field, bit for bit (name ids included:
// both reads enter the same texts into the one holder).
inline bool same_read(const record::Model* a, const record::Model* b) {
  using detail::all_same;
  if ((a == nullptr) != (b == nullptr)) return false;
  if (a == nullptr) return true;
  return a->name == b->name && a->source_path == b->source_path && a->sense == b->sense &&
         a->indicator_count == b->indicator_count && detail::same_terms(a->objective, b->objective) &&
         all_same(a->variables, b->variables,
                  [](const auto& x, const auto& y) {
                    return x.type == y.type && x.name_id == y.name_id && same_bits(x.lower, y.lower) &&
                           same_bits(x.upper, y.upper);
                  }) &&
         all_same(a->constraints, b->constraints,
                  [](const auto& x, const auto& y) {
                    return detail::same_terms(x.expression, y.expression) && same_bits(x.lower, y.lower) &&
                           same_bits(x.upper, y.upper) && x.indicator_variable == y.indicator_variable &&
                           x.indicator_value == y.indicator_value;
                  }) &&
         all_same(a->general_constraints, b->general_constraints, [](const auto& x, const auto& y) {
           return x.name == y.name && x.variable == y.variable && all_same(x.nodes, y.nodes, detail::same_node);
         });
}

// The names a writer gave a record's elements.
struct WrittenNames {
  std::string objective;
  std::vector<std::string> columns;
  std::vector<std::string> rows;
  std::vector<std::string> general_constraints;
};

// The names the writers give the record's elements. The look-ups hold the
// names holder only while this runs.
inline WrittenNames written_names(const record::Model& model) {
  const velquora::cpp_impl::LegalNames legal(model);
  WrittenNames names;
  names.objective = std::string(legal.objective());
  for (std::size_t c = 0; c < model.variables.size(); ++c) names.columns.emplace_back(legal.column(c));
  for (std::size_t r = 0; r < model.constraints.size(); ++r) names.rows.emplace_back(legal.row(r));
  for (std::size_t g = 0; g < model.general_constraints.size(); ++g)
    names.general_constraints.emplace_back(legal.general_constraint(g));
  return names;
}

// Whether a row or column has bounds no point satisfies, which a writer may
// refuse to write.
inline bool has_unsatisfiable_bounds(const record::Model& model) {
  const auto unsatisfiable = [](double lower, double upper) {
    return lower > upper || upper == -HUGE_VAL || lower == HUGE_VAL;
  };
  return std::any_of(model.constraints.begin(), model.constraints.end(),
                     [&](const record::Constraint& c) { return unsatisfiable(c.lower, c.upper); }) ||
         std::any_of(model.variables.begin(), model.variables.end(),
                     [&](const record::Variable& v) { return unsatisfiable(v.lower, v.upper); });
}

// Whether a number of the record is NaN, which a writer may refuse to write
// (no format carries it).
inline bool holds_nan(const record::Model& model) {
  const auto in_terms = [](const record::LinearTerms& terms) {
    return std::isnan(terms.constant) ||
           std::any_of(terms.linear.begin(), terms.linear.end(),
                       [](const record::LinearTerm& t) { return std::isnan(t.coefficient); }) ||
           std::any_of(terms.quadratic.begin(), terms.quadratic.end(),
                       [](const record::QuadTerm& t) { return std::isnan(t.coefficient); });
  };
  return in_terms(model.objective) ||
         std::any_of(model.constraints.begin(), model.constraints.end(),
                     [&](const record::Constraint& c) {
                       return std::isnan(c.lower) || std::isnan(c.upper) || in_terms(c.expression);
                     }) ||
         std::any_of(model.variables.begin(), model.variables.end(),
                     [](const record::Variable& v) { return std::isnan(v.lower) || std::isnan(v.upper); }) ||
         std::any_of(model.general_constraints.begin(), model.general_constraints.end(),
                     [](const record::GeneralConstraintItem& g) {
                       return std::any_of(g.nodes.begin(), g.nodes.end(), [](const record::GenExprItem& node) {
                         return node.type == 0 && std::isnan(node.value.constant);
                       });
                     });
}

namespace detail {

inline std::string holder_text(std::int32_t id) {
  const char* text = velquora::get_names_holder()->get_name(id);
  return text != nullptr ? text : "";
}

// The terms of one unordered pair of a quadratic part.
struct PairSum {
  double sum = 0.0;
  double magnitude = 0.0;  // the sum of the terms' absolute values
  int terms = 0;
};

// A quadratic part by unordered pair, terms of coefficient 0 left out: the
// writer lists each pair in both orders and drops zeros.
inline std::map<std::pair<std::int32_t, std::int32_t>, PairSum> quadratic_by_pair(
    const std::vector<record::QuadTerm>& terms) {
  std::map<std::pair<std::int32_t, std::int32_t>, PairSum> pairs;
  for (const record::QuadTerm& term : terms) {
    if (term.coefficient == 0.0) continue;
    PairSum& pair = pairs[std::minmax(term.index1, term.index2)];
    pair.sum += term.coefficient;
    pair.magnitude += std::fabs(term.coefficient);
    ++pair.terms;
  }
  return pairs;
}

// The quadratic sections list 2c for a square term of the objective and c/2
// twice for a cross term of a row, and the reader halves the objective's
// entries: each term may lose the last bit of a subnormal, and the factor
// may overflow at the top of the range. A pair made of several terms is
// summed again in the file's order, which may round otherwise.
inline bool same_quadratic_coefficient(const PairSum& written, double read) {
  if (same_number(written.sum, read)) return true;
  if (!std::isfinite(read)) return written.magnitude > DBL_MAX / 2;
  const double reordering = (written.terms - 1) * DBL_EPSILON * written.magnitude;
  return std::fabs(written.sum - read) <= written.terms * DBL_TRUE_MIN + reordering;
}

// A pair written but not read back was a subnormal halved to nothing: it
// counts as read as 0. Nothing may be read that was not written.
inline bool same_quadratic(const std::vector<record::QuadTerm>& a, const std::vector<record::QuadTerm>& b) {
  const auto x = quadratic_by_pair(a);
  const auto y = quadratic_by_pair(b);
  const auto read_back = [&y](const auto& pair) {
    const auto it = y.find(pair);
    return it == y.end() ? 0.0 : it->second.sum;
  };
  return std::all_of(y.begin(), y.end(), [&x](const auto& p) { return x.count(p.first) == 1; }) &&
         std::all_of(x.begin(), x.end(),
                     [&](const auto& p) { return same_quadratic_coefficient(p.second, read_back(p.first)); });
}

// A linear part by column, in the writer's terms: a column's entries in one
// row summed in the order read (a second COLUMNS section may add to a
// column again), zero sums left out.
inline std::map<std::int32_t, double> linear_by_index(const std::vector<record::LinearTerm>& terms) {
  std::map<std::int32_t, double> sums;
  for (const record::LinearTerm& term : terms) sums[term.index] += term.coefficient;
  for (auto it = sums.begin(); it != sums.end();) it = it->second == 0.0 ? sums.erase(it) : std::next(it);
  return sums;
}

inline bool same_linear(const std::vector<record::LinearTerm>& a, const std::vector<record::LinearTerm>& b) {
  const auto x = linear_by_index(a);
  const auto y = linear_by_index(b);
  return x.size() == y.size() && std::equal(x.begin(), x.end(), y.begin(), [](const auto& p, const auto& q) {
           return p.first == q.first && same_number(p.second, q.second);
         });
}

// A row's bounds after an MPS write: a range comes back through one
// subtraction or addition, which may round when no form is exact; the form
// with the smaller error is then the one written. A NaN bound makes no
// promise.
inline bool row_bounds_kept(double lower, double upper, double read_lower, double read_upper) {
  if (std::isnan(lower) || std::isnan(upper)) return true;
  if (read_lower == lower && read_upper == upper) return true;
  if (!std::isfinite(lower) || !std::isfinite(upper) || !(lower < upper)) return false;
  const double range = upper - lower;
  const double l_error = std::fabs((upper - range) - lower);
  const double g_error = std::fabs((lower + range) - upper);
  if (l_error == 0.0 || g_error == 0.0) return false;
  const bool as_l = read_upper == upper && read_lower == upper - range;
  const bool as_g = read_lower == lower && read_upper == lower + range;
  return (as_l && l_error <= g_error) || (as_g && g_error <= l_error);
}

inline bool column_kept(const record::Variable& a, const record::Variable& b) {
  // Binary and integer columns are written alike.
  using velquora::cpp_impl::column_kind;
  return column_kind(a.type) == column_kind(b.type) && same_number(a.lower, b.lower) && same_number(a.upper, b.upper);
}

}  // namespace detail

// A record read back from the MPS file written from `first`: the same
// model under the names the writer gave.
inline bool same_after_mps_write(const record::Model& first, const WrittenNames& names, const record::Model& second) {
  using namespace detail;
  if (first.sense != second.sense || first.indicator_count != second.indicator_count ||
      !same_number(first.objective.constant, second.objective.constant) ||
      holder_text(second.objective.name_id) != names.objective ||
      !same_linear(first.objective.linear, second.objective.linear) ||
      !same_quadratic(first.objective.quadratic, second.objective.quadratic) ||
      first.variables.size() != second.variables.size() || first.constraints.size() != second.constraints.size() ||
      first.general_constraints.size() != second.general_constraints.size())
    return false;
  for (std::size_t c = 0; c < first.variables.size(); ++c) {
    if (!column_kept(first.variables[c], second.variables[c]) ||
        holder_text(second.variables[c].name_id) != names.columns[c])
      return false;
  }
  for (std::size_t r = 0; r < first.constraints.size(); ++r) {
    const record::Constraint& a = first.constraints[r];
    const record::Constraint& b = second.constraints[r];
    if (!row_bounds_kept(a.lower - a.expression.constant, a.upper - a.expression.constant, b.lower, b.upper) ||
        b.expression.constant != 0.0 || holder_text(b.expression.name_id) != names.rows[r] ||
        !same_linear(a.expression.linear, b.expression.linear) ||
        !same_quadratic(a.expression.quadratic, b.expression.quadratic) ||
        a.indicator_variable != b.indicator_variable ||
        (a.indicator_variable >= 0 && a.indicator_value != b.indicator_value))
      return false;
  }
  for (std::size_t g = 0; g < first.general_constraints.size(); ++g) {
    const record::GeneralConstraintItem& a = first.general_constraints[g];
    const record::GeneralConstraintItem& b = second.general_constraints[g];
    if (b.name != names.general_constraints[g] || a.variable != b.variable ||
        !all_same(a.nodes, b.nodes, [](const auto& x, const auto& y) {
          return x.type == y.type && x.parent == y.parent &&
                 (x.type == 0 ? same_number(x.value.constant, y.value.constant)
                              : x.type != 1 || x.value.variable == y.value.variable);
        }))
      return false;
  }
  return true;
}

// Writes a record the MPS reader gave to `path` and reads it back: true when
// the second read gives the same model, or when the writer refused a model
// holding a NaN or bounds no point satisfies.
inline bool mps_round_trip_agrees(const record::Model& first, const std::string& path) {
  const velquora::cpp_impl::VelquoraLogOptions quiet;
  const WrittenNames names = written_names(first);
  if (!velquora::cpp_impl::write_mps_file(first, path.c_str(), quiet))
    return holds_nan(first) || has_unsatisfiable_bounds(first);
  const auto second = velquora::cpp_impl::read_mps_file(path.c_str(), quiet);
  return second && same_after_mps_write(first, names, *second);
}

}  // namespace velquora_fuzz
