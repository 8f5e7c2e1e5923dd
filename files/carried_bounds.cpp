#include "files/carried_bounds.h"

#include <string>

#include "core/default_names.h"
#include "core/number_text.h"
#include "velquora/names_holder.h"

namespace velquora::cpp_impl {

namespace {

constexpr const char* kRowBoundsRefused = "Ограничение %s имеет несовместные границы [%s, %s]\n";
constexpr const char* kColumnBoundsRefused = "Переменная %s имеет несовместные границы [%s, %s]\n";

// The element's name, or the one the writers give an unnamed element.
std::string element_name(std::int32_t name_id, const char* prefix, std::size_t position) {
  const char* name = get_names_holder()->get_name(name_id);
  return name != nullptr ? std::string(name) : numbered_default_name(prefix, position);
}

std::string number(double value) {
  char text[kDoubleTextCapacity];
  return std::string(text, write_double_17g(text, value));
}

bool refuse(const VelquoraLogOptions& log, const char* format, const std::string& name, double lower, double upper) {
  log_message(log, LogMessageType::error, format, name.c_str(), number(lower).c_str(), number(upper).c_str());
  return false;
}

}  // namespace

bool bounds_carried(const record::Model& model, const CarriedBounds& format, const VelquoraLogOptions& log) {
  for (std::size_t r = 0; r < model.constraints.size(); ++r) {
    const record::Constraint& row = model.constraints[r];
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
