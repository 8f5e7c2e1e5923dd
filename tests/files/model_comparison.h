#pragma once

// Compares a model record read from another program's file with the record
// read from the original, element by element and by name. Other programs
// write the same model in their own ways; `PeerDialect` names what a file of
// theirs may do, and the comparison undoes exactly that before it compares.

#include <cctype>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/name_text.h"
#include "velquora/model_record.h"
#include "velquora/names_holder.h"

namespace model_comparison {

struct PeerDialect {
  // The writer's numbers carry this absolute error (fixed decimals); 0 when
  // they are exact to about 15 digits.
  double absolute_error = 0.0;
  // The writer keeps only so many digits.
  double relative_error = 1e-12;
  // The writer leaves the objective constant out (or only in a comment).
  bool drops_constant = false;
  // Names the writer could not keep become <prefix><position>, counted from
  // `first_position`.
  std::string row_prefix;
  std::vector<std::string> column_prefixes;
  int first_position = 1;
  // A column free below with a finite upper bound is written as the bound
  // followed by a "free" line, which takes the upper bound away again.
  bool free_line_after_upper_bound = false;
  // Characters the writer cannot put in a name become this one.
  char replacement_character = '\0';
  // A ranged row becomes a row "<name><split_row_suffix>" for its lower side.
  std::string split_row_suffix;
  // A ranged row becomes an equation with a bounded slack column whose name
  // starts with this text.
  std::string slack_column_prefix;
};

struct Row {
  double lower = 0.0;
  double upper = 0.0;
  std::map<std::string, double> terms;
};

struct Column {
  int type = 0;
  double lower = 0.0;
  double upper = 0.0;
  double objective = 0.0;
};

// A model by names: the form in which two records are compared.
struct NamedModel {
  int sense = 0;
  double constant = 0.0;
  std::vector<std::string> row_order;
  std::vector<std::string> column_order;
  std::map<std::string, Row> rows;
  std::map<std::string, Column> columns;
};

using velquora::test::name_of;

// Bounds of 1e30 and beyond are how several writers spell infinity.
inline double finite_or_infinite(double value) {
  if (value >= 1e30) return HUGE_VAL;
  if (value <= -1e30) return -HUGE_VAL;
  return value;
}

inline NamedModel named_model(const velquora::record::Model& model) {
  NamedModel named;
  named.sense = model.sense;
  named.constant = model.objective.constant;
  for (const auto& variable : model.variables) {
    Column column;
    column.type = variable.type;
    column.lower = finite_or_infinite(variable.lower);
    column.upper = finite_or_infinite(variable.upper);
    // A binary column is an integer column between 0 and 1 to every writer.
    if (column.type == 1) column = Column{2, 0.0, 1.0, 0.0};
    const std::string name = name_of(variable.name_id);
    named.column_order.push_back(name);
    named.columns[name] = column;
  }
  for (const auto& term : model.objective.linear) {
    named.columns[named.column_order[static_cast<std::size_t>(term.index)]].objective += term.coefficient;
  }
  for (const auto& constraint : model.constraints) {
    Row row;
    row.lower = finite_or_infinite(constraint.lower);
    row.upper = finite_or_infinite(constraint.upper);
    for (const auto& term : constraint.expression.linear) {
      row.terms[named.column_order[static_cast<std::size_t>(term.index)]] += term.coefficient;
    }
    const std::string name = name_of(constraint.expression.name_id);
    named.row_order.push_back(name);
    named.rows[name] = row;
  }
  return named;
}

namespace detail {

// The original's name for a "<prefix><n>" name of the peer's, or the name.
inline std::string original_name(const std::string& name, const std::string& prefix,
                                 const std::vector<std::string>& order, int first_position) {
  if (prefix.empty() || name.compare(0, prefix.size(), prefix) != 0) return name;
  char* end = nullptr;
  const long position = std::strtol(name.c_str() + prefix.size(), &end, 10) - first_position;
  if (*end != '\0' || position < 0 || position >= static_cast<long>(order.size())) return name;
  return order[static_cast<std::size_t>(position)];
}

// The name with the writer's replacement character turned back into '-' or
// '*' when the original has exactly one such name.
template <typename Elements>
std::string with_replaced_characters(const std::string& name, const Elements& original, const PeerDialect& dialect) {
  if (dialect.replacement_character == '\0' || original.count(name) != 0) return name;
  for (const char replaced : {'-', '*', '/', '&', '\''}) {
    std::string candidate = name;
    for (char& c : candidate) {
      if (c == dialect.replacement_character) c = replaced;
    }
    if (original.count(candidate) != 0) return candidate;
  }
  return name;
}

inline bool is_free(const Row& row) { return std::isinf(row.lower) && std::isinf(row.upper); }

}  // namespace detail

// Undoes the dialect's renaming and splitting in `peer`, using the original
// for the names the peer could not keep.
inline void undo_dialect(NamedModel& peer, const NamedModel& original, const PeerDialect& dialect) {
  NamedModel result;
  result.sense = peer.sense;
  result.constant = dialect.drops_constant ? original.constant : peer.constant;
  std::map<std::string, std::string> column_names;
  for (const auto& [name, column] : peer.columns) {
    std::string renamed = detail::with_replaced_characters(name, original.columns, dialect);
    for (const auto& prefix : dialect.column_prefixes) {
      if (original.columns.count(renamed) != 0) break;
      renamed = detail::original_name(name, prefix, original.column_order, dialect.first_position);
    }
    column_names[name] = renamed;
    result.columns[renamed] = column;
  }
  for (const auto& [name, row] : peer.rows) {
    std::string renamed = detail::with_replaced_characters(name, original.rows, dialect);
    if (original.rows.count(renamed) == 0) {
      renamed = detail::original_name(name, dialect.row_prefix, original.row_order, dialect.first_position);
    }
    Row& target = result.rows[renamed];
    target.lower = row.lower;
    target.upper = row.upper;
    for (const auto& [column, value] : row.terms) target.terms[column_names[column]] = value;
  }
  // Lower sides of split ranged rows go back into their rows.
  if (!dialect.split_row_suffix.empty()) {
    const std::size_t suffix = dialect.split_row_suffix.size();
    for (auto it = result.rows.begin(); it != result.rows.end();) {
      const std::string& name = it->first;
      if (name.size() > suffix && name.compare(name.size() - suffix, suffix, dialect.split_row_suffix) == 0 &&
          original.rows.count(name) == 0) {
        auto base = result.rows.find(detail::original_name(name.substr(0, name.size() - suffix), dialect.row_prefix,
                                                           original.row_order, dialect.first_position));
        if (base != result.rows.end()) {
          base->second.lower = it->second.lower;
          it = result.rows.erase(it);
          continue;
        }
      }
      ++it;
    }
  }
  // A slack s with coefficient a in one equation "expr + a s = r", l <= s <= u,
  // means r - a u <= expr <= r - a l.
  if (!dialect.slack_column_prefix.empty()) {
    for (auto it = result.columns.begin(); it != result.columns.end();) {
      if (it->first.compare(0, dialect.slack_column_prefix.size(), dialect.slack_column_prefix) != 0 ||
          original.columns.count(it->first) != 0) {
        ++it;
        continue;
      }
      for (auto& [row_name, row] : result.rows) {
        auto term = row.terms.find(it->first);
        if (term == row.terms.end()) continue;
        const double a = term->second;
        const double r = row.lower;
        const double one = r - a * it->second.upper;
        const double other = r - a * it->second.lower;
        row.lower = std::fmin(one, other);
        row.upper = std::fmax(one, other);
        row.terms.erase(term);
      }
      it = result.columns.erase(it);
    }
  }
  peer = std::move(result);
}

// Differences between the two models, one line each (at most `limit`); empty
// when they mean the same model within the dialect's number error.
inline std::vector<std::string> differences(const NamedModel& original, const NamedModel& peer,
                                            const PeerDialect& dialect, std::size_t limit = 12) {
  std::vector<std::string> found;
  auto note = [&](const std::string& text) {
    if (found.size() < limit) found.push_back(text);
  };
  auto same = [&](double a, double b) {
    if (std::isinf(a) || std::isinf(b)) return a == b;
    return std::fabs(a - b) <= dialect.absolute_error * 1.001 + dialect.relative_error * std::fmax(1.0, std::fabs(a));
  };
  auto show = [](double value) {
    std::ostringstream text;
    text.precision(17);
    text << value;
    return text.str();
  };
  // A coefficient the writer's decimals round to nothing may be left out.
  auto negligible = [&](double value) { return std::fabs(value) <= dialect.absolute_error * 1.001; };

  if (original.sense != peer.sense) note("objective sense differs");
  if (!same(original.constant, peer.constant)) {
    note("objective constant " + show(original.constant) + " vs " + show(peer.constant));
  }
  for (const auto& [name, column] : original.columns) {
    auto other = peer.columns.find(name);
    if (other == peer.columns.end()) {
      // LP files name only the columns that appear somewhere.
      bool appears = column.objective != 0.0;
      for (const auto& entry : original.rows) appears = appears || entry.second.terms.count(name) != 0;
      if (appears) note("column " + name + " is missing");
      continue;
    }
    const Column& c = other->second;
    if (column.type != c.type)
      note("column " + name + " type " + std::to_string(column.type) + " vs " + std::to_string(c.type));
    const bool freed = dialect.free_line_after_upper_bound && std::isinf(column.lower) && std::isinf(c.lower) &&
                       std::isinf(c.upper) && c.upper > 0;
    if (!freed && (!same(column.lower, c.lower) || !same(column.upper, c.upper))) {
      note("column " + name + " bounds [" + show(column.lower) + ", " + show(column.upper) + "] vs [" + show(c.lower) +
           ", " + show(c.upper) + "]");
    }
    if (!same(column.objective, c.objective)) {
      note("column " + name + " objective " + show(column.objective) + " vs " + show(c.objective));
    }
  }
  for (const auto& [name, column] : peer.columns) {
    if (original.columns.count(name) == 0) note("extra column " + name);
  }
  // Free rows restrict nothing, and writers differ on keeping them.
  for (const auto& [name, row] : original.rows) {
    if (detail::is_free(row)) continue;
    auto other = peer.rows.find(name);
    if (other == peer.rows.end()) {
      note("row " + name + " is missing");
      continue;
    }
    const Row& r = other->second;
    if (!same(row.lower, r.lower) || !same(row.upper, r.upper)) {
      note("row " + name + " bounds [" + show(row.lower) + ", " + show(row.upper) + "] vs [" + show(r.lower) + ", " +
           show(r.upper) + "]");
    }
    for (const auto& [column, value] : row.terms) {
      auto term = r.terms.find(column);
      const double peer_value = term == r.terms.end() ? 0.0 : term->second;
      if (term == r.terms.end() ? !negligible(value) : !same(value, peer_value)) {
        note("row " + name + " column " + column + ": " + show(value) + " vs " + show(peer_value));
      }
    }
    for (const auto& [column, value] : r.terms) {
      if (row.terms.count(column) == 0 && value != 0.0) note("row " + name + " extra column " + column);
    }
  }
  for (const auto& [name, row] : peer.rows) {
    if (original.rows.count(name) == 0 && !detail::is_free(row)) note("extra row " + name);
  }
  return found;
}

}  // namespace model_comparison

namespace model_comparison {

// A test name from a file name: letters and digits only.
inline std::string test_name(std::string text) {
  for (char& c : text) {
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  }
  return text;
}

}  // namespace model_comparison
