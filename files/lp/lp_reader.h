#pragma once

// Reads an LP file into a new plain model record.
//
// The dialect read:
// - Sections, keywords in any case: Minimize (min, minimum), Maximize (max,
//   maximum), Subject To (such that, st, s.t.), Bounds (bound), Generals
//   (general, integers, gen), Binaries (binary, bin), Semi-continuous (semi,
//   semis), SOS, General Constraints (general constraint, gencons, g.c.), End.
//   Text before the first keyword is skipped; a file without one is refused.
//   Each section may come once and in any order; nothing may follow End but
//   another section. With both objectives only Minimize is read.
// - Sections are read in the order objective, constraints, general
//   constraints, bounds, generals, binaries, semi-continuous, SOS: columns
//   are numbered by first mention in that order, not in file order.
// - Comments: from '\' or ';' to the end of the line, and /* ... */.
// - In the objective, constraints and bounds a name ends only at an operator,
//   so it may hold blanks (trimmed); elsewhere blanks end it too. The words
//   free, inf and infinity (any case) are never names.
// - Objective: one expression, label optional; a quadratic part is
//   "[ ... ] / 2". Constraints: "label: expression relation number" with
//   <=, >= or =; "<", ">", ranges and expressions on the right are refused.
//   Indicators: "b = 1 -> expression relation number". General constraints:
//   "label: x = NL : ( OPERATOR , value , parent ) ...", tokens apart by
//   blanks, each parent an earlier node or -1.
// - Bounds: "x free", "x <= v", "x >= v", "x = v", "v <= x", "v >= x",
//   "v = x", "a <= x <= b"; a name alone says nothing; inf, infinity and
//   1e999 are infinite. Generals, Binaries and Semi-continuous list names: a
//   binary's infinite upper bound becomes 1, integer and semi-continuous
//   together make semi-integer.
// - Defaults: sense minimize; a column is continuous in [0, +inf), made on
//   its first mention, but a zero coefficient makes no term and no column.
// - SOS records are read but refused by read_lp_model_record.
// The LP writer writes Minimize or Maximize, Subject To, Bounds, Binaries,
// Generals, Semi-continuous, gencons and End, never SOS.

#include <memory>
#include <string>

#include "core/logger.h"
#include "velquora/model_record.h"

namespace velquora::cpp_impl {

// Result codes of reading an LP file.
enum LpReadResult : int { lp_read_success = 0, lp_read_file_missing = 1, lp_read_bad_model = 2 };

// Parses the file into a new record. Throws std::invalid_argument ("File not
// existent or illegal file format.") on every format error and when the file
// cannot be opened or read.
std::shared_ptr<record::Model> parse_lp_file(const std::string& path);

// Reads the file into `model`, replacing what it held, and returns 0. A file
// that cannot be opened gives 1 and one that is no LP model 2, both leaving
// `model` unchanged. A model with SOS records gives 2 and catalog message
// kSosNotSupportedMessage through `log`, with the record still stored in
// `model`.
int read_lp_model_record(const VelquoraLogOptions& log, const std::string& path, std::shared_ptr<record::Model>& model);

}  // namespace velquora::cpp_impl
