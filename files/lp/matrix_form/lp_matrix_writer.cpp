// The matrix form written back as LP text.

#include <cfloat>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "core/number_text.h"
#include "files/column_kind.h"
#include "files/lp/lp_line_writer.h"
#include "files/lp/matrix_form/lp_matrix.h"
#include "files/text/file_writer.h"
#include "files/text/write_failure.h"
#include "velquora/names_holder.h"

namespace velquora::cpp_impl {

namespace {

// Formats 2 and 3 mean the matrix is stored by rows; any other value is treated as stored by
// columns.
bool by_rows(const LpMatrixForm& model) { return model.matrix_format == 2 || model.matrix_format == 3; }

// Starts of `count` lists: count + 1 non-decreasing offsets from 0 to `entries`.
bool starts_fit(const std::vector<std::int32_t>& starts, std::size_t count, std::size_t entries) {
  // The size check comes first, so front and back never read an empty list.
  if (starts.size() != count + 1 || starts.front() != 0 || static_cast<std::size_t>(starts.back()) != entries) {
    return false;
  }
  for (std::size_t i = 0; i < count; ++i) {
    // Example: starts 0, 2, 2, 5 with 5 entries fit three lists, the middle one empty.
    if (starts[i] > starts[i + 1]) return false;
  }
  return true;
}

bool indexes_below(const std::vector<std::int32_t>& indexes, std::int32_t limit) {
  for (std::int32_t index : indexes) {
    if (index < 0 || index >= limit) return false;
  }
  return true;
}

// Whether the lists fit together, so that writing reads only what is there.
bool consistent(const LpMatrixForm& m) {
  // The writer indexes every list by these counts without further checks, so each list must match
  // them.
  if (m.num_columns < 0 || m.num_rows < 0) return false;
  const auto columns = static_cast<std::size_t>(m.num_columns);
  const auto rows = static_cast<std::size_t>(m.num_rows);
  if (m.column_costs.size() != columns || m.column_lower.size() != columns || m.column_upper.size() != columns ||
      m.row_lower.size() != rows || m.row_upper.size() != rows) {
    return false;
  }
  // Name and integrality lists may be empty: names then fall back to generated ones, and no
  // integer sections are written.
  if (!m.column_name_ids.empty() && m.column_name_ids.size() != columns) return false;
  if (!m.row_name_ids.empty() && m.row_name_ids.size() != rows) return false;
  if (!m.integrality.empty() && m.integrality.size() != columns) return false;
  const std::size_t entries = m.matrix_indexes.size();
  if (m.matrix_values.size() != entries) return false;
  const bool rowwise = by_rows(m);
  // The starts run over rows or columns depending on storage, and the indexes must name the other
  // dimension.
  if (!starts_fit(m.matrix_starts, rowwise ? rows : columns, entries)) return false;
  if (!indexes_below(m.matrix_indexes, rowwise ? m.num_columns : m.num_rows)) return false;
  // The Hessian is read only for a nonlinear model, so it is checked only then; its dimension may
  // not exceed the column count.
  if (m.is_nonlinear && m.hessian_dim > 0) {
    if (m.hessian_dim > m.num_columns || m.hessian_values.size() != m.hessian_indexes.size() ||
        !starts_fit(m.hessian_starts, static_cast<std::size_t>(m.hessian_dim), m.hessian_indexes.size()) ||
        !indexes_below(m.hessian_indexes, m.hessian_dim)) {
      return false;
    }
  }
  return true;
}

// The matrix by rows: the model's own lists when it is stored so, else a copy.
struct RowMatrix {
  std::vector<std::int32_t> starts;
  std::vector<std::int32_t> columns;
  std::vector<double> values;
};

// Counts entries per row, turns the counts into starts, then walks the columns in order, so each
// row lists its columns in ascending order. This relies on consistent() having checked the row
// indexes.
RowMatrix transpose_to_rows(const LpMatrixForm& m) {
  const auto rows = static_cast<std::size_t>(m.num_rows);
  RowMatrix out;
  out.starts.assign(rows + 1, 0);
  for (std::int32_t row : m.matrix_indexes) ++out.starts[static_cast<std::size_t>(row) + 1];
  for (std::size_t r = 0; r < rows; ++r) out.starts[r + 1] += out.starts[r];
  out.columns.resize(m.matrix_indexes.size());
  out.values.resize(m.matrix_indexes.size());
  std::vector<std::int32_t> next(out.starts.begin(), out.starts.end() - 1);
  for (std::size_t c = 0; c + 1 < m.matrix_starts.size(); ++c) {
    for (auto e = static_cast<std::size_t>(m.matrix_starts[c]); e < static_cast<std::size_t>(m.matrix_starts[c + 1]);
         ++e) {
      const auto at = static_cast<std::size_t>(next[static_cast<std::size_t>(m.matrix_indexes[e])]++);
      out.columns[at] = static_cast<std::int32_t>(c);
      out.values[at] = m.matrix_values[e];
    }
  }
  return out;
}

class MatrixLpWriter : private LpLineWriter {
 public:
  MatrixLpWriter(FileWriter& out, const LpMatrixForm& model)
      : LpLineWriter(out), model_(model), names_(*get_names_holder()) {
    // starts_, columns_ and values_ point either into the model or into the member transposed_.
    // Copying the writer would leave them pointing into the source object's copy, so it is only
    // used in place.
    if (by_rows(model)) {
      starts_ = &model.matrix_starts;
      columns_ = &model.matrix_indexes;
      values_ = &model.matrix_values;
    } else {
      transposed_ = transpose_to_rows(model);
      starts_ = &transposed_.starts;
      columns_ = &transposed_.columns;
      values_ = &transposed_.values;
    }
  }

  void write() {
    piece("\\ File written by VelQuora LP filereader");
    line_end();
    // Any sense other than 1 is written as Maximize.
    piece(model_.sense == 1 ? "Minimize" : "Maximize");
    line_end();
    write_objective();
    piece("\nSubject To");
    line_end();
    for (std::int32_t r = 0; r < model_.num_rows; ++r) write_row(r);
    write_bounds();
    // Without integrality data, no Binaries, Generals or Semi-continuous section is written.
    if (!model_.integrality.empty()) write_name_sections();
    piece("End");
    line_end();
  }

 private:
  // The names-holder text of the id at `index` of `ids`, or the fallback
  // prefix followed by index + 1.
  std::string name_of(const std::vector<std::int32_t>& ids, std::int32_t index, const char* fallback) const {
    // Example: unnamed column 0 is written as x1 and unnamed row 4 as con5; an empty id list or
    // empty text gives the fallback.
    const char* text = ids.empty() ? nullptr : names_.get_name(ids[static_cast<std::size_t>(index)]);
    if (text != nullptr && text[0] != '\0') return text;
    return fallback + std::to_string(index + 1);
  }
  std::string column_name(std::int32_t j) const { return name_of(model_.column_name_ids, j, "x"); }
  std::string row_name(std::int32_t i) const { return name_of(model_.row_name_ids, i, "con"); }

  // One term: sign, magnitude unless it is 1, and " <column name>".
  void term(double c, std::int32_t column, bool first) {
    // A coefficient of exactly 1 or -1 loses its magnitude, and a first positive term has no sign.
    // Example: 1, -1, 2.5 on x1, x2, x3 give " x1", " - x2", then " +", the text of 2.5 and " x3".
    if (c == 1.0) {
      if (!first) piece(" +");
    } else if (c == -1.0) {
      piece(" -");
    } else {
      if (c < 0.0) {
        piece(" -");
      } else if (!first) {
        piece(" +");
      }
      piece(blank_number(std::fabs(c)));
    }
    piece(" " + column_name(column));
  }

  void write_objective() {
    piece(" obj:");
    bool first = true;
    for (std::int32_t j = 0; j < model_.num_columns; ++j) {
      const double cost = model_.column_costs[static_cast<std::size_t>(j)];
      // Zero costs are left out; when every cost is zero, the line holds only the label.
      if (cost == 0.0) continue;
      term(cost, j, first);
      first = false;
    }
    piece(" ");
    if (model_.is_nonlinear) {
      piece("+ [");
      // The lower triangle of Q: a cross term is written once, doubled.
      for (std::int32_t j = 0; j < model_.hessian_dim; ++j) {
        const auto column = static_cast<std::size_t>(j);
        for (auto e = static_cast<std::size_t>(model_.hessian_starts[column]);
             e < static_cast<std::size_t>(model_.hessian_starts[column + 1]); ++e) {
          const std::int32_t r = model_.hessian_indexes[e];
          // Both triangles are stored, so only entries on or below the diagonal are written.
          // Example: 3x^2 + 4xy is stored as 6 at (x,x) and 4 at (x,y) and (y,x); it is written as
          // 6 x * x and 8 x * y, which the /2 halves back to 3 and 4.
          if (r < j) continue;
          const double v = r == j ? model_.hessian_values[e] : 2.0 * model_.hessian_values[e];
          if (v == 0.0) continue;
          text_ = signed_number(v);
          text_ += ' ';
          text_ += column_name(j);
          text_ += " * ";
          text_ += column_name(r);
          piece(text_);
        }
      }
      piece("  ]/2 ");
    }
    if (model_.offset != 0.0) piece(signed_number(model_.offset));
    line_end();
  }

  void row_line(std::int32_t i, std::string_view relation, double value) {
    piece(" " + row_name(i));
    piece(":");
    const auto row = static_cast<std::size_t>(i);
    // Entries come from the row-wise view, and the row's first entry is written without a leading
    // plus.
    for (auto e = static_cast<std::size_t>((*starts_)[row]); e < static_cast<std::size_t>((*starts_)[row + 1]); ++e) {
      term((*values_)[e], (*columns_)[e], e == static_cast<std::size_t>((*starts_)[row]));
    }
    piece(relation);
    piece(blank_number(value));
    line_end();
  }

  void write_row(std::int32_t i) {
    const double lower = model_.row_lower[static_cast<std::size_t>(i)];
    const double upper = model_.row_upper[static_cast<std::size_t>(i)];
    // Equal bounds give one = line. Otherwise a finite lower bound gives a >= line, and a finite
    // upper bound adds a <= line under the same row name; bounds 1 and 5 give two lines. With
    // neither bound finite, a >= line with the lower bound is written.
    if (lower == upper) return row_line(i, " = ", lower);
    if (lower >= -DBL_MAX) {
      row_line(i, " >=", lower);
      if (upper <= DBL_MAX) row_line(i, " <=", upper);
      return;
    }
    if (upper <= DBL_MAX) return row_line(i, " <=", upper);
    row_line(i, " >=", lower);
  }

  void write_bounds() {
    piece("\nBounds");
    line_end();
    for (std::int32_t j = 0; j < model_.num_columns; ++j) {
      const double lower = model_.column_lower[static_cast<std::size_t>(j)];
      const double upper = model_.column_upper[static_cast<std::size_t>(j)];
      // Only a column unbounded on both sides is written as Free; every other column gets a
      // two-sided line, even when one bound is infinite.
      if (lower < -DBL_MAX && upper > DBL_MAX) {
        text_ = " " + column_name(j);
        text_ += " Free";
      } else {
        text_ = blank_number(lower);
        text_ += " <=  ";
        text_ += column_name(j);
        text_ += " <=";
        text_ += blank_number(upper);
      }
      piece(text_);
      line_end();
    }
  }

  template <class Qualifies>
  void write_name_section(std::string_view header, Qualifies qualifies) {
    piece(header);
    line_end();
    for (std::int32_t j = 0; j < model_.num_columns; ++j) {
      const auto column = static_cast<std::size_t>(j);
      const auto kind = static_cast<ColumnKind>(model_.integrality[column]);
      // Each section lists, in column order, every column its test accepts.
      if (!qualifies(kind, model_.column_lower[column], model_.column_upper[column])) continue;
      piece(" " + column_name(j));
      line_end();
    }
  }

  void write_name_sections() {
    const auto binary = [](ColumnKind kind, double lower, double upper) {
      // Binary means integer with bounds of exactly 0 and 1; all other integer columns go to
      // Generals.
      return kind == ColumnKind::integer && lower == 0.0 && upper == 1.0;
    };
    write_name_section("\nBinaries", binary);
    // A semi-integer column reads back as such only when it is also general.
    write_name_section("\nGenerals", [&](ColumnKind kind, double lower, double upper) {
      return (kind == ColumnKind::integer && !binary(kind, lower, upper)) || kind == ColumnKind::semiinteger;
    });
    // Semi-integer columns are listed here as well as under Generals.
    write_name_section("\nSemi-continuous", [](ColumnKind kind, double, double) {
      return kind == ColumnKind::semicontinuous || kind == ColumnKind::semiinteger;
    });
  }

  const LpMatrixForm& model_;
  const VelquoraNamesHolder& names_;
  RowMatrix transposed_;
  const std::vector<std::int32_t>* starts_ = nullptr;
  const std::vector<std::int32_t>* columns_ = nullptr;
  const std::vector<double>* values_ = nullptr;
  // Scratch text reused while building each line.
  std::string text_;
};

}  // namespace

int write_lp_matrix_file(const VelquoraLogOptions& log, const std::string& path, const LpMatrixForm& model) {
  // The form is checked before the file is opened, so an inconsistent form creates no file; each
  // failure is reported and returns -1.
  if (!consistent(model)) return report_unwritable_file(log, path.c_str()), -1;
  FileWriter out;
  if (!out.open(path.c_str())) return report_unopenable_file(log, path.c_str()), -1;
  MatrixLpWriter(out, model).write();
  // A failed close is reported as a write failure.
  if (!out.close()) return report_unwritable_file(log, path.c_str()), -1;
  return 0;
}

}  // namespace velquora::cpp_impl
