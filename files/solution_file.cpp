/*
 * Writes and reads the solution text: a header, optional objective, bound and gap lines, then dual
 * and reduced-cost sections and the column values, each entry on a "name value" line. A solution
 * holds its values either in its own maps or as indexed vectors whose maps by name are built once
 * on demand; the writer goes through the accessors, which pick whichever is in force. Reading
 * clears the maps and feeds each line to a parser that switches its target map on section lines
 * and adds data lines to the current one.
 */
#include "files/solution_file.h"

#include <charconv>
#include <cmath>

#include "core/number_text.h"
#include "files/text/buffered_input.h"
#include "files/text/file_writer.h"

namespace velquora::cpp_impl {

namespace {

constexpr std::string_view kHeader = "# Velquora Solution File Version 1.1";
constexpr std::string_view kObjectiveValue = "# Objective Value ";
// Padded to the width of the objective prefix so that both values line up.
constexpr std::string_view kDualBound = "# Dual Bound      ";
constexpr std::string_view kGap = "# Gap ";
constexpr std::string_view kDualSolution = "# Dual Solution";
constexpr std::string_view kReducedCosts = "# Reduced Costs";
constexpr std::string_view kColumns = "# Columns ";

// Solution texts usually hold many entries; sizing up front avoids rehashing.
constexpr std::size_t kExpectedEntries = 65536;

constexpr int kNumberPrecision = 17;

void fill_map(SolutionValueMap& map, const std::vector<std::string>& names, const std::vector<double>& values) {
  map.reserve(values.size());
  // Pairs names with values by position, so names must hold at least as many entries as values; a
  // repeated name keeps its first value.
  for (std::size_t i = 0; i < values.size(); ++i) map.emplace(names[i], values[i]);
}

double gap_percent(double objective, double bound) {
  // The gap is relative to the objective: objective 200 and bound 190 give |10 / 200| * 100 = 5.
  // With a zero objective the gap is 0 when the bound is also zero, and 100 otherwise.
  if (objective != 0.0) return std::fabs((objective - bound) / objective) * 100.0;
  return bound != 0.0 ? 100.0 : 0.0;
}

// "%f": six decimals, independent of the process locale.
void write_fixed(FileWriter& out, double value) {
  char text[400];  // the widest double in fixed notation fits
  const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 6);
  out.write(std::string_view(text, static_cast<std::size_t>(result.ptr - text)));
}

void write_entries(FileWriter& out, const SolutionValueMap& map, bool write_zeroes) {
  for (const auto& [name, value] : map) {
    // This test also skips -0.0.
    if (!write_zeroes && value == 0.0) continue;
    out.write(name);
    out.put(' ');
    out.write_double(value, kNumberPrecision);
    out.put('\n');
  }
}

void write_section(FileWriter& out, std::string_view title, const SolutionValueMap& map, bool write_zeroes) {
  out.put('\n');
  out.write(title);
  out.put('\n');
  write_entries(out, map, write_zeroes);
}

// A name that holds a line feed or starts with '#' would read back as other
// lines (even as a section line), handing its value to another name.
bool writable_name(const std::string& name) {
  // An empty name passes, because its line simply starts with the blank before the value.
  return (name.empty() || name.front() != '#') && name.find('\n') == std::string::npos;
}

bool all_names_writable(const SolutionValueMap& map) {
  for (const auto& entry : map) {
    if (!writable_name(entry.first)) return false;
  }
  return true;
}

bool is_blank(char c) { return c == ' ' || c == '\t'; }

std::string_view trim_blanks(std::string_view text) {
  while (!text.empty() && is_blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && is_blank(text.back())) text.remove_suffix(1);
  return text;
}

// Turns the lines of a solution text into the solution's maps; one instance
// per read, fed line by line.
class SolutionTextParser {
 public:
  explicit SolutionTextParser(UniversalSolution& solution) : solution_(solution) {
    // Dropping the indexed values makes the accessors return these maps, which the parse fills.
    solution.indexed_values.reset();
    for (SolutionValueMap* map : {&solution.values, &solution.dual_values, &solution.reduced_costs}) {
      map->clear();
      map->reserve(kExpectedEntries);
    }
    solution.has_dual_values = false;
    solution.has_reduced_costs = false;
    // Data lines that come before any section line go to the column values.
    section_ = &solution.values;
  }

  void take_line(std::string_view line) {
    if (line.empty()) return;
    if (line.front() == '#') {
      take_section_line(line);
    } else {
      take_data_line(line);
    }
  }

 private:
  void take_section_line(std::string_view line) {
    // Titles are matched by prefix, so text after a title is allowed; any other '#' line leaves
    // the current section unchanged.
    if (line.substr(0, kDualSolution.size()) == kDualSolution) {
      solution_.has_dual_values = true;
      section_ = &solution_.dual_values;
    } else if (line.substr(0, kReducedCosts.size()) == kReducedCosts) {
      solution_.has_reduced_costs = true;
      section_ = &solution_.reduced_costs;
    } else if (line.substr(0, kColumns.size()) == kColumns) {
      section_ = &solution_.values;
    }
    // Header, objective, bound, gap lines and comments are for people.
  }

  // "name value": the name may hold blanks, the value never does, so the
  // split is at the last blank or tab once the line end is cleaned.
  void take_data_line(std::string_view line) {
    while (!line.empty() && (is_blank(line.back()) || line.back() == '\r')) line.remove_suffix(1);
    std::size_t split = line.size();
    while (split != 0 && !is_blank(line[split - 1])) --split;
    // A line without a blank has no name, so it is skipped.
    if (split == 0) return;
    double value = 0.0;
    // A value that does not parse is entered as 0.
    if (!parse_double(line.substr(split), value)) value = 0.0;
    // For "x 1  2.5" the value is 2.5, and the name, cut before the last blank and trimmed, is "x
    // 1"; emplace keeps any earlier value for that name.
    section_->emplace(std::string(trim_blanks(line.substr(0, split - 1))), value);
  }

  UniversalSolution& solution_;
  SolutionValueMap* section_ = nullptr;
};

}  // namespace

void UniversalSolution::IndexedValues::materialize() const {
  // call_once makes concurrent first calls wait for a single build, so after it the maps are only
  // read.
  std::call_once(materialized, [this] {
    fill_map(values_by_name, column_names, column_values);
    fill_map(duals_by_name, row_names, row_duals);
    fill_map(reduced_costs_by_name, column_names, column_reduced_costs);
  });
}

const SolutionValueMap& UniversalSolution::value_map() const {
  if (!indexed_values) return values;
  indexed_values->materialize();
  return indexed_values->values_by_name;
}

const SolutionValueMap& UniversalSolution::dual_map() const {
  if (!indexed_values) return dual_values;
  indexed_values->materialize();
  return indexed_values->duals_by_name;
}

const SolutionValueMap& UniversalSolution::reduced_cost_map() const {
  if (!indexed_values) return reduced_costs;
  indexed_values->materialize();
  return indexed_values->reduced_costs_by_name;
}

bool write_solution_file(const UniversalSolution& solution, const std::string& path) {
  const SolutionValueMap& values = solution.value_map();
  const SolutionValueMap& duals = solution.dual_map();
  const SolutionValueMap& reduced_costs = solution.reduced_cost_map();
  if (!all_names_writable(values) || !all_names_writable(duals) || !all_names_writable(reduced_costs)) {
    return false;
  }
  FileWriter out;
  if (!out.open(path.c_str())) return false;

  out.write(kHeader);
  out.write("\n\n");
  if (solution.has_objective_value) {
    out.write(kObjectiveValue);
    out.put(' ');
    out.write_double(solution.objective_value, kNumberPrecision);
    out.put('\n');
  }
  if (solution.has_dual_bound) {
    out.write(kDualBound);
    out.put(' ');
    out.write_double(solution.dual_bound, kNumberPrecision);
    out.put('\n');
    if (solution.has_objective_value) {
      out.write(kGap);
      out.put(' ');
      // The gap needs both numbers, so it is written only when an objective value is present too.
      write_fixed(out, gap_percent(solution.objective_value, solution.dual_bound));
      out.write(" %\n");
    }
  }
  if (solution.has_objective_value || solution.has_dual_bound) out.put('\n');
  // A section is written when its flag is set, even if it is empty, or when its map has entries.
  if (solution.has_dual_values || !duals.empty()) {
    write_section(out, kDualSolution, duals, solution.write_zeroes);
  }
  if (solution.has_reduced_costs || !reduced_costs.empty()) {
    write_section(out, kReducedCosts, reduced_costs, solution.write_zeroes);
  }
  out.write(kColumns);
  out.put(' ');
  // The count is the size of the map, zero entries included; the reader ignores this number.
  out.write_int(static_cast<long long>(values.size()));
  out.put('\n');
  write_entries(out, values, solution.write_zeroes);
  return out.close();
}

void read_solution_text(UniversalSolution& solution, std::string_view text) {
  SolutionTextParser parser(solution);
  while (!text.empty()) {
    // A final line without '\n' is still taken, and an empty text only clears the maps.
    const std::size_t end = text.find('\n');
    if (end == std::string_view::npos) {
      parser.take_line(text);
      return;
    }
    std::string_view line = text.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    parser.take_line(line);
    text.remove_prefix(end + 1);
  }
}

bool read_solution_file(UniversalSolution& solution, const char* path) {
  BufferedInput input;
  // The file is opened before the parser is made, because the parser's constructor clears the
  // solution.
  if (!open_input_file(input, path)) return false;
  SolutionTextParser parser(solution);
  std::string_view line;
  while (read_input_line(input, line)) parser.take_line(line);
  return true;
}

}  // namespace velquora::cpp_impl
