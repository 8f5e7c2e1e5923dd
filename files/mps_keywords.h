#pragma once

#include <string_view>

namespace velquora::cpp_impl {

// What the first field of an MPS line names. `none` marks a data line; `fail`
// is what a section returns when the read must stop.
enum class MpsKey {
  none,
  fail,
  name,
  objsense,
  max,
  min,
  rows,
  columns,
  rhs,
  bounds,
  ranges,
  qsection,
  qmatrix,
  quadobj,
  qcmatrix,
  csection,
  delayedrows,
  modelcuts,
  indicators,
  sets,
  sos,
  gencons,
  pwlobj,
  pwlnam,
  pwlcon,
  endata,
};

struct MpsKeyword {
  std::string_view word;
  MpsKey key;
};

// Section keywords, matched exactly and in upper case.
inline constexpr MpsKeyword kMpsKeywords[] = {
    {"NAME", MpsKey::name},
    {"OBJSENSE", MpsKey::objsense},
    {"MAX", MpsKey::max},
    {"MIN", MpsKey::min},
    {"ROWS", MpsKey::rows},
    {"COLUMNS", MpsKey::columns},
    {"RHS", MpsKey::rhs},
    {"BOUNDS", MpsKey::bounds},
    {"RANGES", MpsKey::ranges},
    {"QSECTION", MpsKey::qsection},
    {"QMATRIX", MpsKey::qmatrix},
    {"QUADOBJ", MpsKey::quadobj},
    {"QCMATRIX", MpsKey::qcmatrix},
    {"CSECTION", MpsKey::csection},
    {"DELAYEDROWS", MpsKey::delayedrows},
    {"MODELCUTS", MpsKey::modelcuts},
    {"INDICATORS", MpsKey::indicators},
    {"SETS", MpsKey::sets},
    {"SOS", MpsKey::sos},
    {"GENCONS", MpsKey::gencons},
    {"PWLOBJ", MpsKey::pwlobj},
    {"PWLNAM", MpsKey::pwlnam},
    {"PWLCON", MpsKey::pwlcon},
    {"ENDATA", MpsKey::endata},
};

}  // namespace velquora::cpp_impl
