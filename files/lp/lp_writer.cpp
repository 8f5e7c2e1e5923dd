/*
 * Writes a model record as an LP file in the dialect described in lp_reader.h. write_lp_file
 * checks indexes, numbers and bounds, opens the file, builds legal names and runs LpWriter.
 * LpWriter writes the objective, constraints, bounds, name sections, general constraints and End
 * in that fixed order. Its referenced_ flags are set while general constraints, the objective and
 * the rows are written, so write_bounds must run after all of them. Its scratch string text_ is
 * rebuilt for each piece.
 */
#include "files/lp/lp_writer.h"

#include <cfloat>
#include <cmath>
#include <string_view>

#include "core/gen_expr_tables.h"
#include "core/number_text.h"
#include "files/carried_bounds.h"
#include "files/column_kind.h"
#include "files/lp/lp_line_writer.h"
#include "files/lp/term_summer.h"
#include "files/names/legal_names.h"
#include "files/names/name_block.h"
#include "files/record_check.h"
#include "files/text/file_writer.h"
#include "files/text/write_failure.h"

namespace velquora::cpp_impl {

namespace {

// Only ±inf passes, because the comparison is on the magnitude; a NaN gives false.
bool is_infinite(double value) { return std::fabs(value) > DBL_MAX; }

// Every row's bounds come back: one line gives equal bounds or one side, and
// otherwise each side gets a line under the row's name (crossed sides too),
// read back as two rows that hold together what the row held. A column's
// upper bound of -inf has no bound line.
constexpr CarriedBounds kLpCarriedBounds{
    [](double, double) { return true; },
    [](const record::Variable& variable) { return variable.upper != -HUGE_VAL; },
};

class LpWriter : private LpLineWriter {
 public:
  // Column names are taken once from the legal names. Every column starts unreferenced.
  LpWriter(FileWriter& out, const record::Model& model, const LegalNames& names)
      : LpLineWriter(out),
        model_(model),
        names_(names),
        column_names_(model.variables.size(), [&names](std::size_t c) { return names.column(c); }),
        referenced_(model.variables.size(), false),
        summer_(model.variables.size()) {}

  void write() {
    piece("\\ File written by VelQuora LP filereader");
    line_end();
    // Any sense other than minimize is written as Maximize.
    piece(model_.sense != objective_sense::minimize ? "Maximize" : "Minimize");
    line_end();
    piece(" obj:");
    // Columns a general constraint names: that section follows the bounds.
    for (const record::GeneralConstraintItem& item : model_.general_constraints) {
      mark(item.variable);
      for (const record::GenExprItem& node : item.nodes)
        if (node.type == gen_expr_type::variable) mark(node.value.variable);
    }
    // Passing true doubles the quadratic coefficients and closes the bracket with "]/ 2", the
    // objective form the reader expects.
    write_expression(summer_.sum(model_.objective.linear), model_.objective.quadratic, true);
    // A zero constant is left out; any other constant follows the terms as a signed number.
    if (model_.objective.constant != 0.0) piece(signed_number(model_.objective.constant));
    line_end();
    piece("\nSubject To");
    line_end();
    for (std::size_t r = 0; r < model_.constraints.size(); ++r) write_constraint(r);
    write_bounds();
    write_name_sections();
    write_general_constraints();
    piece("End");
    line_end();
  }

 private:
  std::string_view column_name(std::int32_t index) const { return column_names_[static_cast<std::size_t>(index)]; }
  // A column named in the text: it needs no bound line to be read back.
  void mark(std::int32_t index) { referenced_[static_cast<std::size_t>(index)] = true; }

  // Each piece of a term in place: "[ +| -][ <value>] <name>".
  void write_expression(const std::vector<record::LinearTerm>& terms, const std::vector<record::QuadTerm>& quadratic,
                        bool objective) {
    constexpr std::size_t kTermRoom = 3 + kNumberPieceRoom + 2 + 1;
    bool first = true;
    for (const record::LinearTerm& term : terms) {
      mark(term.index);
      const std::string_view name = column_name(term.index);
      char* at = begin_pieces(name.size() + kTermRoom);
      const double c = term.coefficient;
      // A coefficient of ±1 writes only its sign, and a first +1 writes nothing before the name;
      // e.g. terms 1·x, -1·y, 2.5·z give " x - y +", then 2.5, then " z".
      if (c == 1.0) {
        if (!first) at = put_piece(at, " +");
      } else if (c == -1.0) {
        at = put_piece(at, " -");
      } else {
        if (c < 0.0)
          at = put_piece(at, " -");
        else if (c > 0.0 && !first)
          at = put_piece(at, " +");
        at = put_number_piece(at, std::fabs(c));
      }
      at = put_piece(at, " ");
      end_pieces(put_piece(at, name));
      first = false;
    }
    // This trailing blank separates the expression from the relation or bracket that follows.
    piece(" ");
    if (quadratic.empty()) return;
    // "+ [" joins the quadratic part to a linear part; with no linear terms the bracket stands
    // alone.
    piece(terms.empty() ? "[" : "+ [");
    // In the objective 1.5·x·y is written as "3 x * y ]/ 2", so it reads back as 1.5.
    const double factor = objective ? 2.0 : 1.0;
    std::size_t quadratic_written = 0;
    for (const record::QuadTerm& term : quadratic) {
      // Zero terms are skipped, and quadratic_written counts only the terms actually written, so
      // the first term written gets no " +".
      if (term.coefficient == 0.0) continue;
      mark(term.index1);
      mark(term.index2);
      const double v = term.coefficient * factor;
      text_.clear();
      if (v < 0.0)
        text_ += " -";
      else if (v > 0.0 && quadratic_written > 0)
        text_ += " +";
      // A magnitude of 1 writes no number; e.g. -0.5·x·x in the objective doubles to -1 and gives
      // " - x^2".
      if (std::fabs(v) != 1.0) text_ += blank_number(std::fabs(v));
      text_ += ' ';
      text_ += column_name(term.index1);
      if (term.index2 == term.index1) {
        text_ += "^2";
      } else {
        text_ += " * ";
        text_ += column_name(term.index2);
      }
      piece(text_);
      ++quadratic_written;
    }
    piece(objective ? " ]/ 2 " : " ] ");
  }

  // "<name> :" and, for an indicator constraint, its condition.
  void constraint_head(std::size_t r) {
    const record::Constraint& constraint = model_.constraints[r];
    text_ = names_.row(r);
    text_ += " :";
    piece(text_);
    // A negative indicator column marks a plain row with no condition.
    if (constraint.indicator_variable < 0) return;
    mark(constraint.indicator_variable);
    piece(column_name(constraint.indicator_variable));
    piece(" = ");
    // Any nonzero indicator value is written as 1.
    piece(constraint.indicator_value != 0 ? "1" : "0");
    piece(" ->");
  }

  void constraint_line(std::size_t r, const std::vector<record::LinearTerm>& terms, std::string_view relation,
                       double value) {
    constraint_head(r);
    write_expression(terms, model_.constraints[r].expression.quadratic, false);
    piece(relation);
    piece(blank_number(value));
    line_end();
  }

  void write_constraint(std::size_t r) {
    const record::Constraint& constraint = model_.constraints[r];
    const double lower = constraint.lower;
    const double upper = constraint.upper;
    const double constant = constraint.expression.constant;
    const std::vector<record::LinearTerm>& terms = summer_.sum(constraint.expression.linear);
    // The expression's constant moves to the right side, so a row with bounds 3 and 3 on x + 2 is
    // written "= 1". Equal bounds are tested first, so they give one line.
    if (lower == upper) return constraint_line(r, terms, "=", upper - constant);
    if (upper > DBL_MAX) return constraint_line(r, terms, ">=", lower - constant);
    if (lower < -DBL_MAX) return constraint_line(r, terms, "<=", upper - constant);
    // Two finite bounds: two lines under one name, each with the condition.
    constraint_line(r, terms, "<=", upper - constant);
    constraint_line(r, terms, ">=", lower - constant);
  }

  void write_bounds() {
    piece("\nBounds");
    line_end();
    for (std::size_t c = 0; c < model_.variables.size(); ++c) {
      const record::Variable& variable = model_.variables[c];
      const double lower = variable.lower;
      const double upper = variable.upper;
      // [0, +inf) is the reader's default, so such a column needs no bound line when it is named
      // elsewhere.
      const bool default_bounds = lower == 0.0 && upper > DBL_MAX;
      text_.clear();
      if (default_bounds) {
        // A column named nowhere else would be lost on reading.
        if (column_kind(variable.type) != ColumnKind::continuous || referenced_[c]) continue;
        text_ = column_names_[c];
        text_ += " >= 0";
      } else if ((variable.type == variable_type::binary || variable.type == variable_type::integer) && lower == 0.0 &&
                 upper == 1.0) {
        continue;
      } else if (lower < -DBL_MAX && upper > DBL_MAX) {
        text_ = column_names_[c];
        text_ += " Free";
      } else {
        // A lower bound of 0 is the default and is left out. With an infinite upper bound only
        // "lower <= name" is written.
        if (lower != 0.0) {
          text_ += blank_number(lower);
          text_ += " <= ";
        }
        text_ += column_names_[c];
        if (!is_infinite(upper)) {
          text_ += " <=";
          text_ += blank_number(upper);
        }
      }
      // One piece, so no line break falls inside a bound.
      piece(text_);
      line_end();
    }
  }

  template <typename Qualifies>
  void write_name_section(std::string_view header, Qualifies qualifies) {
    bool header_written = false;
    for (std::size_t c = 0; c < model_.variables.size(); ++c) {
      if (!qualifies(model_.variables[c])) continue;
      if (!header_written) {
        piece(header);
        line_end();
        header_written = true;
      }
      piece(column_names_[c]);
      line_end();
    }
  }

  void write_name_sections() {
    auto binary_bounds = [](const record::Variable& v) { return v.lower == 0.0 && v.upper == 1.0; };
    write_name_section("\nBinaries", [&](const record::Variable& v) {
      // Integer columns in [0, 1] go here and are excluded from Generals, so each integer column
      // is listed in exactly one of the two sections.
      return v.type == variable_type::binary || (v.type == variable_type::integer && binary_bounds(v));
    });
    // Semi-integer columns are listed here too: a reader makes them semi-integer
    // only when they are both general and semi-continuous.
    write_name_section("\nGenerals", [&](const record::Variable& v) {
      return (v.type == variable_type::integer && !binary_bounds(v)) || v.type == variable_type::semiinteger;
    });
    write_name_section("\nSemi-continuous", [](const record::Variable& v) {
      return v.type == variable_type::semicontinuous || v.type == variable_type::semiinteger;
    });
  }

  void write_general_constraints() {
    if (model_.general_constraints.empty()) return;
    // gencons is one of the reader's spellings for General Constraints.
    piece("gencons\n");
    for (std::size_t g = 0; g < model_.general_constraints.size(); ++g) {
      const record::GeneralConstraintItem& item = model_.general_constraints[g];
      text_ = " ";
      text_ += names_.general_constraint(g);
      text_ += " : ";
      text_ += column_name(item.variable);
      text_ += " = NL : ";
      piece(text_);
      for (std::size_t n = 0; n < item.nodes.size(); ++n) {
        write_node(item.nodes[n]);
        // A line break follows the third node and then every fourth node (n = 2, 6, 10, ...). The
        // reader splits tokens on blanks, so these breaks do not change what it reads.
        if (n == 2 || (n > 2 && (n - 2) % 4 == 0)) piece("\n");
      }
      piece("\n");
    }
  }

  // "( WORD , value , parent ) "
  void write_node(const record::GenExprItem& node) {
    text_ = "( ";
    text_ += gen_expr_type_name(static_cast<gen_expr_type>(node.type));
    text_ += " ,";
    // The value field holds the number for a constant node, the column name for a variable node,
    // and -1 for any other node.
    if (node.type == gen_expr_type::constant)
      text_ += blank_number(node.value.constant);
    else if (node.type == gen_expr_type::variable)
      (text_ += ' ') += column_name(node.value.variable);
    else
      text_ += " -1";
    text_ += " , ";
    // The parent is written as stored, matching the reader's rule of an earlier node index or -1.
    text_ += std::to_string(node.parent);
    text_ += " ) ";
    piece(text_);
  }

  const record::Model& model_;
  const LegalNames& names_;
  NameBlock column_names_;
  std::vector<bool> referenced_;
  TermSummer summer_;
  // Scratch string, cleared or reassigned before each piece it builds.
  std::string text_;
};

}  // namespace

int write_lp_file(const VelquoraLogOptions& log, const std::string& path, const record::Model& model) {
  // The model is checked before the file is opened, so a failed check creates no file. The comma
  // operator reports the failure and then returns -1.
  if (!record_indexes_valid(model) || !numbers_carried(model, log) || !bounds_carried(model, kLpCarriedBounds, log))
    return report_unwritable_file(log, path.c_str()), -1;
  FileWriter out;
  if (!out.open(path.c_str())) return report_unopenable_file(log, path.c_str()), -1;
  LegalNames names(model);
  LpWriter(out, model, names).write();
  names.release_holder();
  // A failed close is reported like an unwritable model and returns -1.
  if (!out.close()) return report_unwritable_file(log, path.c_str()), -1;
  // Name messages are logged only after the file has closed successfully.
  names.report(log);
  return 0;
}

}  // namespace velquora::cpp_impl
