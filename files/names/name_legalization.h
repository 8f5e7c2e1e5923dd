#pragma once

// Legal names and the row-and-column form of a model record, built once per
// write and shared by the LP and MPS writers.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "core/logger.h"
#include "files/names/name_set.h"
#include "velquora/model_record.h"

namespace velquora::cpp_impl {

class LegalNames;

// The lower-case words an LP reader takes as keywords, as "free" or as
// infinity (data in lp_reserved_words.cpp).
extern const std::string_view kLpReservedWordList[29];

// The hash set of kLpReservedWordList, built on first use.
const std::unordered_set<std::string_view>& LpReservedWords();

// Case-insensitive (ASCII) look-up in LpReservedWords.
bool is_lp_reserved_word(std::string_view text);
// A word that an MPS reader takes as a section keyword or as the integer
// marker when it leads or fills a field (exact upper case).
bool is_mps_reserved_word(std::string_view text);

// The name an element is written under, and the name it had when that had to
// change (empty when it is written unchanged). Both texts belong to the
// LegalNameSet that gave them.
struct LegalName {
  std::string_view name;
  std::string_view given_name;
};

// Names in use in a name space that a LegalNameSet does not hold itself.
class ExternalNames {
 public:
  virtual bool taken(std::string_view text) const = 0;
  // Called for each name the set gives.
  virtual void mark(std::string_view text) = 0;

 protected:
  ~ExternalNames() = default;
};

// The names in use in one name space of a write, and the texts of the names
// it gave, with the last "#i" suffix given per base so that a run of equal
// names is numbered in linear time.
struct LegalNameSet {
  NameSet in_use;
  std::unordered_map<std::string, std::uint64_t> last_suffix;
  ExternalNames* outside = nullptr;
};

// Whether the text is written as it is (when no other element has it).
bool is_legal_name(std::string_view text);

// Gives the entry a name both readers take back as the same single name,
// distinct within `names`, and enters it there.
void assign_legal_name(LegalName& entry, std::string_view candidate, LegalNameSet& names);

// Sums the linear terms of one column into one: the first term's place is
// kept, zero coefficients and zero sums are dropped. Linear in the terms.
class TermSummer {
 public:
  explicit TermSummer(std::size_t columns) : slot_(columns, -1) {}
  // Valid until the next call. Every index must be below `columns`.
  const std::vector<LinearTerm>& sum(const std::vector<LinearTerm>& terms);

 private:
  std::vector<std::int32_t> slot_;  // place in summed_ per column, or -1
  std::vector<LinearTerm> summed_;
};

// A read-only run of elements of a flat array.
template <typename T>
struct ConstSpan {
  const T* first = nullptr;
  const T* last = nullptr;
  const T* begin() const { return first; }
  const T* end() const { return last; }
  bool empty() const { return first == last; }
  std::size_t size() const { return static_cast<std::size_t>(last - first); }
};

// The writers' kind of a column type: 0 continuous, 1 binary or integer,
// 2 semi-continuous, 3 semi-integer.
std::uint8_t column_kind(std::int32_t type);

// A constraint as an MPS row: its type (N, G, L, E), right-hand side with the
// constant moved over, and range (L rows with two finite bounds).
struct RowForm {
  double range = 0.0;
  double rhs = 0.0;
  char type = 'N';
};
RowForm row_form(const Constraint& constraint);

struct ModelWriteTable {
  struct Column : LegalName {
    double objective_coefficient = 0.0;
    // 0 continuous, 1 binary or integer, 2 semi-continuous, 3 semi-integer.
    std::uint8_t kind = 0;
    // Named by a written term, an indicator or a general constraint.
    bool referenced = false;
  };
  struct Row : LegalName, RowForm {};
  // One matrix entry of a column: row position and (summed) coefficient.
  struct ColumnEntry {
    std::int32_t row;
    double coefficient;
  };
  // Whether the matrix is also laid out by column (the MPS form).
  enum class Layout { rows_only, by_column };

  const Model* model = nullptr;
  // Holds the texts of the names below.
  std::shared_ptr<const LegalNames> names;
  LegalName objective;
  std::vector<Column> columns;
  std::vector<Row> rows;
  std::vector<LegalName> general_constraints;
  // The objective's linear terms, summed per column.
  std::vector<LinearTerm> objective_terms;
  // With Layout::by_column: each column's entries in row order.
  std::vector<std::size_t> column_starts;  // columns.size() + 1 offsets
  std::unique_ptr<ColumnEntry[]> column_entries;

  ConstSpan<ColumnEntry> entries_of_column(std::size_t column) const {
    return {column_entries.get() + column_starts[column], column_entries.get() + column_starts[column + 1]};
  }
};

// Fills the table from the record. False, with the table left empty, when a
// term, an indicator or a general constraint refers to no column, or a node
// has no known type: such a record cannot be written so that it reads back.
bool build_model_write_table(ModelWriteTable& table, const Model& model,
                             ModelWriteTable::Layout layout = ModelWriteTable::Layout::rows_only);

using RenamePair = std::pair<std::string_view, std::string_view>;

// Logs the names that had to change (columns; then objective, rows and
// general constraints), at most three of each list with the count of the rest.
void report_renamed_names(const ModelWriteTable& table, const VelquoraLogOptions& log);
void format_rename_list(const VelquoraLogOptions& log, const char* heading,
                        const std::vector<RenamePair>& pairs);
std::string format_rename_pair(const RenamePair& pair);

// The text with every control character replaced by '_', for texts written
// into one line of a file.
std::string single_line_text(std::string_view text);

}  // namespace velquora::cpp_impl
