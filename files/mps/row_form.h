#pragma once

#include "velquora/model_record.h"

namespace velquora::cpp_impl {

// A constraint as an MPS row: its type (N, G, L, E), right-hand side with the
// constant moved over, and range (rows with two finite bounds: L from the
// upper bound, or G from the lower one where that reads back closer).
struct RowForm {
  double range = 0.0;
  double rhs = 0.0;
  char type = 'N';
};
RowForm row_form(const record::Constraint& constraint);

}  // namespace velquora::cpp_impl
