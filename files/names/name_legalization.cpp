#include "files/names/name_legalization.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>

#include "core/format.h"
#include "core/message_catalog.h"
#include "files/mps/column_blocks.h"
#include "files/mps/mps_keywords.h"
#include "files/mps/mps_sense_words.h"
#include "files/names/legal_names.h"
#include "files/record_check.h"

namespace velquora::cpp_impl {

namespace {

constexpr std::string_view kLpOperatorCharacters = "\\:+<>^=/-*[];";
constexpr std::string_view kMpsMarkerWord = "'MARKER'";
constexpr std::size_t kLongestReservedWord = 15;  // "semi-continuous"

// Blanks and other control characters end a field or a line in one reader
// or the other; the operator characters split LP names.
bool is_illegal_character(unsigned char c) {
  static const std::array<bool, 256> illegal = [] {
    std::array<bool, 256> table{};
    for (unsigned c = 0; c <= ' '; ++c) table[c] = true;
    table[0x7f] = true;
    for (char c : kLpOperatorCharacters) table[static_cast<unsigned char>(c)] = true;
    return table;
  }();
  return illegal[c];
}

// The first bytes a reserved word can start with (an LP word in either case,
// an MPS word as it is), so most names are cleared without a look-up.
bool may_be_reserved(unsigned char first) {
  static const std::array<bool, 256> starts = [] {
    std::array<bool, 256> table{};
    for (std::string_view word : kLpReservedWordList) {
      const auto c = static_cast<unsigned char>(word[0]);
      table[c] = true;
      if (c >= 'a' && c <= 'z') table[c - 'a' + 'A'] = true;
    }
    for (const MpsKeyword& keyword : kMpsKeywords)
      if (!keyword.word.empty()) table[static_cast<unsigned char>(keyword.word[0])] = true;
    for (const MpsSenseWord& sense : kMpsSenseWords) table[static_cast<unsigned char>(sense.word[0])] = true;
    table[static_cast<unsigned char>(kMpsMarkerWord[0])] = true;
    return table;
  }();
  return starts[first];
}

bool is_ascii_digit(unsigned char c) { return c >= '0' && c <= '9'; }

unsigned char ascii_lower(unsigned char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c - 'A' + 'a') : c;
}

bool starts_with_ignoring_case(std::string_view text, std::string_view lower_prefix) {
  if (text.size() < lower_prefix.size()) return false;
  for (std::size_t i = 0; i < lower_prefix.size(); ++i)
    if (ascii_lower(static_cast<unsigned char>(text[i])) != lower_prefix[i]) return false;
  return true;
}

// Whether a number reader would take something from the start of the text
// (which holds no blank and no sign): digits, ".5", inf..., nan...
bool starts_like_number(std::string_view text) {
  if (text.empty()) return false;
  const auto c0 = static_cast<unsigned char>(text[0]);
  if (is_ascii_digit(c0)) return true;
  if (c0 == '.') return text.size() > 1 && is_ascii_digit(static_cast<unsigned char>(text[1]));
  return starts_with_ignoring_case(text, "inf") || starts_with_ignoring_case(text, "nan");
}

bool is_reserved(std::string_view text) {
  return !text.empty() && may_be_reserved(static_cast<unsigned char>(text[0])) &&
         (is_lp_reserved_word(text) || is_mps_reserved_word(text));
}

// A name the set and the names outside it do not hold yet, entered in both.
std::string_view admit(LegalNameSet& names, std::string_view text) {
  if (names.outside != nullptr && names.outside->taken(text)) return {};
  const std::string_view admitted = names.in_use.admit(text);
  if (names.outside != nullptr && admitted.data() != nullptr) names.outside->mark(admitted);
  return admitted;
}

}  // namespace

bool is_legal_name(std::string_view text) {
  if (text.empty() || starts_like_number(text) || is_reserved(text)) return false;
  return std::none_of(text.begin(), text.end(),
                      [](char c) { return is_illegal_character(static_cast<unsigned char>(c)); });
}

namespace {

void legalize_into(std::string& out, std::string_view candidate) {
  out.assign(candidate);
  for (char& c : out)
    if (is_illegal_character(static_cast<unsigned char>(c))) c = '_';
  if (out.empty()) out = "name";
  if (starts_like_number(out) || is_reserved(out)) out.insert(out.begin(), '_');
}

bool is_infinite(double value) { return std::fabs(value) > DBL_MAX; }

void assign_names(ModelWriteTable& table, const Model& model) {
  auto names = std::make_shared<LegalNames>(model);
  for (std::size_t i = 0; i < model.variables.size(); ++i) {
    table.columns[i].kind = column_kind(model.variables[i].type);
    static_cast<LegalName&>(table.columns[i]) = names->column_entry(i);
  }
  table.objective = names->objective_entry();
  for (std::size_t i = 0; i < model.constraints.size(); ++i) {
    static_cast<LegalName&>(table.rows[i]) = names->row_entry(i);
    static_cast<RowForm&>(table.rows[i]) = row_form(model.constraints[i]);
  }
  for (std::size_t i = 0; i < model.general_constraints.size(); ++i)
    table.general_constraints[i] = names->general_constraint_entry(i);
  // The holder's texts stay where they are; the table reads no more of them.
  names->release_holder();
  table.names = std::move(names);
}

// Columns named outside the matrix: objective, quadratic terms, indicators
// and general constraints.
void mark_referenced_outside_matrix(ModelWriteTable& table, const Model& model) {
  auto mark = [&table](std::int32_t index) { table.columns[static_cast<std::size_t>(index)].referenced = true; };
  auto mark_quadratic = [&mark](const std::vector<QuadTerm>& terms) {
    for (const QuadTerm& term : terms) {
      if (term.coefficient == 0.0) continue;
      mark(term.index1);
      mark(term.index2);
    }
  };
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
  TermSummer summer(model.variables.size());
  for (const Constraint& row : model.constraints)
    for (const LinearTerm& term : summer.sum(row.expression.linear))
      table.columns[static_cast<std::size_t>(term.index)].referenced = true;
}

void build_column_entries(ModelWriteTable& table, const Model& model) {
  std::vector<std::size_t>& starts = table.column_starts;
  std::vector<ModelWriteTable::ColumnEntry> entries;
  starts.assign(1, 0);
  ColumnBlocks(model).for_each_column([&](std::size_t c, ConstSpan<ColumnBlocks::Entry> column) {
    for (const ColumnBlocks::Entry& entry : column)
      if (entry.row != ColumnBlocks::kObjectiveRow) entries.push_back({entry.row, entry.coefficient});
    if (entries.size() != starts.back()) table.columns[c].referenced = true;
    starts.push_back(entries.size());
  });
  table.column_entries.reset(new ModelWriteTable::ColumnEntry[entries.size()]);
  std::copy(entries.begin(), entries.end(), table.column_entries.get());
}

}  // namespace

RowForm row_form(const Constraint& constraint) {
  RowForm row;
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
  return row;
}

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

const std::unordered_set<std::string_view>& LpReservedWords() {
  static const std::unordered_set<std::string_view> words(std::begin(kLpReservedWordList),
                                                          std::end(kLpReservedWordList));
  return words;
}

bool is_lp_reserved_word(std::string_view text) {
  if (text.empty() || text.size() > kLongestReservedWord) return false;
  char lower[kLongestReservedWord];
  for (std::size_t i = 0; i < text.size(); ++i)
    lower[i] = static_cast<char>(ascii_lower(static_cast<unsigned char>(text[i])));
  return LpReservedWords().count(std::string_view(lower, text.size())) != 0;
}

bool is_mps_reserved_word(std::string_view text) {
  if (text == kMpsMarkerWord) return true;
  return std::any_of(std::begin(kMpsKeywords), std::end(kMpsKeywords),
                     [text](const MpsKeyword& keyword) { return keyword.word == text; }) ||
         std::any_of(std::begin(kMpsSenseWords), std::end(kMpsSenseWords),
                     [text](const MpsSenseWord& sense) { return sense.word == text; });
}

void assign_legal_name(LegalName& entry, std::string_view candidate, LegalNameSet& names) {
  entry.given_name = {};
  std::string legal;
  std::string_view name = candidate;
  if (!is_legal_name(candidate)) {
    legalize_into(legal, candidate);
    name = legal;
    entry.given_name = names.in_use.keep(candidate);
  }
  entry.name = admit(names, name);
  if (entry.name.data() != nullptr) return;

  if (entry.given_name.data() == nullptr) entry.given_name = names.in_use.keep(candidate);
  const std::string base(name);
  std::uint64_t& suffix = names.last_suffix[base];
  std::string numbered;
  do {
    numbered = base;
    numbered += '#';
    numbered += std::to_string(++suffix);
    entry.name = admit(names, numbered);
  } while (entry.name.data() == nullptr);
}

const std::vector<LinearTerm>& TermSummer::sum(const std::vector<LinearTerm>& terms) {
  summed_.clear();
  summed_.reserve(terms.size());  // at once: growing would hold two copies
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
  table = ModelWriteTable();
  if (!record_indexes_valid(model)) return false;
  table.model = &model;
  table.columns.resize(model.variables.size());
  table.rows.resize(model.constraints.size());
  table.general_constraints.resize(model.general_constraints.size());
  assign_names(table, model);

  table.objective_terms = TermSummer(model.variables.size()).sum(model.objective.linear);
  for (const LinearTerm& term : table.objective_terms)
    table.columns[static_cast<std::size_t>(term.index)].objective_coefficient = term.coefficient;
  mark_referenced_outside_matrix(table, model);
  if (layout == ModelWriteTable::Layout::by_column)
    build_column_entries(table, model);
  else
    mark_referenced_in_rows(table, model);
  return true;
}

std::string format_rename_pair(const RenamePair& pair) {
  const std::string given(pair.first);
  const std::string legal(pair.second);
  return format_string("[%s] в [%s]", given.c_str(), legal.c_str());
}

void format_rename_list(const VelquoraLogOptions& log, const char* heading, const std::vector<RenamePair>& pairs) {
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
  if (table.names) table.names->report(log);
}

std::string single_line_text(std::string_view text) {
  std::string line(text);
  for (char& c : line) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < ' ' || byte == 0x7f) c = '_';
  }
  return line;
}

}  // namespace velquora::cpp_impl
