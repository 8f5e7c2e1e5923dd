#pragma once

// A model record as a flat table of facts ("row c3 x7" -> coefficient), so
// that two records of one model can be compared whatever the order of their
// columns, rows and terms. Columns and rows are named either by their own
// names or by their positions as x<j> and c<j>: the second form is what an
// obfuscated copy of the model must equal. Rows of one name are one row
// bounded by both: the LP writer puts a ranged row as two rows so.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <map>
#include <optional>
#include <sstream>
#include <string>

#include "tests/support/name_text.h"
#include "velquora/model_record.h"

namespace model_canonical {

using Form = std::map<std::string, double>;

enum class Naming { own_names, positions };

namespace detail {

class Builder {
 public:
  Builder(const velquora::record::Model& model, Naming naming) : model_(model), naming_(naming) {}

  Form build() {
    form_["sense"] = model_.sense;
    form_["objective constant"] = model_.objective.constant;
    form_["columns"] = static_cast<double>(model_.variables.size());
    for (std::size_t j = 0; j < model_.variables.size(); ++j) add_column(j);
    add_terms(terms_, "objective", model_.objective);
    for (std::size_t j = 0; j < model_.constraints.size(); ++j) add_row(j);
    for (const auto& set : model_.sos) add_sos(set);
    for (const auto& item : model_.general_constraints) add_general(item);
    // Writers leave out terms whose coefficients are zero.
    for (const auto& term : terms_) {
      if (term.second != 0.0) form_.insert(term);
    }
    return form_;
  }

 private:
  std::string column(std::int32_t index) const {
    if (naming_ == Naming::positions) return "x" + std::to_string(index);
    return velquora::test::name_of(model_.variables.at(static_cast<std::size_t>(index)).name_id);
  }
  std::string row(std::size_t index) const {
    if (naming_ == Naming::positions) return "c" + std::to_string(index);
    return velquora::test::name_of(model_.constraints[index].expression.name_id);
  }

  void add_column(std::size_t j) {
    const auto& variable = model_.variables[j];
    const std::string key = "column " + column(static_cast<std::int32_t>(j));
    // An integer column on [0, 1] and a binary one are written alike.
    form_[key + " type"] = variable.type == 1 ? 2 : variable.type;
    form_[key + " lower"] = variable.lower;
    form_[key + " upper"] = variable.upper;
  }

  void add_terms(Form& into, const std::string& owner, const velquora::record::LinearTerms& terms) {
    for (const auto& term : terms.linear) into[owner + " " + column(term.index)] += term.coefficient;
    for (const auto& term : terms.quadratic) {
      const auto low = std::min(term.index1, term.index2);
      const auto high = std::max(term.index1, term.index2);
      into[owner + " " + column(low) + "*" + column(high)] += term.coefficient;
    }
  }

  void add_row(std::size_t j) {
    const auto& constraint = model_.constraints[j];
    const std::string key = "row " + row(j);
    if (constraint.indicator_variable >= 0) {
      form_[key + " if " + column(constraint.indicator_variable)] = constraint.indicator_value;
    }
    Form facts;
    facts[key + " constant"] = constraint.expression.constant;
    add_terms(facts, key, constraint.expression);
    const auto seen = row_terms_.find(key);
    if (seen == row_terms_.end()) {
      form_[key + " lower"] = constraint.lower;
      form_[key + " upper"] = constraint.upper;
      row_terms_.emplace(key, facts);
      terms_.insert(facts.begin(), facts.end());
      return;
    }
    form_[key + " lower"] = std::max(form_[key + " lower"], constraint.lower);
    form_[key + " upper"] = std::min(form_[key + " upper"], constraint.upper);
    if (seen->second != facts) form_[key + " repeated with other terms"] = 1;
  }

  void add_sos(const velquora::record::SosRecord& set) {
    const std::string key = "sos " + velquora::test::name_of(set.name_id);
    form_[key + " type"] = set.type;
    for (const auto& entry : set.entries) form_[key + " " + column(entry.index)] = entry.weight;
  }

  void add_general(const velquora::record::GeneralConstraintItem& item) {
    const std::string key = "general " + item.name;
    if (item.variable >= 0) form_[key + " bound " + column(item.variable)] = 1;
    for (std::size_t k = 0; k < item.nodes.size(); ++k) {
      const auto& node = item.nodes[k];
      const std::string at = key + " node " + std::to_string(k) + " under " + std::to_string(node.parent);
      if (node.type == 0)
        form_[at + " constant"] = node.value.constant;
      else if (node.type == 1)
        form_[at + " " + column(node.value.variable)] = 1;
      else
        form_[at + " type"] = node.type;
    }
  }

  const velquora::record::Model& model_;
  Naming naming_;
  Form form_;
  Form terms_;
  std::map<std::string, Form> row_terms_;
};

inline bool same_value(double a, double b, double relative) {
  if (a == b) return true;
  return std::isfinite(a) && std::isfinite(b) && std::fabs(a - b) <= relative * std::max(std::fabs(a), std::fabs(b));
}

}  // namespace detail

inline Form canonical_form(const velquora::record::Model& model, Naming naming) {
  return detail::Builder(model, naming).build();
}

// The first few facts in which the two forms differ, one a line; empty when
// they agree to `relative` precision.
inline std::string differences(const Form& expected, const Form& actual, double relative) {
  std::ostringstream out;
  out.precision(17);
  int count = 0;
  auto note = [&](const std::string& key, std::optional<double> wanted, std::optional<double> got) {
    if (count++ >= 10) return;
    out << key << ": expected ";
    (wanted ? out << *wanted : out << "nothing") << ", got ";
    (got ? out << *got : out << "nothing") << "\n";
  };
  for (const auto& [key, value] : expected) {
    const auto found = actual.find(key);
    if (found == actual.end()) {
      note(key, value, std::nullopt);
    } else if (!detail::same_value(value, found->second, relative)) {
      note(key, value, found->second);
    }
  }
  for (const auto& [key, value] : actual) {
    if (expected.count(key) == 0) note(key, std::nullopt, value);
  }
  if (count > 10) out << "... " << count - 10 << " more\n";
  return out.str();
}

// How `renamed` differs from `original` with its columns and rows named by
// their positions.
inline std::string differences_from_renamed(const velquora::record::Model& original,
                                            const velquora::record::Model& renamed, double relative) {
  return differences(canonical_form(original, Naming::positions), canonical_form(renamed, Naming::own_names), relative);
}

}  // namespace model_canonical
