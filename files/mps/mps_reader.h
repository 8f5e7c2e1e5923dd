#pragma once

// Reads free-format MPS files.
//
// The dialect read:
// - Fields are separated by blanks, so names hold none; a line starting with
//   '*' is a comment (not in GENCONS). A section starts at a line whose first
//   field is its keyword, exact and in upper case. Sections are read in file
//   order, and the file must end with ENDATA; nothing after it is read.
// - Read: NAME (ignored: the record is named after the file), OBJSENSE (MAX,
//   MAXIMIZE, MAXIMUM, MIN, MINIMIZE or MINIMUM in any case, on its line or
//   the next; any other word is refused), ROWS (type by first letter N, G, L, E; the first N row is the
//   objective, later ones free rows), COLUMNS (with 'MARKER' 'INTORG' and
//   'INTEND' around integer columns; a column's lines come together), RHS
//   (the objective's right-hand side r is the constant -r), RANGES (before or
//   after RHS; on a free row warned and ignored), BOUNDS (UP LO FX MI PL BV
//   LI UI FR SI SC), QMATRIX and QUADOBJ (objective), QSECTION and QCMATRIX
//   (a named row or the objective), INDICATORS (IF row column value) and
//   GENCONS. RHS, RANGES and BOUNDS lines may leave the vector name blank.
// - Refused with a message: SETS, SOS, CSECTION, DELAYEDROWS, MODELCUTS,
//   PWLOBJ, PWLNAM, PWLCON; so is a value field that is not all a number.
// - Defaults: sense minimize; a column is continuous in [0, +inf), an
//   integer one between markers in [0, 1]. In a BOUNDS section a lone lower
//   bound lifts the upper one to +inf, and a lone negative upper bound frees
//   the lower one.
// The MPS writer writes NAME, OBJSENSE, ROWS, COLUMNS with markers, RHS,
// RANGES, BOUNDS, QMATRIX, QCMATRIX, INDICATORS, GENCONS and ENDATA.

#include <cstddef>
#include <cstdint>
#include <memory>

#include "core/logger.h"
#include "velquora/model_record.h"

namespace velquora::cpp_impl {

// Reads an MPS file into a new record named after the file's last path
// component. Null after any failure, whose reason (when there is one to give)
// went to the log options; the file's row and column names stay in the names
// holder either way.
std::shared_ptr<record::Model> read_mps_file(const char* path, const VelquoraLogOptions& log_options);

}  // namespace velquora::cpp_impl
