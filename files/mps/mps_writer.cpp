/*
 * Writes a model record as an MPS file. write_mps_file first checks that the record's indexes,
 * numbers and bounds can be carried, then opens the output and builds legal names. MpsWriter then
 * emits the sections in a fixed order: NAME, OBJSENSE, ROWS, COLUMNS, RHS, RANGES, BOUNDS,
 * INDICATORS, the quadratic matrices, GENCONS and ENDATA. Every line goes through one FileWriter,
 * either by write and put calls or by reserving room, filling it and committing the end pointer.
 * ROWS, RHS and RANGES all take a constraint's type, right-hand side and range from row_form, so
 * the three sections agree. Optional sections open lazily, so a section with no lines writes no
 * header.
 */
#include "files/mps/mps_writer.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "core/gen_expr_tables.h"
#include "files/carried_bounds.h"
#include "files/column_kind.h"
#include "files/mps/column_blocks.h"
#include "files/mps/row_form.h"
#include "files/names/legal_names.h"
#include "files/record_check.h"
#include "files/text/double_text_17.h"
#include "files/text/file_writer.h"
#include "files/text/write_failure.h"

namespace velquora::cpp_impl {

namespace {

// Width every name field is padded to. entry_line reserves each name's own length on top of
// kEntryLineRoom, so the line has room even for a name longer than this.
constexpr std::size_t kNameWidth = 8;
// Room for an entry line beyond its two names: blanks, padding, number, '\n'.
constexpr std::size_t kEntryLineRoom = 4 + 2 * kNameWidth + 2 + 2 + kDouble17Room + 1;

// Only ±inf passes, since no finite double exceeds DBL_MAX in magnitude; a NaN compares false and
// counts as finite.
bool is_infinite(double value) { return std::fabs(value) > DBL_MAX; }

// A range is read back as its size, so a row keeps its bounds unless the
// lower one is above the upper one. An upper bound of -inf has a bound line
// only in FX (lower -inf too) and in the SC and SI lines that semi-continuous
// columns always get.
constexpr CarriedBounds kMpsCarriedBounds{
    [](double lower, double upper) { return !(lower > upper); },
    [](const record::Variable& variable) {
      // For example, a continuous column with bounds [0, -inf] fails this test and the file is
      // refused. [-inf, -inf] passes as an FX line, and a semi-continuous column passes whatever
      // its upper bound.
      const ColumnKind kind = column_kind(variable.type);
      return kind == ColumnKind::semicontinuous || kind == ColumnKind::semiinteger || variable.upper != -HUGE_VAL ||
             variable.lower == variable.upper;
    },
};

// The text with every control character replaced by '_', for a text written
// into one line.
std::string single_line_text(std::string_view text) {
  // Copies the text and replaces bytes in place; bytes at or above 0x80 are left alone, so
  // multi-byte characters survive.
  std::string line(text);
  for (char& c : line) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < ' ' || byte == 0x7f) c = '_';
  }
  return line;
}

// One coefficient of a quadratic matrix as the file lists it.
struct QuadEntry {
  // Column index of the line's first name; write_quadratic groups lines by this field only.
  std::int32_t first;
  std::int32_t second;
  double value;
};

// Writes one model's sections into the caller's FileWriter; the output, model and names are
// borrowed and must outlive the writer. Its own state is the marker counter, a scratch list reused
// by each quadratic matrix, and the number formatter.
class MpsWriter {
 public:
  MpsWriter(FileWriter& out, const record::Model& model, const LegalNames& names)
      : out_(out), model_(model), names_(names) {}

  // The calls follow the file's section order. The objective's matrix gets an empty view, whose
  // null data tells write_quadratic that it is the objective. Each constraint's matrix follows
  // under its row name, in row order.
  void write() {
    write_head();
    write_columns();
    write_rhs();
    write_ranges();
    write_bounds();
    write_indicators();
    write_quadratic(model_.objective.quadratic, {});
    for (std::size_t r = 0; r < model_.constraints.size(); ++r)
      write_quadratic(model_.constraints[r].expression.quadratic, names_.row(r));
    write_general_constraints();
    out_.write("ENDATA\n");
  }

 private:
  // A section header written only before the section's first line.
  class LazySection {
   public:
    LazySection(FileWriter& out, std::string_view header) : out_(out), header_(header) {}
    // Idempotent: only the first call writes the header, so a section with no lines leaves no
    // trace.
    void open() {
      if (written_) return;
      out_.write(header_);
      written_ = true;
    }

   private:
    FileWriter& out_;
    std::string_view header_;
    bool written_ = false;
  };

  // Reserves the widest text a double may take, formats into it, and commits only up to the end
  // the formatter returns.
  void number(double value) { out_.commit(numbers_.put(out_.reserve(kDouble17Room), value)); }
  void padded(std::string_view name) { out_.write_padded(name, kNameWidth); }

  // "    <a>  <b>  <value>" with both names padded.
  void entry_line(std::string_view first, std::string_view second, double value) {
    // One reservation covers the whole line; each put returns where the next piece starts, and
    // commit takes the final position.
    char* at = out_.reserve(first.size() + second.size() + kEntryLineRoom);
    at = FileWriter::put_text(at, "    ");
    at = FileWriter::put_padded(at, first, kNameWidth);
    at = FileWriter::put_text(at, "  ");
    at = FileWriter::put_padded(at, second, kNameWidth);
    at = FileWriter::put_text(at, "  ");
    at = numbers_.put(at, value);
    *at++ = '\n';
    out_.commit(at);
  }

  // "<prefix><name>  <value>" or "<prefix><name>" for a bound without value.
  void vector_line(std::string_view prefix, std::string_view name, double value) {
    // The prefix holds the leading blank, the bound or vector name and its padding, e.g. "
    // RHS_V     ", so the item name starts in the same column on every line.
    out_.write(prefix);
    padded(name);
    out_.write("  ");
    number(value);
    out_.put('\n');
  }
  // Same layout without a value, for the FR, MI and BV bounds.
  void flag_line(std::string_view prefix, std::string_view name) {
    out_.write(prefix);
    padded(name);
    out_.put('\n');
  }

  // The objective is the single N row, listed first. Each constraint follows in index order with
  // the type row_form gives it, so a constraint with no finite bound is also written as an N row.
  void write_head() {
    out_.write("NAME        ");
    out_.write(single_line_text(model_.name));
    out_.write("\nOBJSENSE\n  ");
    // Any sense other than minimize is written as MAX.
    out_.write(model_.sense != objective_sense::minimize ? "MAX" : "MIN");
    out_.write("\nROWS\n N  ");
    padded(names_.objective());
    out_.put('\n');
    for (std::size_t r = 0; r < model_.constraints.size(); ++r) {
      out_.put(' ');
      out_.put(row_form(model_.constraints[r]).type);
      out_.write("  ");
      padded(names_.row(r));
      out_.put('\n');
    }
  }

  // "    MARK%04d  'MARKER'                 <kind>"
  void marker(std::string_view kind) {
    // Sixteen bytes hold any int. The counter is zero-padded to four digits: 7 gives MARK0007,
    // while 12345 already has five digits and gets no padding, giving MARK12345.
    char digits[16];
    const char* end = std::to_chars(digits, digits + sizeof digits, marker_count_++).ptr;
    out_.write("    MARK");
    for (auto length = end - digits; length < 4; ++length) out_.put('0');
    out_.write(std::string_view(digits, static_cast<std::size_t>(end - digits)));
    out_.write("  'MARKER'                 ");
    out_.write(kind);
    out_.put('\n');
  }

  // Consecutive integer columns share one INTORG…INTEND block. A marker goes out whenever the kind
  // changes between columns, and a final INTEND closes a block still open after the last column.
  void write_columns() {
    out_.write("COLUMNS\n");
    bool in_integer_block = false;
    const std::string_view objective = names_.objective();
    ColumnBlocks(model_, 0, &names_).for_each_column([&](std::size_t c, ConstSpan<ColumnBlocks::Entry> entries) {
      // Only plain integer columns open a block; semi-integer ones stay outside and carry their
      // type in their SI bound line.
      const bool integer = column_kind(model_.variables[c].type) == ColumnKind::integer;
      if (integer != in_integer_block) {
        marker(integer ? "'INTORG'" : "'INTEND'");
        in_integer_block = integer;
      }
      const std::string_view name = names_.column(c);
      // The objective's entry, when present, is the first of the column's entries and goes on the
      // first line; the loop below skips it.
      const bool has_objective = !entries.empty() && entries.begin()->row == ColumnBlocks::kObjectiveRow;
      // A column in no row still gets a line, so the reader learns of it.
      if (has_objective || entries.empty())
        entry_line(name, objective, has_objective ? entries.begin()->coefficient : 0.0);
      for (const auto& entry : entries)
        if (entry.row != ColumnBlocks::kObjectiveRow) entry_line(name, entry.name, entry.coefficient);
    });
    if (in_integer_block) marker("'INTEND'");
  }

  // Written even when empty: CoinUtils' reader (clp, cbc) refuses a BOUNDS or
  // RANGES section that follows COLUMNS directly.
  void write_rhs() {
    // The objective's constant goes in negated, moved across the way row_form moves each row's
    // constant; e.g. a constant 5 gives RHS -5. N rows and rows with a zero right-hand side get no
    // line.
    out_.write("RHS\n");
    if (model_.objective.constant != 0.0) vector_line("    RHS_V     ", names_.objective(), -model_.objective.constant);
    for (std::size_t r = 0; r < model_.constraints.size(); ++r) {
      const RowForm row = row_form(model_.constraints[r]);
      if (row.type == 'N' || row.rhs == 0.0) continue;
      vector_line("    RHS_V     ", names_.row(r), row.rhs);
    }
  }

  // Only rows with two different finite bounds get a nonzero range; row_form leaves it 0
  // otherwise, so E, G and one-sided L rows get no line.
  void write_ranges() {
    LazySection section(out_, "RANGES\n");
    for (std::size_t r = 0; r < model_.constraints.size(); ++r) {
      const double range = row_form(model_.constraints[r]).range;
      if (range == 0.0) continue;
      section.open();
      vector_line("    RANGE     ", names_.row(r), range);
    }
  }

  // Only a continuous column with bounds [0, +inf] is skipped; any other column, including an
  // integer one with those bounds, gets at least one line.
  void write_bounds() {
    LazySection section(out_, "BOUNDS\n");
    for (std::size_t c = 0; c < model_.variables.size(); ++c) {
      const record::Variable& variable = model_.variables[c];
      if (variable.type == variable_type::continuous && variable.lower == 0.0 && variable.upper > DBL_MAX) continue;
      section.open();
      write_bound(names_.column(c), column_kind(variable.type), variable.lower, variable.upper);
    }
  }

  void write_bound(std::string_view name, ColumnKind kind, double lower, double upper) {
    // Semi-continuous kinds always carry both lines: their type lives in SC/SI.
    if (kind == ColumnKind::semicontinuous || kind == ColumnKind::semiinteger) {
      // The SC or SI line carries the upper bound and the LO line the lower one, written even when
      // the lower bound is 0.
      vector_line(kind == ColumnKind::semicontinuous ? " SC BOUND     " : " SI BOUND     ", name, upper);
      vector_line(" LO BOUND     ", name, lower);
      return;
    }
    // Equal bounds take one FX line before any kind-specific handling, so a fixed integer column
    // is written as FX too.
    if (upper == lower) return vector_line(" FX BOUND     ", name, lower);
    if (is_infinite(lower) && is_infinite(upper)) return flag_line(" FR BOUND     ", name);
    // A reader completes a lone upper bound with lower 0, or -inf when it is
    // negative; a lower bound is written whenever that would be wrong.
    const bool lower_differs_from_default = lower != 0.0 || (!is_infinite(upper) && upper < 0.0);
    // Integer bounds [0, 1] become BV. Otherwise the lower side is MI for -inf, or LI when it
    // differs from the reader's default or the upper bound is infinite, so [0, +inf] still gives
    // LI 0. The upper side gets UI only when finite; e.g. [-inf, 7] gives MI then UI 7.
    if (kind == ColumnKind::integer) {
      if (lower == 0.0 && upper == 1.0) return flag_line(" BV BOUND     ", name);
      if (lower < -DBL_MAX)
        flag_line(" MI BOUND     ", name);
      else if (lower_differs_from_default || is_infinite(upper))
        vector_line(" LI BOUND     ", name, lower);
      if (!is_infinite(upper)) vector_line(" UI BOUND     ", name, upper);
      return;
    }
    // Continuous examples: [2, +inf] gives LO 2 alone, [0, 5] gives UP 5 alone, [-5, 5] gives LO
    // -5 then UP 5, and [-inf, 4] gives MI then UP 4.
    if (lower < -DBL_MAX)
      flag_line(" MI BOUND     ", name);
    else if (lower_differs_from_default)
      vector_line(" LO BOUND     ", name, lower);
    if (!is_infinite(upper)) vector_line(" UP BOUND     ", name, upper);
  }

  // Rows with a negative indicator_variable are plain rows. Each other row gets one IF line with
  // its row name, the column's name, and 1 for any nonzero indicator_value, else 0.
  void write_indicators() {
    LazySection section(out_, "INDICATORS\n");
    for (std::size_t r = 0; r < model_.constraints.size(); ++r) {
      const record::Constraint& constraint = model_.constraints[r];
      if (constraint.indicator_variable < 0) continue;
      section.open();
      out_.write(" IF ");
      padded(names_.row(r));
      out_.write("  ");
      padded(column_name(constraint.indicator_variable));
      out_.write("  ");
      out_.put(constraint.indicator_value != 0 ? '1' : '0');
      out_.put('\n');
    }
  }

  // The matrix of 1/2 x'Qx for the objective (no row name), of x'Qx for a row.
  void write_quadratic(const std::vector<record::QuadTerm>& terms, std::string_view row) {
    if (terms.empty()) return;
    const bool objective = row.data() == nullptr;
    if (objective) {
      out_.write("QMATRIX\n");
    } else {
      out_.write("QCMATRIX   ");
      out_.write(row);
      out_.put('\n');
    }
    // Worked example for the objective: a term 3·x² becomes entry 6, which ½x'Qx turns back into
    // 3, and 4·x·y becomes entries (x, y) 4 and (y, x) 4, giving ½·8 = 4. In a row, 3·x² stays 3
    // and 4·x·y becomes two entries of 2.
    const double square_factor = objective ? 2.0 : 1.0;
    const double cross_factor = objective ? 1.0 : 0.5;
    quad_entries_.clear();
    for (const record::QuadTerm& term : terms) {
      // Zero coefficients are dropped, so a matrix of only zero terms still gets its header but no
      // lines.
      if (term.coefficient == 0.0) continue;
      if (term.index1 == term.index2) {
        quad_entries_.push_back({term.index1, term.index1, term.coefficient * square_factor});
      } else {
        quad_entries_.push_back({term.index1, term.index2, term.coefficient * cross_factor});
        quad_entries_.push_back({term.index2, term.index1, term.coefficient * cross_factor});
      }
    }
    // The sort is stable, so within one first column the entries keep the order they were pushed
    // in. Lines are grouped by first column but not ordered by the second.
    std::stable_sort(quad_entries_.begin(), quad_entries_.end(),
                     [](const QuadEntry& a, const QuadEntry& b) { return a.first < b.first; });
    for (const QuadEntry& entry : quad_entries_)
      entry_line(column_name(entry.first), column_name(entry.second), entry.value);
  }

  // Each general constraint becomes an NL line with its name, then a line with its result column,
  // then one line per node. A node line holds the type's name; then a number for a constant, a
  // column name for a variable, or -1; then the node's parent.
  void write_general_constraints() {
    LazySection section(out_, "GENCONS\n");
    for (std::size_t g = 0; g < model_.general_constraints.size(); ++g) {
      const record::GeneralConstraintItem& item = model_.general_constraints[g];
      section.open();
      out_.write(" NL ");
      out_.write(names_.general_constraint(g));
      out_.write("\n    ");
      out_.write(column_name(item.variable));
      out_.put('\n');
      for (const record::GenExprItem& node : item.nodes) {
        out_.write("    ");
        out_.write(gen_expr_type_name(static_cast<gen_expr_type>(node.type)));
        out_.put(' ');
        if (node.type == gen_expr_type::constant)
          number(node.value.constant);
        else if (node.type == gen_expr_type::variable)
          out_.write(column_name(node.value.variable));
        else
          out_.write("-1");
        out_.put(' ');
        out_.write_int(node.parent);
        out_.put('\n');
      }
    }
  }

  // The cast relies on write_mps_file having run record_indexes_valid before the writer is built.
  std::string_view column_name(std::int32_t index) const { return names_.column(static_cast<std::size_t>(index)); }

  FileWriter& out_;
  const record::Model& model_;
  const LegalNames& names_;
  // Counts markers across the whole file, starting from MARK0000, so each INTORG and INTEND line
  // has a distinct name.
  int marker_count_ = 0;
  // Kept as a member so its capacity carries over from one quadratic matrix to the next.
  std::vector<QuadEntry> quad_entries_;
  Double17gMemo numbers_;
};

}  // namespace

// The model is checked before the file is opened. The holder's names are released once writing
// ends, and the rename report is logged only after the file closes without error. Each failure
// returns false through a report call.
bool write_mps_file(const record::Model& model, const char* path, const VelquoraLogOptions& log) {
  if (!record_indexes_valid(model) || !numbers_carried(model, log) || !bounds_carried(model, kMpsCarriedBounds, log))
    return report_unwritable_file(log, path);
  FileWriter out;
  if (!out.open(path)) return report_unopenable_file(log, path);
  LegalNames names(model);
  MpsWriter(out, model, names).write();
  names.release_holder();
  if (!out.close()) return report_unwritable_file(log, path);
  names.report(log);
  return true;
}

}  // namespace velquora::cpp_impl
