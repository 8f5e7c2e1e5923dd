/*
 * Prepares a model for writing as text. build_model_write_table gives each column, row, general
 * constraint and the objective a name that is legal under both the LP and MPS word and character
 * checks here. It also records each row's type, right-hand side and range, sums the objective's
 * linear terms, and marks which columns are used anywhere. For the by_column layout it also
 * transposes the constraint matrix into per-column entries. Names are made unique within each set
 * by admitting them to in_use, with a "#n" suffix on a clash; renamed originals are kept so
 * report_renamed_names can log them.
 */
#include "files/name_legalization.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "core/format.h"
#include "core/message_catalog.h"
#include "files/mps_keywords.h"
#include "files/mps_sense_words.h"
#include "files/record_check.h"
#include "velquora/names_holder.h"

namespace velquora::cpp_impl {

namespace {

constexpr std::string_view kLpOperatorCharacters = "\\:+<>^=/-*[];";
constexpr std::string_view kMpsMarkerWord = "'MARKER'";
// is_lp_reserved_word lowercases into a buffer of this size and treats any longer text as not
// reserved.
constexpr std::size_t kLongestReservedWord = 15;  // "semi-continuous"

// Blanks and other control characters end a field or a line in one reader
// or the other; the operator characters split LP names.
bool is_illegal_character(unsigned char c) {
  // Bytes at or above 0x80 are legal, so non-ASCII names pass unchanged.
  return c <= ' ' || c == 0x7f || kLpOperatorCharacters.find(static_cast<char>(c)) != std::string_view::npos;
}

bool is_ascii_digit(unsigned char c) { return c >= '0' && c <= '9'; }

unsigned char ascii_lower(unsigned char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c - 'A' + 'a') : c;
}

// The prefix must already be in lower case; only the text is folded.
bool starts_with_ignoring_case(std::string_view text, std::string_view lower_prefix) {
  if (text.size() < lower_prefix.size()) return false;
  for (std::size_t i = 0; i < lower_prefix.size(); ++i)
    if (ascii_lower(static_cast<unsigned char>(text[i])) != lower_prefix[i]) return false;
  return true;
}

// Whether a number reader would take something from the start of the text
// (which holds no blank and no sign): digits, ".5", inf..., nan...
bool starts_like_number(std::string_view text) {
  // Examples: "1x", ".5a", "Infinity" and "NaNa" count as numbers; ".x" and "e5" do not.
  if (text.empty()) return false;
  const auto c0 = static_cast<unsigned char>(text[0]);
  if (is_ascii_digit(c0)) return true;
  if (c0 == '.') return text.size() > 1 && is_ascii_digit(static_cast<unsigned char>(text[1]));
  return starts_with_ignoring_case(text, "inf") || starts_with_ignoring_case(text, "nan");
}

bool is_reserved(std::string_view text) { return is_lp_reserved_word(text) || is_mps_reserved_word(text); }

// A clean name is used as given; any other goes through legalize_into and is recorded as renamed.
// An empty name is never clean.
bool is_clean(std::string_view text) {
  if (text.empty() || starts_like_number(text) || is_reserved(text)) return false;
  return std::none_of(text.begin(), text.end(),
                      [](char c) { return is_illegal_character(static_cast<unsigned char>(c)); });
}

// Each illegal byte becomes '_', empty text becomes "name", and a leading '_' is added when the
// result starts like a number or is reserved. For example, "x 1" gives "x_1" and "2y" gives "_2y".
void legalize_into(std::string& out, std::string_view candidate) {
  out.assign(candidate);
  for (char& c : out)
    if (is_illegal_character(static_cast<unsigned char>(c))) c = '_';
  if (out.empty()) out = "name";
  if (starts_like_number(out) || is_reserved(out)) out.insert(out.begin(), '_');
}

bool is_infinite(double value) { return std::fabs(value) > DBL_MAX; }

// A missing name gives an empty view, which the caller treats as having no name.
std::string_view name_text(int id) {
  const char* text = get_names_holder()->get_name(id);
  return text == nullptr ? std::string_view() : std::string_view(text);
}

// The stored name, or prefix + position for an element without one.
std::string_view candidate_name(int id, const char* prefix, std::size_t position, std::string& scratch) {
  // The result may view scratch, so it is valid only until scratch next changes; each caller uses
  // it at once. A nameless column 7 gives "X#7".
  if (const char* text = get_names_holder()->get_name(id)) return text;
  scratch.assign(prefix);
  scratch += std::to_string(position);
  return scratch;
}

// Same type choice as row_form, except that a two-sided row here always stays L. For example,
// bounds [2, 5] with constant 1 give L, rhs 4 and range 3; the range is unchanged because the
// constant shifts both bounds.
void set_row_form(ModelWriteTable::Row& row, const Constraint& constraint) {
  const double lower = constraint.lower;
  const double upper = constraint.upper;
  if (lower == upper) {
    row.type = 'E';
    row.rhs = lower;
  } else if (is_infinite(upper)) {
    row.type = is_infinite(lower) ? 'N' : 'G';
    row.rhs = lower;
  } else {
    row.type = 'L';
    row.rhs = upper;
    if (!is_infinite(lower)) row.range = upper - lower;
  }
  row.rhs -= constraint.expression.constant;
}

// Columns, rows and general constraints each draw from their own name set. The objective is
// admitted to the row set before any constraint, so a constraint with the same name is the one
// that gets a suffix. An unnamed objective is "obj", and unnamed elements take "X#", "C#" or "GC#"
// plus their index.
void assign_names(ModelWriteTable& table, const Model& model) {
  std::string scratch;
  LegalNameSet& column_names = table.column_names;
  column_names.in_use.reserve(model.variables.size());
  for (std::size_t i = 0; i < model.variables.size(); ++i) {
    const Variable& variable = model.variables[i];
    ModelWriteTable::Column& column = table.columns[i];
    column.kind = column_kind(variable.type);
    assign_legal_name(column, candidate_name(variable.name_id, "X#", i, scratch), column_names);
  }

  // The objective is a row of an MPS file, so it takes the first row name.
  LegalNameSet& row_names = table.row_names;
  row_names.in_use.reserve(model.constraints.size() + 1);
  std::string_view objective_name = name_text(model.objective.name_id);
  assign_legal_name(table.objective, objective_name.empty() ? "obj" : objective_name, row_names);
  for (std::size_t i = 0; i < model.constraints.size(); ++i) {
    const Constraint& constraint = model.constraints[i];
    ModelWriteTable::Row& row = table.rows[i];
    assign_legal_name(row, candidate_name(constraint.expression.name_id, "C#", i, scratch), row_names);
    set_row_form(row, constraint);
  }

  LegalNameSet& general_names = table.general_constraint_names;
  general_names.in_use.reserve(model.general_constraints.size());
  for (std::size_t i = 0; i < model.general_constraints.size(); ++i) {
    const std::string& name = model.general_constraints[i].name;
    std::string_view candidate = name;
    if (name.empty()) {
      scratch = "GC#" + std::to_string(i);
      candidate = scratch;
    }
    assign_legal_name(table.general_constraints[i], candidate, general_names);
  }
}

// Columns named outside the matrix: objective, quadratic terms, indicators
// and general constraints.
void mark_referenced_outside_matrix(ModelWriteTable& table, const Model& model) {
  // Indexes were checked by record_indexes_valid before this runs.
  auto mark = [&table](std::int32_t index) { table.columns[static_cast<std::size_t>(index)].referenced = true; };
  auto mark_quadratic = [&mark](const std::vector<QuadTerm>& terms) {
    for (const QuadTerm& term : terms) {
      // A quadratic term with a zero coefficient does not mark its columns.
      if (term.coefficient == 0.0) continue;
      mark(term.index1);
      mark(term.index2);
    }
  };
  // objective_terms are already summed, so a column whose objective terms cancel is not marked
  // here.
  for (const LinearTerm& term : table.objective_terms) mark(term.index);
  mark_quadratic(model.objective.quadratic);
  for (const Constraint& row : model.constraints) {
    mark_quadratic(row.expression.quadratic);
    if (row.indicator_variable >= 0) mark(row.indicator_variable);
  }
  for (const GeneralConstraintItem& item : model.general_constraints) {
    mark(item.variable);
    for (const GenExprItem& node : item.nodes)
      if (node.type == 1) mark(node.value.variable);
  }
}

// Columns with a written matrix entry, found by summing each row.
void mark_referenced_in_rows(ModelWriteTable& table, const Model& model) {
  // A column whose terms cancel in every row stays unmarked; one nonzero sum in any row marks it.
  TermSummer summer(model.variables.size());
  for (const Constraint& row : model.constraints)
    for (const LinearTerm& term : summer.sum(row.expression.linear))
      table.columns[static_cast<std::size_t>(term.index)].referenced = true;
}

// Transposes the rows by counting, so each column's entries come in row
// order. One row's terms of a column land next to each other, so they are
// summed in place, in term order; a last pass closes the gaps that summing
// and zero sums leave.
void build_column_entries(ModelWriteTable& table, const Model& model) {
  // Worked example: row 0 with x0 1, x1 2, x0 3 and row 1 with x1 -2 count two terms per column,
  // so starts are [0, 2, 4]. Filling puts x0's 1 at 0 and then adds 3 to it, and puts x1's 2 at 2
  // and -2 at 3. Compaction moves these down, leaving starts [0, 1, 3].
  const std::size_t column_count = model.variables.size();
  std::vector<std::size_t>& starts = table.column_starts;
  // Counts go one slot to the right so the prefix sum below turns them into each column's start.
  starts.assign(column_count + 1, 0);
  for (const Constraint& row : model.constraints)
    for (const LinearTerm& term : row.expression.linear)
      if (term.coefficient != 0.0) ++starts[static_cast<std::size_t>(term.index) + 1];
  for (std::size_t c = 0; c < column_count; ++c) starts[c + 1] += starts[c];

  // Sized for every nonzero term before merging, which is an upper bound on what is kept.
  ModelWriteTable::ColumnEntry* entries = new ModelWriteTable::ColumnEntry[starts[column_count]];
  table.column_entries.reset(entries);
  // Each column's next free position, beginning at its start.
  std::vector<std::size_t> ends(starts.begin(), starts.end() - 1);
  for (std::size_t r = 0; r < model.constraints.size(); ++r) {
    const auto row = static_cast<std::int32_t>(r);
    for (const LinearTerm& term : model.constraints[r].expression.linear) {
      if (term.coefficient == 0.0) continue;
      const auto c = static_cast<std::size_t>(term.index);
      std::size_t& end = ends[c];
      // Rows are filled in order, so any entry of this column from the current row is the last one
      // filled; only that entry is compared.
      if (end != starts[c] && entries[end - 1].row == row)
        entries[end - 1].coefficient += term.coefficient;
      else
        entries[end++] = {row, term.coefficient};
    }
  }

  std::size_t kept = 0;
  for (std::size_t c = 0; c < column_count; ++c) {
    const std::size_t first = starts[c];
    // The old start is read before being overwritten. kept never passes first, so entries only
    // move down and none is overwritten before it is read.
    starts[c] = kept;
    for (std::size_t i = first; i < ends[c]; ++i)
      if (entries[i].coefficient != 0.0) entries[kept++] = entries[i];
    // A column keeps any referenced mark set by other passes; here it gains one only from a kept
    // entry.
    if (kept != starts[c]) table.columns[c].referenced = true;
  }
  starts[column_count] = kept;
}

void collect_renamed(const LegalName& entry, std::vector<RenamePair>& pairs) {
  // Entries kept under their own name have an empty given_name and add nothing.
  if (!entry.given_name.empty()) pairs.emplace_back(entry.given_name, entry.name);
}

}  // namespace

std::uint8_t column_kind(std::int32_t type) {
  switch (type) {
    case 1:
    case 2:
      return 1;
    case 3:
      return 2;
    case 4:
      return 3;
    default:
      return 0;
  }
}

// Built once, on the first call; C++ initializes a function-local static only once even when first
// calls race.
const std::unordered_set<std::string_view>& LpReservedWords() {
  static const std::unordered_set<std::string_view> words(std::begin(kLpReservedWordList),
                                                          std::end(kLpReservedWordList));
  return words;
}

bool is_lp_reserved_word(std::string_view text) {
  // LP words match in any letter case through the lowercased copy; longer text is never one of
  // them.
  if (text.empty() || text.size() > kLongestReservedWord) return false;
  char lower[kLongestReservedWord];
  for (std::size_t i = 0; i < text.size(); ++i)
    lower[i] = static_cast<char>(ascii_lower(static_cast<unsigned char>(text[i])));
  return LpReservedWords().count(std::string_view(lower, text.size())) != 0;
}

bool is_mps_reserved_word(std::string_view text) {
  // MPS words, the marker word included, match only byte for byte.
  if (text == kMpsMarkerWord) return true;
  return std::any_of(std::begin(kMpsKeywords), std::end(kMpsKeywords),
                     [text](const MpsKeyword& keyword) { return keyword.word == text; }) ||
         std::any_of(std::begin(kMpsSenseWords), std::end(kMpsSenseWords),
                     [text](const MpsSenseWord& sense) { return sense.word == text; });
}

// given_name stays empty unless the name changes. admit returns a null view when the name is
// already taken, else the stored copy. On a clash the original is kept and '#' plus a counter is
// appended, the counter for each base rising from its last value. A second and third "x" become
// "x#1" and "x#2", and the loop skips a "x#1" that is already taken.
void assign_legal_name(LegalName& entry, std::string_view candidate, LegalNameSet& names) {
  entry.given_name = {};
  std::string legal;
  std::string_view name = candidate;
  if (!is_clean(candidate)) {
    legalize_into(legal, candidate);
    name = legal;
    // The original is stored before admitting, so it is there for the rename report.
    entry.given_name = names.in_use.keep(candidate);
  }
  entry.name = names.in_use.admit(name);
  if (entry.name.data() != nullptr) return;

  if (entry.given_name.data() == nullptr) entry.given_name = names.in_use.keep(candidate);
  const std::string base(name);
  std::uint64_t& suffix = names.last_suffix[base];
  std::string numbered;
  do {
    numbered = base;
    numbered += '#';
    numbered += std::to_string(++suffix);
    entry.name = names.in_use.admit(numbered);
  } while (entry.name.data() == nullptr);
}

// Relies on every slot_ entry being -1 on entry; the second pass puts back -1 for each index it
// used. Terms keep their first-appearance order: x2 1, x5 4, x2 -1 give just x5 4, because x2's
// sum of 0 is dropped. The result is valid until the next call.
const std::vector<LinearTerm>& TermSummer::sum(const std::vector<LinearTerm>& terms) {
  summed_.clear();
  for (const LinearTerm& term : terms) {
    if (term.coefficient == 0.0) continue;
    std::int32_t& at = slot_[static_cast<std::size_t>(term.index)];
    if (at < 0) {
      at = static_cast<std::int32_t>(summed_.size());
      summed_.push_back(term);
    } else {
      summed_[static_cast<std::size_t>(at)].coefficient += term.coefficient;
    }
  }
  std::size_t kept = 0;
  for (const LinearTerm& term : summed_) {
    slot_[static_cast<std::size_t>(term.index)] = -1;
    if (term.coefficient != 0.0) summed_[kept++] = term;
  }
  summed_.resize(kept);
  return summed_;
}

bool build_model_write_table(ModelWriteTable& table, const Model& model, ModelWriteTable::Layout layout) {
  // The table is reset first, so a model refused below leaves it empty.
  table = ModelWriteTable();
  if (!record_indexes_valid(model)) return false;
  table.model = &model;
  table.columns.resize(model.variables.size());
  table.rows.resize(model.constraints.size());
  table.general_constraints.resize(model.general_constraints.size());
  assign_names(table, model);

  // The summed terms are copied out before the temporary summer is destroyed at the end of this
  // statement.
  table.objective_terms = TermSummer(model.variables.size()).sum(model.objective.linear);
  for (const LinearTerm& term : table.objective_terms)
    table.columns[static_cast<std::size_t>(term.index)].objective_coefficient = term.coefficient;
  mark_referenced_outside_matrix(table, model);
  // The by_column layout marks columns while building the entries; the other layout only marks
  // them.
  if (layout == ModelWriteTable::Layout::by_column)
    build_column_entries(table, model);
  else
    mark_referenced_in_rows(table, model);
  return true;
}

std::string format_rename_pair(const RenamePair& pair) {
  // Copied into strings because %s needs terminated text and a view need not be terminated.
  const std::string given(pair.first);
  const std::string legal(pair.second);
  return format_string("[%s] в [%s]", given.c_str(), legal.c_str());
}

void format_rename_list(const VelquoraLogOptions& log, const char* heading, const std::vector<RenamePair>& pairs) {
  // At most three pairs are listed; with five pairs, three are listed and 2 is passed to message
  // 498 for the rest.
  constexpr std::size_t kListed = 3;
  std::string text = heading;
  for (std::size_t i = 0; i < pairs.size() && i < kListed; ++i) {
    if (i != 0) text += ", ";
    text += format_rename_pair(pairs[i]);
  }
  if (pairs.size() > kListed) text += format_string(MessageCatalog::get_message(498), pairs.size() - kListed);
  text += '\n';
  log_text(log, LogMessageType::warning, std::move(text));
}

void report_renamed_names(const ModelWriteTable& table, const VelquoraLogOptions& log) {
  MessageCatalog::apply_locale();
  std::vector<RenamePair> pairs;
  // Column renames form one warning, and the objective, rows and general constraints share a
  // second; each is logged only when non-empty.
  for (const auto& column : table.columns) collect_renamed(column, pairs);
  if (!pairs.empty()) format_rename_list(log, MessageCatalog::get_message(496), pairs);

  pairs.clear();
  collect_renamed(table.objective, pairs);
  for (const auto& row : table.rows) collect_renamed(row, pairs);
  for (const auto& item : table.general_constraints) collect_renamed(item, pairs);
  if (!pairs.empty()) format_rename_list(log, MessageCatalog::get_message(497), pairs);
}

// Every byte below a blank, and DEL, becomes '_', so the text cannot break its line; other bytes
// pass unchanged.
std::string single_line_text(std::string_view text) {
  std::string line(text);
  for (char& c : line) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < ' ' || byte == 0x7f) c = '_';
  }
  return line;
}

}  // namespace velquora::cpp_impl
