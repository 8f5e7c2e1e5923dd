/*
 * Checks a model record before a writer writes it. numbers_carried looks for NaN in rows, columns,
 * the objective, general constraint constants and SOS weights. bounds_carried asks a format's
 * CarriedBounds callbacks about every row and then every column. Both stop at the first element
 * that fails, log one error naming it and return false. An unnamed element is logged under the
 * numbered default name a writer would give it, built from a prefix and its position.
 */
#include "files/carried_bounds.h"

#include <cmath>
#include <string>

#include "core/default_names.h"
#include "core/number_text.h"
#include "velquora/base.h"
#include "velquora/names_holder.h"

namespace velquora::cpp_impl {

namespace {

// The first %s takes the element's name; in the bounds texts the next two take the lower and upper
// bound as number text.
constexpr const char* kRowBoundsRefused = "Ограничение %s имеет несовместные границы [%s, %s]\n";
constexpr const char* kColumnBoundsRefused = "Переменная %s имеет несовместные границы [%s, %s]\n";
constexpr const char* kRowNanRefused = "Ограничение %s содержит число NaN\n";
constexpr const char* kColumnNanRefused = "Переменная %s имеет число NaN в границе или в целевой функции\n";
constexpr const char* kObjectiveNanRefused = "Целевая функция содержит число NaN\n";
constexpr const char* kSosNanRefused = "Набор SOS %s содержит число NaN\n";

// The element's name, or the one the writers give an unnamed element.
std::string element_name(std::int32_t name_id, const char* prefix, std::size_t position) {
  // A name_id the holder has no name for falls back to a name built from the prefix and the
  // element's position in its list.
  const char* name = get_names_holder()->get_name(name_id);
  return name != nullptr ? std::string(name) : numbered_default_name(prefix, position);
}

std::string number(double value) {
  char text[kDoubleTextCapacity];
  // The string holds exactly as many characters as write_double_17g reports writing into the
  // buffer.
  return std::string(text, write_double_17g(text, value));
}

// Always returns false, so each caller can return its result directly.
bool refuse(const VelquoraLogOptions& log, const char* format, const std::string& name, double lower, double upper) {
  log_message(log, LogMessageType::error, format, name.c_str(), number(lower).c_str(), number(upper).c_str());
  return false;
}

bool any_nan(const record::LinearTerms& terms) {
  if (std::isnan(terms.constant)) return true;
  for (const record::LinearTerm& term : terms.linear)
    if (std::isnan(term.coefficient)) return true;
  for (const record::QuadTerm& term : terms.quadratic)
    if (std::isnan(term.coefficient)) return true;
  return false;
}

bool refuse_nan(const VelquoraLogOptions& log, const char* format, const std::string& name) {
  log_message(log, LogMessageType::error, format, name.c_str());
  return false;
}

// The column of the objective's first NaN coefficient; -1 for its constant
// or a quadratic term's first column.
std::int32_t objective_nan_column(const record::LinearTerms& objective) {
  for (const record::LinearTerm& term : objective.linear)
    if (std::isnan(term.coefficient)) return term.index;
  for (const record::QuadTerm& term : objective.quadratic)
    if (std::isnan(term.coefficient)) return term.index1;
  return -1;
}

}  // namespace

bool numbers_carried(const record::Model& model, const VelquoraLogOptions& log) {
  for (std::size_t r = 0; r < model.constraints.size(); ++r) {
    const record::Constraint& row = model.constraints[r];
    // A row is refused for a NaN bound or for a NaN in its expression's constant, linear or
    // quadratic coefficients.
    if (std::isnan(row.lower) || std::isnan(row.upper) || any_nan(row.expression))
      return refuse_nan(log, kRowNanRefused, element_name(row.expression.name_id, "C", r));
  }
  for (std::size_t c = 0; c < model.variables.size(); ++c) {
    const record::Variable& column = model.variables[c];
    if (std::isnan(column.lower) || std::isnan(column.upper))
      return refuse_nan(log, kColumnNanRefused, element_name(column.name_id, "X", c));
  }
  // Rows and columns are checked first, so the objective is reached only when they hold no NaN.
  if (any_nan(model.objective)) {
    const std::int32_t c = objective_nan_column(model.objective);
    // A negative result means no linear or quadratic term holds the NaN, so it lies in the
    // constant, which belongs to no column.
    if (c < 0) {
      log_message(log, LogMessageType::error, kObjectiveNanRefused);
      return false;
    }
    const auto position = static_cast<std::size_t>(c);
    return refuse_nan(log, kColumnNanRefused, element_name(model.variables[position].name_id, "X", position));
  }
  for (std::size_t g = 0; g < model.general_constraints.size(); ++g) {
    const record::GeneralConstraintItem& item = model.general_constraints[g];
    // Only constant nodes hold a number checked here; other node kinds are passed over.
    for (const record::GenExprItem& node : item.nodes)
      if (node.type == gen_expr_type::constant && std::isnan(node.value.constant))
        return refuse_nan(log, kRowNanRefused, item.name.empty() ? "#" + std::to_string(g) : item.name);
  }
  for (std::size_t k = 0; k < model.sos.size(); ++k) {
    for (const record::SosEntry& entry : model.sos[k].entries)
      if (std::isnan(entry.weight)) return refuse_nan(log, kSosNanRefused, element_name(model.sos[k].name_id, "S", k));
  }
  return true;
}

bool bounds_carried(const record::Model& model, const CarriedBounds& format, const VelquoraLogOptions& log) {
  for (std::size_t r = 0; r < model.constraints.size(); ++r) {
    const record::Constraint& row = model.constraints[r];
    // The row callback sees only the two bounds, while the column callback gets the whole
    // variable, so a format's rule for columns can look at more than the bounds.
    if (!format.row(row.lower, row.upper))
      return refuse(log, kRowBoundsRefused, element_name(row.expression.name_id, "C", r), row.lower, row.upper);
  }
  for (std::size_t c = 0; c < model.variables.size(); ++c) {
    const record::Variable& column = model.variables[c];
    if (!format.column(column))
      return refuse(log, kColumnBoundsRefused, element_name(column.name_id, "X", c), column.lower, column.upper);
  }
  return true;
}

}  // namespace velquora::cpp_impl
