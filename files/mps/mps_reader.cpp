// Reading an MPS file, on the caller's thread:
//   read()             the section state machine: each section's function
//                      reads its lines and returns the keyword that ended it
//   ROWS               rows and the objective enter this read's row index;
//                      at its end their names enter the names holder, in one
//                      batch, and their records are made
//   COLUMNS            columns enter the column index (their names enter the
//                      names holder at the end of the section, in one batch);
//                      entries go through the row entry queue (its own file:
//                      the look-ahead that hides cache misses of large
//                      files) and are kept per column until the end
//   RHS, RANGES,       look rows and columns up in this read's indexes,
//   BOUNDS, ...        never in the names holder
//   ENDATA             rows get their bounds from kind, RHS and range, and
//                      the entries move into their rows
// Messages are logged here, in file order; any failure returns null.

#include "files/mps/mps_reader.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/gen_expr_tables.h"
#include "core/huge_pages.h"
#include "core/name_table.h"
#include "core/names_holder_bulk_entry.h"
#include "core/number_text.h"
#include "files/mps/column_entries.h"
#include "files/mps/mps_bound_fields.h"
#include "files/mps/mps_fields.h"
#include "files/mps/mps_keywords.h"
#include "files/mps/mps_reader_messages.h"
#include "files/mps/mps_sense_words.h"
#include "files/mps/row_entry_queue.h"
#include "files/text/buffered_input.h"
#include "velquora/names_holder.h"

namespace velquora::cpp_impl {

namespace {

namespace msg = mps_messages;

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr std::int32_t kNoPosition = -1;
constexpr std::int32_t kObjectiveRow = -2;
constexpr int kWarning = LogMessageType::warning;
constexpr int kError = LogMessageType::error;

// A row's type. Until the end of the file the row's lower bound holds its
// right-hand side and its upper bound its range, so that the RHS and RANGES
// sections give the same bounds in either order.
struct RowKind {
  char kind = 'N';
  bool has_range = false;
};

// What COLUMNS entries need of their row, apart from the rest so that the
// rows' lines of a large file stay in cache.
struct RowTally {
  std::int32_t last_column = -1;  // the column that last wrote to the row
  std::int32_t term_count = 0;
};

// The sides of a column's bounds that one BOUNDS section gave.
enum : std::uint8_t { kLowerGiven = 1, kUpperGiven = 2 };

std::string text(std::string_view view) { return std::string(view); }

bool equal_ignoring_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const char x = (a[i] >= 'a' && a[i] <= 'z') ? static_cast<char>(a[i] - 'a' + 'A') : a[i];
    if (x != b[i]) return false;
  }
  return true;
}

std::string_view section_word(MpsKey key) {
  for (const MpsKeyword& keyword : kMpsKeywords)
    if (keyword.key == key) return keyword.word;
  return {};
}

double bound_side(MpsBoundSide side, double constant, double value, double current) {
  switch (side) {
    case MpsBoundSide::value: return value;
    case MpsBoundSide::constant: return constant;
    case MpsBoundSide::keep: break;
  }
  return current;
}

std::uint64_t unordered_pair(std::int32_t a, std::int32_t b) {
  const auto low = static_cast<std::uint32_t>(a < b ? a : b);
  const auto high = static_cast<std::uint32_t>(a < b ? b : a);
  return (static_cast<std::uint64_t>(low) << 32) | high;
}

// Copies of the names a read defines, in large blocks: the lines they came
// from are soon gone, and this read's indexes view them to its end.
class NameCopies {
 public:
  std::string_view copy(std::string_view name) {
    if (name.size() > room_) {
      const std::size_t size = std::max(kBlockSize, name.size());
      // Not zeroed: its pages are mapped a stretch at a time as names fill it.
      blocks_.push_back(std::unique_ptr<char[]>(new char[size]));
      next_ = blocks_.back().get();
      room_ = size;
      mapped_ = next_;
    }
    char* const start = next_;
    if (start + name.size() > mapped_) {
      const std::size_t stretch =
          std::min(room_ - static_cast<std::size_t>(mapped_ - start), std::max(kMappedAhead, name.size()));
      populate_pages(mapped_, stretch);
      mapped_ += stretch;
    }
    if (!name.empty()) std::memcpy(start, name.data(), name.size());
    next_ += name.size();
    room_ -= name.size();
    return std::string_view(start, name.size());
  }

 private:
  static constexpr std::size_t kBlockSize = std::size_t{1} << 20;
  std::vector<std::unique_ptr<char[]>> blocks_;
  char* next_ = nullptr;
  char* mapped_ = nullptr;  // the block's pages before it are mapped
  std::size_t room_ = 0;
};

class MpsReader {
 public:
  explicit MpsReader(const VelquoraLogOptions& log) : log_(log) {
    // A whole batch's room at once: growing would copy and touch twice the
    // memory.
    new_names_.reserve(kNameBatch);
    new_name_owners_.reserve(kNameBatch);
  }
  MpsReader(const MpsReader&) = delete;
  MpsReader& operator=(const MpsReader&) = delete;

  std::shared_ptr<record::Model> read(const char* path);

 private:
  // Working data of one COLUMNS section.
  struct ColumnsState {
    std::vector<std::uint8_t> described;  // per column: its lines were seen
    std::string current_name;             // name of the previous line's column
    std::int32_t current = kNoPosition;
    std::int32_t objective_column = kNoPosition;  // the column that last wrote to the objective
    std::uint64_t start = 0;                      // the section's place in the file
    bool integer_block = false;                   // between INTORG and INTEND markers
  };
  // Working data of one BOUNDS section.
  struct BoundsState {
    std::vector<std::uint8_t> given;    // per column: kLowerGiven, kUpperGiven
    std::vector<std::int32_t> touched;  // the columns with a bound given
  };

  // Each section reads its lines and returns the keyword that ended it, or
  // MpsKey::fail.
  MpsKey parse_objsense();
  MpsKey parse_rows();
  MpsKey parse_columns();
  MpsKey column_line();
  MpsKey parse_rhs();
  MpsKey parse_ranges();
  MpsKey parse_bounds();
  MpsKey bound_line();
  void apply_bound(const MpsBoundType& rule, std::int32_t column, double value);
  MpsKey parse_quadratic(MpsKey section);
  MpsKey parse_indicators();
  MpsKey parse_gencons();
  MpsKey refuse(MpsKey section);

  bool apply_sense(std::string_view word);
  bool same_column(std::string_view name) const {
    return columns_.current != kNoPosition && NameTable::same_text(name, columns_.current_name);
  }
  bool switch_column(std::string_view name, std::uint64_t hash);
  void mark_integer();
  std::int32_t enter_column(std::string_view name, std::uint64_t hash);
  std::size_t expected_more_columns() const;
  bool queue_entry(std::string_view row_name, std::string_view value_field);
  bool flush_entries() { return entries_queue_.flush(); }

 public:
  // The sink of entries_queue_.
  bool commit_entry(std::string_view row_name, std::int32_t row, std::int32_t column, double value);
  void row_found(std::int32_t row) { __builtin_prefetch(&tallies_[row]); }

 private:
  bool add_entry(std::int32_t row, std::int32_t column, double value);
  // Reports a second entry of the column in the row; false.
  bool entry_repeated(std::int32_t column, std::string_view row_name);
  // A COLUMNS failure found on reading a line: the entries before it come first.
  template <class... Args>
  MpsKey fail_after_entries(int type, const char* format, Args... args) {
    if (!flush_entries()) return MpsKey::fail;
    return fail(type, format, args...);
  }
  bool set_rhs(std::string_view row_name, std::string_view value_field);
  bool set_range(std::string_view row_name, std::string_view value_field);
  // RHS and RANGES lines are (vector, row, value[, row, value]); fixed-format
  // files often leave the vector name blank, which drops the first field.
  std::size_t first_pair_field() const { return fields_.count % 2; }
  bool add_gencons_item(record::GeneralConstraintItem& item);
  void add_constraints();
  void finish_rows();

  bool next_line(bool skip_comments = true);
  // next_line, which also starts loading the slot of the next line's name
  // (the field given) in `index`: names are all over their index.
  bool next_line_ahead(const NameTable& index, std::size_t field);
  MpsKey keyword() const;
  std::string_view rest_of_line(std::size_t first_field) const;
  bool parse_value(std::string_view field, MpsKey section, double& value);

  // Names that define the objective, a row or a column enter the names
  // holder; names that refer to them are only looked up, in this read's own
  // indexes.
  // Until then the name's place in new_names_ stands for its id, and its
  // copy in name_copies_ for its text.
  enum class NameOf : std::uint8_t { objective, new_row, column, nothing };
  std::int32_t enter_name(std::string_view name, NameTable& index, std::int32_t position, NameOf owner) {
    return enter_name(name, NameTable::hash(name), index, position, owner);
  }
  std::int32_t enter_name(std::string_view name, std::uint64_t hash, NameTable& index, std::int32_t position,
                          NameOf owner);
  // Enters the names met since the last call in the names holder, under one
  // hold of its lock, and gives their owners their ids.
  void enter_new_names();
  // Names wait in batches of at most this many: the batch's arrays are
  // reused instead of growing with the file, and stay few pages.
  static constexpr std::size_t kNameBatch = 4096;
  // The text of a column's name, also before it entered the names holder.
  std::string column_name(std::int32_t column) const {
    const std::int32_t id = model_->variables[column].name_id;
    if (column < entered_columns_) return get_names_holder()->get_name(id);
    return std::string(new_names_[id].name);
  }
  std::int32_t find_row(std::string_view name) const { return row_index_.find(name); }
  std::int32_t find_column(std::string_view name) const { return column_index_.find(name); }

  MpsKey fail(int type, const char* message) {
    log_message(log_, type, "%s", message);
    return MpsKey::fail;
  }
  template <class... Args>
  MpsKey fail(int type, const char* format, Args... args) {
    log_message(log_, type, format, args...);
    return MpsKey::fail;
  }

  const VelquoraLogOptions& log_;
  BufferedInput input_;
  MpsFields fields_;
  std::shared_ptr<record::Model> model_;
  NameTable row_index_;  // kObjectiveRow for the objective
  NameTable column_index_;
  std::vector<RowKind> row_kinds_;
  std::vector<std::int32_t> new_row_name_ids_;  // rows read but not yet in the record
  std::vector<ProcessName> new_names_;          // not yet in the names holder
  struct NameOwner {
    NameOf of;
    std::int32_t position;  // in new_row_name_ids_ or the columns
  };
  std::vector<NameOwner> new_name_owners_;
  NameCopies name_copies_;
  std::int32_t entered_columns_ = 0;  // the columns whose names are in the names holder
  std::vector<RowTally> tallies_;
  ColumnEntries entries_;
  RowEntryQueue<MpsReader> entries_queue_{row_index_, *this};
  ColumnsState columns_;
  BoundsState bounds_;
};

std::shared_ptr<record::Model> MpsReader::read(const char* path) {
  if (!open_input_file(input_, path)) return nullptr;
  // The record's own reservations cover most files; larger ones grow by
  // doubling, which costs less than reserving for the largest up front.
  model_ = std::make_shared<record::Model>();
  // Large files fill the columns a huge page at a time.
  advise_huge_pages(model_->variables.data(), model_->variables.capacity() * sizeof(record::Variable));

  MpsKey key = MpsKey::none;
  for (;;) {
    enter_new_names();
    if (!new_row_name_ids_.empty()) add_constraints();
    switch (key) {
      case MpsKey::fail: return nullptr;
      // The NAME line has no lasting effect (the record is named after the
      // file), and MAX, MIN and data lines outside a section are ignored.
      case MpsKey::none:
      case MpsKey::name:
      case MpsKey::max:
      case MpsKey::min: key = next_line() ? keyword() : MpsKey::fail; break;
      case MpsKey::objsense: key = parse_objsense(); break;
      case MpsKey::rows: key = parse_rows(); break;
      case MpsKey::columns: key = parse_columns(); break;
      case MpsKey::rhs: key = parse_rhs(); break;
      case MpsKey::ranges: key = parse_ranges(); break;
      case MpsKey::bounds: key = parse_bounds(); break;
      case MpsKey::qsection:
      case MpsKey::qmatrix:
      case MpsKey::quadobj:
      case MpsKey::qcmatrix: key = parse_quadratic(key); break;
      case MpsKey::indicators: key = parse_indicators(); break;
      case MpsKey::gencons: key = parse_gencons(); break;
      case MpsKey::csection:
      case MpsKey::delayedrows:
      case MpsKey::modelcuts:
      case MpsKey::sets:
      case MpsKey::sos:
      case MpsKey::pwlobj:
      case MpsKey::pwlnam:
      case MpsKey::pwlcon: key = refuse(key); break;
      case MpsKey::endata: {
        // The input's block is freed first: the rows' terms need the room.
        input_ = BufferedInput();
        finish_rows();
        model_->source_path = path;
        model_->name = std::filesystem::path(path).filename().string();
        return std::move(model_);
      }
    }
  }
}

// ---------------------------------------------------------------- lines

bool MpsReader::next_line(bool skip_comments) {
  std::string_view line;
  while (read_input_line(input_, line)) {
    if (skip_comments && !line.empty() && line.front() == '*') continue;
    split_mps_fields(line, fields_);
    if (fields_.count != 0) return true;
  }
  return false;
}

bool MpsReader::next_line_ahead(const NameTable& index, std::size_t field) {
  if (!next_line()) return false;
  const std::string_view next = unread_input(input_);
  // A column's lines come together: a next line that starts as this one up
  // to the end of its first field names the same column, found already.
  if (field == 0) {
    const std::string_view line = fields_.line;
    const auto first_end = static_cast<std::size_t>(fields_[0].data() + fields_[0].size() - line.data());
    if (next.size() > first_end && is_mps_blank(next[first_end]) &&
        NameTable::same_bytes(next.data(), line.data(), first_end))
      return true;
  }
  const std::string_view name = peek_mps_field(next, field);
  if (!name.empty()) index.prefetch(NameTable::hash(name));
  return true;
}

MpsKey MpsReader::keyword() const { return mps_keyword_of(fields_[0]); }

// The line from the given field on, without trailing blanks.
std::string_view MpsReader::rest_of_line(std::size_t first_field) const {
  const std::string_view line = fields_.line;
  std::size_t begin = static_cast<std::size_t>(fields_[first_field].data() - line.data());
  std::size_t end = line.size();
  while (end > begin && is_mps_blank(line[end - 1])) --end;
  return line.substr(begin, end - begin);
}

bool MpsReader::parse_value(std::string_view field, MpsKey section, double& value) {
  if (parse_double(field, value)) return true;
  fail(kError, msg::kBadNumber, text(field).c_str(), text(section_word(section)).c_str());
  return false;
}

// ---------------------------------------------------------------- OBJSENSE

bool MpsReader::apply_sense(std::string_view word) {
  for (const MpsSenseWord& sense : kMpsSenseWords) {
    if (equal_ignoring_case(word, sense.word)) {
      model_->sense = sense.sense;
      return true;
    }
  }
  fail(kError, msg::kObjsenseWord, text(word).c_str());
  return false;
}

// The sense may stand on the keyword line or on the lines that follow it.
MpsKey MpsReader::parse_objsense() {
  if (fields_.count > 1 && !apply_sense(rest_of_line(1))) return MpsKey::fail;
  while (next_line()) {
    const MpsKey key = keyword();
    if (key != MpsKey::none && key != MpsKey::max && key != MpsKey::min) return key;
    if (!apply_sense(rest_of_line(0))) return MpsKey::fail;
  }
  return MpsKey::fail;
}

// ---------------------------------------------------------------- ROWS

MpsKey MpsReader::parse_rows() {
  while (next_line_ahead(row_index_, 1)) {
    if (const MpsKey key = keyword(); key != MpsKey::none) return key;
    if (fields_.count < 2) return MpsKey::fail;
    const std::string_view type = fields_[0];
    const std::string_view name = fields_[1];
    if (find_row(name) != kNoPosition) {
      new_names_.push_back({name_copies_.copy(name), NameTable::hash(name)});
      new_name_owners_.push_back({NameOf::nothing, 0});
      return fail(kWarning, msg::kDuplicateRowName, text(name).c_str());
    }
    record::LinearTerms& objective = model_->objective;
    if (type == "N" && objective.name_id == -1) {
      objective.name_id = enter_name(name, row_index_, kObjectiveRow, NameOf::objective);
      objective.linear.clear();
      objective.quadratic.clear();
      objective.constant = 0.0;
      continue;
    }
    // Only the first character counts: G, GE and Gx are all G rows.
    const char kind = type[0];
    if (kind != 'G' && kind != 'E' && kind != 'L' && kind != 'N')
      return fail(kError, msg::kUnknownRowType, text(type).c_str());

    const auto position = static_cast<std::int32_t>(row_kinds_.size());
    push_back_on_huge_pages(row_kinds_, RowKind{kind, false});
    push_back_on_huge_pages(new_row_name_ids_, enter_name(name, row_index_, position, NameOf::new_row));
    push_back_on_huge_pages(tallies_, RowTally{});
  }
  return MpsKey::fail;
}

// The record's constraints for the rows just read, allocated once (growing
// the vector row by row would copy it several times over) and mapped in
// one call.
void MpsReader::add_constraints() {
  std::vector<record::Constraint>& constraints = model_->constraints;
  reserve_on_huge_pages(constraints, constraints.size() + new_row_name_ids_.size());
  populate_pages(constraints.data() + constraints.size(), new_row_name_ids_.size() * sizeof(record::Constraint));
  for (const std::int32_t name_id : new_row_name_ids_) {
    record::Constraint& row = constraints.emplace_back();
    row.expression.name_id = name_id;
    row.lower = 0.0;  // the right-hand side
    row.upper = 0.0;  // the range
  }
  new_row_name_ids_ = std::vector<std::int32_t>();
}

// ---------------------------------------------------------------- COLUMNS

MpsKey MpsReader::parse_columns() {
  columns_ = ColumnsState();
  columns_.start = input_position(input_);
  for (RowTally& tally : tallies_) tally.last_column = kNoPosition;
  columns_.described.assign(model_->variables.size(), 0);
  while (next_line_ahead(column_index_, 0)) {
    if (const MpsKey key = column_line(); key != MpsKey::none) return key;
  }
  flush_entries();
  return MpsKey::fail;
}

// The COLUMNS line in fields_: MpsKey::none to go on, else the key that ends
// the section or MpsKey::fail.
MpsKey MpsReader::column_line() {
  if (const MpsKey key = keyword(); key != MpsKey::none) return flush_entries() ? key : MpsKey::fail;
  if (fields_.count != 3 && fields_.count != 5) return fail_after_entries(kError, msg::kColumnsFormat);
  if (fields_[1][0] == '\'' && fields_[1] == "'MARKER'") {
    if (fields_[2] != (columns_.integer_block ? "'INTEND'" : "'INTORG'"))
      return fail_after_entries(kError, msg::kMarker);
    columns_.integer_block = !columns_.integer_block;
    return MpsKey::none;
  }
  // A column's lines come together: look its name up once per run.
  const std::string_view name = fields_[0];
  if (!same_column(name) && !switch_column(name, NameTable::hash(name))) return MpsKey::fail;
  mark_integer();
  for (std::size_t pair = 1; pair < fields_.count; pair += 2)
    if (!queue_entry(fields_[pair], fields_[pair + 1])) return MpsKey::fail;
  return MpsKey::none;
}

// The position of the named column, which is added (continuous, [0, inf))
// when the name is new.
std::int32_t MpsReader::enter_column(std::string_view name, std::uint64_t hash) {
  std::int32_t column = column_index_.find(name, hash);
  if (column == kNoPosition) {
    column = static_cast<std::int32_t>(model_->variables.size());
    if (column_index_.full()) {
      const std::size_t more = expected_more_columns();
      // The index's slots are touched all over, so room for columns that
      // never come would be resident: only a small index, where that costs
      // little, follows the guess; a large one grows with the columns met.
      if (!column_index_.is_large()) column_index_.reserve(more);
      // The objective holds at most one term per column.
      reserve_on_huge_pages(model_->objective.linear, model_->variables.size() + more);
    }
    push_back_on_huge_pages(
        model_->variables,
        record::Variable{0, 0.0, kInf, enter_name(name, hash, column_index_, column, NameOf::column)});
    columns_.described.push_back(0);
  }
  return column;
}

// The columns still to come, as many per byte as so far: a table that grows
// by doubling would place its names again several times over, and a vector
// would be copied as often. The rest of the file may be other sections, or
// bytes after ENDATA, that nothing read so far tells from columns: the guess
// is at most three times the columns so far, and is advice only.
std::size_t MpsReader::expected_more_columns() const {
  const std::size_t columns = model_->variables.size();
  const std::uint64_t position = input_position(input_);
  if (position <= columns_.start || input_.file_size <= position) return 0;
  const double per_byte = static_cast<double>(columns) / static_cast<double>(position - columns_.start);
  const double more = per_byte * static_cast<double>(input_.file_size - position);
  return static_cast<std::size_t>(std::min(more, 3.0 * static_cast<double>(columns)));
}

// Makes the named column the current one; false when its lines came before.
bool MpsReader::switch_column(std::string_view name, std::uint64_t hash) {
  const std::int32_t column = enter_column(name, hash);
  if (column != columns_.current) {
    if (columns_.described[column] != 0) {
      fail_after_entries(kError, msg::kColumnRepeated, text(name).c_str());
      return false;
    }
    columns_.described[column] = 1;
    columns_.current = column;
  }
  columns_.current_name.assign(name);
  return true;
}

void MpsReader::mark_integer() {
  if (!columns_.integer_block) return;
  record::Variable& variable = model_->variables[columns_.current];
  variable.type = variable_type::integer;
  variable.lower = 0.0;
  variable.upper = 1.0;
}

std::int32_t MpsReader::enter_name(std::string_view name, std::uint64_t hash, NameTable& index, std::int32_t position,
                                   NameOf owner) {
  // Before the name is added: its owner's slot does not exist yet.
  if (new_names_.size() >= kNameBatch) enter_new_names();
  const std::string_view copy = name_copies_.copy(name);
  index.add(copy, hash, position);
  std::int32_t owner_position = position;
  if (owner == NameOf::new_row) owner_position = static_cast<std::int32_t>(new_row_name_ids_.size());
  push_back_on_huge_pages(new_names_, ProcessName{copy, hash});
  push_back_on_huge_pages(new_name_owners_, NameOwner{owner, owner_position});
  return static_cast<std::int32_t>(new_names_.size() - 1);
}

void MpsReader::enter_new_names() {
  if (new_names_.empty()) return;
  intern_process_names(new_names_.data(), new_names_.size());
  for (std::size_t k = 0; k < new_names_.size(); ++k) {
    const NameOwner owner = new_name_owners_[k];
    const std::int32_t id = new_names_[k].id;
    switch (owner.of) {
      case NameOf::objective: model_->objective.name_id = id; break;
      case NameOf::new_row: new_row_name_ids_[owner.position] = id; break;
      case NameOf::column: model_->variables[owner.position].name_id = id; break;
      case NameOf::nothing: break;
    }
  }
  new_names_.clear();
  new_name_owners_.clear();
  entered_columns_ = static_cast<std::int32_t>(model_->variables.size());
}

bool MpsReader::queue_entry(std::string_view row_name, std::string_view value_field) {
  double value = 0.0;
  if (!parse_double(value_field, value)) {
    // The entries before it come first, with their messages.
    if (!flush_entries()) return false;
    return parse_value(value_field, MpsKey::columns, value);
  }
  if (value == 0.0) return true;
  return entries_queue_.push(row_name, columns_.current, value);
}

bool MpsReader::commit_entry(std::string_view row_name, std::int32_t row, std::int32_t column, double value) {
  if (row == kNoPosition) {
    log_message(log_, kWarning, msg::kEntryUnknownRow, column_name(column).c_str(), text(row_name).c_str());
    return true;
  }
  return add_entry(row, column, value) || entry_repeated(column, row_name);
}

bool MpsReader::entry_repeated(std::int32_t column, std::string_view row_name) {
  fail(kError, msg::kEntryRepeated, column_name(column).c_str(), text(row_name).c_str());
  return false;
}

// Adds the entry of a known row; false when the column already wrote to it.
bool MpsReader::add_entry(std::int32_t row, std::int32_t column, double value) {
  std::int32_t& last_column = row == kObjectiveRow ? columns_.objective_column : tallies_[row].last_column;
  if (last_column == column) return false;
  last_column = column;
  if (row == kObjectiveRow) {
    push_back_on_huge_pages(model_->objective.linear, record::LinearTerm{column, value});
  } else {
    ++tallies_[row].term_count;
    entries_.push(column, row, value);
  }
  return true;
}

// ---------------------------------------------------------------- RHS, RANGES

MpsKey MpsReader::parse_rhs() {
  while (next_line_ahead(row_index_, 1)) {
    // RHS is the usual name of the right-hand-side vector, not a new section.
    if (const MpsKey key = keyword(); key != MpsKey::none && key != MpsKey::rhs) return key;
    if (fields_.count < 2 || fields_.count > 5) return fail(kError, msg::kRhsFormat);
    for (std::size_t pair = first_pair_field(); pair < fields_.count; pair += 2)
      if (!set_rhs(fields_[pair], fields_[pair + 1])) return MpsKey::fail;
  }
  return MpsKey::fail;
}

bool MpsReader::set_rhs(std::string_view row_name, std::string_view value_field) {
  double value = 0.0;
  if (!parse_value(value_field, MpsKey::rhs, value)) return false;
  const std::int32_t row = find_row(row_name);
  if (row == kNoPosition) {
    fail(kError, msg::kRhsUnknownRow, text(row_name).c_str());
    return false;
  }
  // The objective's right-hand side r is the constant -r.
  if (row == kObjectiveRow)
    model_->objective.constant -= value;
  else
    model_->constraints[row].lower = value;
  return true;
}

MpsKey MpsReader::parse_ranges() {
  while (next_line_ahead(row_index_, 1)) {
    if (const MpsKey key = keyword(); key != MpsKey::none) return key;
    if (fields_.count < 2 || fields_.count > 5) return fail(kError, msg::kRangesFormat);
    for (std::size_t pair = first_pair_field(); pair < fields_.count; pair += 2)
      if (!set_range(fields_[pair], fields_[pair + 1])) return MpsKey::fail;
  }
  return MpsKey::fail;
}

bool MpsReader::set_range(std::string_view row_name, std::string_view value_field) {
  double value = 0.0;
  if (!parse_value(value_field, MpsKey::ranges, value)) return false;
  const std::int32_t row = find_row(row_name);
  if (row == kNoPosition || row == kObjectiveRow) {
    fail(kError, msg::kRangesUnknownRow, text(row_name).c_str());
    return false;
  }
  RowKind& kind = row_kinds_[row];
  if (kind.kind == 'N') {
    log_message(log_, kWarning, msg::kRangeOnFreeRow, text(row_name).c_str());
    return true;
  }
  if (kind.has_range) return false;
  model_->constraints[row].upper = value;
  kind.has_range = true;
  return true;
}

// Row bounds from each row's kind, right-hand side and range; the matrix
// entries move into their rows, each row's terms allocated once.
void MpsReader::finish_rows() {
  std::vector<record::Constraint>& constraints = model_->constraints;
  for (std::size_t i = 0; i < row_kinds_.size(); ++i) {
    const RowKind& kind = row_kinds_[i];
    record::Constraint& row = constraints[i];
    const double rhs = row.lower;
    const double range = row.upper;
    switch (kind.kind) {
      case 'G':
        row.lower = rhs;
        row.upper = kind.has_range ? rhs + std::fabs(range) : kInf;
        break;
      case 'L':
        row.lower = kind.has_range ? rhs - std::fabs(range) : -kInf;
        row.upper = rhs;
        break;
      case 'E':
        row.lower = kind.has_range && range < 0.0 ? rhs + range : rhs;
        row.upper = kind.has_range && range >= 0.0 ? rhs + range : rhs;
        break;
      default:
        row.lower = -kInf;
        row.upper = kInf;
        break;
    }
  }
  // The name indexes are done with: free them before the rows' terms are
  // allocated.
  row_index_ = NameTable();
  column_index_ = NameTable();
  // Each row's terms are allocated once, when its first entry comes, so
  // that the allocator can reuse the entry chunks freed meanwhile. Entries
  // go to rows all over memory: the place of an entry's term is loaded a few
  // entries before it is written.
  std::vector<record::LinearTerm*> next_term(tallies_.size(), nullptr);
  HeapGrowthMapper heap_growth;
  entries_.drain(
      [&](std::int32_t row, std::int32_t column, double value) {
        record::LinearTerm*& next = next_term[row];
        if (next == nullptr) {
          std::vector<record::LinearTerm>& linear = constraints[row].expression.linear;
          linear.resize(tallies_[row].term_count);
          next = linear.data();
          heap_growth.map_gained_pages();
        }
        *next++ = record::LinearTerm{column, value};
      },
      [&](std::int32_t row) { __builtin_prefetch(next_term[row], 1); });
}

// ---------------------------------------------------------------- BOUNDS

MpsKey MpsReader::parse_bounds() {
  bounds_ = BoundsState();
  bounds_.given.assign(model_->variables.size(), 0);
  MpsKey end = MpsKey::fail;
  while (next_line_ahead(column_index_, 2)) {
    if (const MpsKey key = bound_line(); key != MpsKey::none) {
      end = key;
      break;
    }
  }
  if (end == MpsKey::fail) return end;
  // A lone lower bound lifts the default upper bound (also the 1 of marker
  // integers); a lone negative upper bound frees the lower one.
  for (const std::int32_t column : bounds_.touched) {
    record::Variable& variable = model_->variables[column];
    if (bounds_.given[column] == kLowerGiven)
      variable.upper = kInf;
    else if (bounds_.given[column] == kUpperGiven && variable.upper < 0.0)
      variable.lower = -kInf;
  }
  return end;
}

// The BOUNDS line in fields_: MpsKey::none to go on, else the key that ends
// the section or MpsKey::fail.
MpsKey MpsReader::bound_line() {
  if (const MpsKey key = keyword(); key != MpsKey::none) return key;
  const MpsBoundType* rule = find_mps_bound_type(fields_[0]);
  const std::size_t at = mps_bound_column_field(fields_, rule, column_index_);
  if (fields_.count < at + 1) return fail(kError, msg::kBoundsTooFewFields);
  const std::int32_t column = find_column(fields_[at]);
  if (column == kNoPosition) return fail(kError, msg::kBoundsUnknownColumn, text(fields_[at]).c_str());
  if (rule == nullptr) return fail(kError, msg::kBoundsUnknownType, text(fields_[0]).c_str());
  double value = 0.0;
  if (rule->needs_value) {
    if (fields_.count < at + 2) return fail(kError, msg::kBoundsMissingValue, text(fields_[0]).c_str());
    if (!parse_value(fields_[at + 1], MpsKey::bounds, value)) return MpsKey::fail;
  }
  apply_bound(*rule, column, value);
  return MpsKey::none;
}

void MpsReader::apply_bound(const MpsBoundType& rule, std::int32_t column, double value) {
  record::Variable& variable = model_->variables[column];
  variable.lower = bound_side(rule.lower, rule.lower_constant, value, variable.lower);
  variable.upper = bound_side(rule.upper, rule.upper_constant, value, variable.upper);
  if (rule.type != kMpsKeepType) variable.type = rule.type;
  std::uint8_t& given = bounds_.given[column];
  if (given == 0) bounds_.touched.push_back(column);
  given |= (rule.lower != MpsBoundSide::keep ? kLowerGiven : 0) | (rule.upper != MpsBoundSide::keep ? kUpperGiven : 0);
}

// ---------------------------------------------------------------- quadratic

MpsKey MpsReader::parse_quadratic(MpsKey section) {
  // QSECTION and QCMATRIX name their row; QMATRIX and QUADOBJ hold half the
  // objective's matrix; QUADOBJ and QSECTION list each off-diagonal pair once.
  const bool row_header = section == MpsKey::qsection || section == MpsKey::qcmatrix;
  const double scale = row_header ? 1.0 : 0.5;
  const bool doubled = section == MpsKey::quadobj || section == MpsKey::qsection;
  const std::string word(section_word(section));

  record::LinearTerms* target = &model_->objective;
  if (row_header) {
    if (fields_.count < 2) return MpsKey::fail;
    const std::int32_t row = find_row(fields_[1]);
    if (row == kNoPosition) return MpsKey::fail;
    if (row != kObjectiveRow) target = &model_->constraints[row].expression;
  }
  std::unordered_map<std::uint64_t, std::size_t> term_of_pair;
  while (next_line()) {
    if (!fields_.starts_with_blank)
      if (const MpsKey key = keyword(); key != MpsKey::none) return key;
    if (fields_.count != 3) return MpsKey::fail;
    double value = 0.0;
    if (!parse_value(fields_[2], section, value)) return MpsKey::fail;
    if (value == 0.0) return fail(kError, msg::kQuadraticZero, word.c_str());
    std::int32_t columns[2];
    for (int i = 0; i < 2; ++i) {
      columns[i] = find_column(fields_[i]);
      if (columns[i] == kNoPosition)
        return fail(kError, msg::kQuadraticUnknownColumn, text(fields_[i]).c_str(), word.c_str());
    }
    double coefficient = value * scale;
    if (doubled && columns[0] != columns[1]) coefficient *= 2.0;
    const auto [found, added] =
        term_of_pair.try_emplace(unordered_pair(columns[0], columns[1]), target->quadratic.size());
    if (added)
      target->quadratic.push_back(record::QuadTerm{columns[0], columns[1], coefficient});
    else
      target->quadratic[found->second].coefficient += coefficient;
  }
  return MpsKey::fail;
}

// ---------------------------------------------------------------- INDICATORS

MpsKey MpsReader::parse_indicators() {
  while (next_line()) {
    if (const MpsKey key = keyword(); key != MpsKey::none) return key;
    if (fields_.count < 4 || fields_[0] != "IF") return fail(kError, msg::kIndicatorsFormat);
    const std::int32_t row = find_row(fields_[1]);
    if (row < 0) return fail(kError, msg::kIndicatorsUnknownRow, text(fields_[1]).c_str());
    const std::int32_t column = find_column(fields_[2]);
    if (column == kNoPosition) return fail(kError, msg::kIndicatorsUnknownColumn, text(fields_[2]).c_str());
    double value = 0.0;
    if (!parse_value(fields_[3], MpsKey::indicators, value)) return MpsKey::fail;
    record::Constraint& constraint = model_->constraints[row];
    // A repeated line for the same row changes its condition, not the count.
    if (constraint.indicator_variable < 0) ++model_->indicator_count;
    constraint.indicator_variable = column;
    constraint.indicator_value = value != 0.0 ? 1 : 0;
  }
  return MpsKey::fail;
}

// ---------------------------------------------------------------- GENCONS

// Lines are "NL name", then the bound variable, then one line per node:
// type word, value, parent position.
MpsKey MpsReader::parse_gencons() {
  enum { kBeforeFirst, kAfterName, kAfterVariable } state = kBeforeFirst;
  record::GeneralConstraintItem item;
  const auto keep = [&] {
    if (!item.nodes.empty()) model_->general_constraints.push_back(std::move(item));
    item = record::GeneralConstraintItem();
  };
  while (next_line(false)) {
    if (!fields_.starts_with_blank) {
      if (const MpsKey key = keyword(); key != MpsKey::none) {
        keep();
        return key;
      }
    }
    switch (fields_.count) {
      case 2:
        if (fields_[0] != "NL") return fail(kError, msg::kGenconsFormat);
        keep();
        item.name.assign(fields_[1]);
        state = kAfterName;
        break;
      case 1:
        if (state != kAfterName) return fail(kError, msg::kGenconsUnexpectedLine, text(fields_[0]).c_str());
        item.variable = find_column(fields_[0]);
        if (item.variable == kNoPosition) return fail(kError, msg::kGenconsUnknownVariable, text(fields_[0]).c_str());
        state = kAfterVariable;
        break;
      case 3:
        if (state != kAfterVariable) return fail(kError, msg::kGenconsUnexpectedLine, text(fields_.line).c_str());
        if (!add_gencons_item(item)) return MpsKey::fail;
        break;
      default:  // other lines (comments among them) are not read
        break;
    }
  }
  return MpsKey::fail;
}

bool MpsReader::add_gencons_item(record::GeneralConstraintItem& item) {
  gen_expr_type type{};
  if (!gen_expr_type_from_name(fields_[0], type)) {
    fail(kError, msg::kGenconsUnexpectedLine, text(fields_[0]).c_str());
    return false;
  }
  int parent = 0;
  if (!parse_int(fields_[2], parent)) {
    fail(kError, msg::kBadNumber, text(fields_[2]).c_str(), "GENCONS");
    return false;
  }
  // The root comes first and every other node follows its parent.
  const auto count = static_cast<int>(item.nodes.size());
  if (count == 0 ? parent != -1 : (parent < 0 || parent >= count)) {
    fail(kError, msg::kGenconsBadParent, parent);
    return false;
  }
  switch (type) {
    case gen_expr_type::constant: {
      double value = 0.0;
      if (!parse_value(fields_[1], MpsKey::gencons, value)) return false;
      item.nodes.push_back(record::GenExprItem::make_constant(parent, value));
      break;
    }
    case gen_expr_type::variable: {
      const std::int32_t column = find_column(fields_[1]);
      if (column == kNoPosition) {
        fail(kError, msg::kGenconsUnknownVariable, text(fields_[1]).c_str());
        return false;
      }
      item.nodes.push_back(record::GenExprItem::make_variable(parent, column));
      break;
    }
    default:  // the value field of an operation is not used
      item.nodes.push_back(record::GenExprItem::make_operation(static_cast<std::int32_t>(type), parent));
      break;
  }
  return true;
}

// ---------------------------------------------------------------- refused

MpsKey MpsReader::refuse(MpsKey section) {
  switch (section) {
    case MpsKey::sets:
    case MpsKey::sos: return fail(kError, msg::kSosRefused);
    case MpsKey::csection: return fail(kError, msg::kConesRefused);
    default: return fail(kError, msg::kSectionRefused, text(section_word(section)).c_str());
  }
}

}  // namespace

std::shared_ptr<record::Model> read_mps_file(const char* path, const VelquoraLogOptions& log_options) {
  return MpsReader(log_options).read(path);
}

}  // namespace velquora::cpp_impl
