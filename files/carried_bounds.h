#pragma once

// Numbers and bounds a writer's format would bring back as another model: a
// NaN anywhere, and bounds that no point satisfies (a lower bound above the
// upper one, an upper bound of -inf, a lower one of +inf), which read back
// would mostly be satisfiable. A writer refuses such a record rather than
// write it.

#include "core/logger.h"
#include "velquora/model_record.h"

namespace velquora::cpp_impl {

// Whether a format writes a row's or a column's bounds so that they read
// back as they are.
struct CarriedBounds {
  bool (*row)(double lower, double upper);
  bool (*column)(const record::Variable& variable);
};

// True when no number of the record is NaN, which neither format can carry
// (written as "nan", an LP file reads it back as a name); otherwise logs the
// first row, column, general constraint or SOS set holding one, by name, and
// returns false. The objective's numbers are the columns' own.
bool numbers_carried(const record::Model& model, const VelquoraLogOptions& log);

// True when the format carries every row's and column's bounds; otherwise
// logs the first row or column it does not, by name, and returns false.
bool bounds_carried(const record::Model& model, const CarriedBounds& format, const VelquoraLogOptions& log);

}  // namespace velquora::cpp_impl
