#pragma once

// Bounds a writer's format would bring back as other bounds. Only bounds that
// no point satisfies are at risk (a lower bound above the upper one, an upper
// bound of -inf, a lower one of +inf), and read back they would mostly be
// satisfiable: a writer refuses such a record rather than write it.

#include "core/logger.h"
#include "velquora/model_record.h"

namespace velquora::cpp_impl {

// Whether a format writes a row's or a column's bounds so that they read
// back as they are.
struct CarriedBounds {
  bool (*row)(double lower, double upper);
  bool (*column)(const record::Variable& variable);
};

// True when the format carries every row's and column's bounds; otherwise
// logs the first row or column it does not, by name, and returns false.
bool bounds_carried(const record::Model& model, const CarriedBounds& format, const VelquoraLogOptions& log);

}  // namespace velquora::cpp_impl
