#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace velquora::cpp_impl {

using SolutionValueMap = std::unordered_map<std::string, double>;

// A solution by name: what the solution file holds. Maps keep the first value
// given for a name.
struct UniversalSolution {
  // The solution in model order, as an engine hands it over; the maps by name
  // are built only when someone asks for them.
  struct IndexedValues {
    std::vector<std::string> column_names;
    std::vector<std::string> row_names;
    std::vector<double> column_values;
    std::vector<double> row_duals;
    std::vector<double> column_reduced_costs;
    mutable std::once_flag materialized;
    mutable SolutionValueMap values_by_name;
    mutable SolutionValueMap duals_by_name;
    mutable SolutionValueMap reduced_costs_by_name;

    // Builds the three maps once; safe to reach from several threads.
    void materialize() const;
  };

  bool write_zeroes = false;
  std::shared_ptr<IndexedValues> indexed_values;
  SolutionValueMap values;
  double objective_value = 0.0;
  bool has_objective_value = false;
  double dual_bound = 0.0;
  bool has_dual_bound = false;
  bool has_dual_values = false;
  SolutionValueMap dual_values;
  bool has_reduced_costs = false;
  SolutionValueMap reduced_costs;

  // The maps in force: those of the indexed values when present (built on
  // first use), otherwise the solution's own.
  const SolutionValueMap& value_map() const;
  const SolutionValueMap& dual_map() const;
  const SolutionValueMap& reduced_cost_map() const;
};

// Writes the solution file; false when the file cannot be opened, any write to
// it fails, or a name cannot be read back as itself (a line feed in it, or a
// leading '#'); such names are refused before the file is touched.
bool write_solution_file(const UniversalSolution& solution, const std::string& path);

// Replaces the value, dual and reduced-cost maps (and drops the indexed
// values) with the contents of a solution text. Objective, bound and
// write_zeroes are left alone.
void read_solution_text(UniversalSolution& solution, std::string_view text);

// The same from a file, read in blocks; false (solution untouched) when the
// file cannot be opened.
bool read_solution_file(UniversalSolution& solution, const char* path);

}  // namespace velquora::cpp_impl
