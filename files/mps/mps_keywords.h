#pragma once

#include <array>
#include <cstdint>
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

// Per first letter, a bit for each keyword length: most data lines' first
// fields are told apart from keywords without comparing any text.
inline constexpr std::array<std::uint16_t, 26> kMpsKeywordLengths = [] {
  std::array<std::uint16_t, 26> lengths{};
  for (const MpsKeyword& keyword : kMpsKeywords)
    lengths[keyword.word[0] - 'A'] |= static_cast<std::uint16_t>(1u << keyword.word.size());
  return lengths;
}();

inline bool may_be_mps_keyword(std::string_view word) {
  return word.size() < 16 && word[0] >= 'A' && word[0] <= 'Z' &&
         (kMpsKeywordLengths[word[0] - 'A'] >> word.size() & 1u) != 0;
}

// The keyword a line's first field is, or MpsKey::none for a data line.
inline MpsKey mps_keyword_of(std::string_view first) {
  // Most lines are data lines: reject them before comparing any text.
  if (!may_be_mps_keyword(first)) return MpsKey::none;
  for (const MpsKeyword& keyword : kMpsKeywords)
    if (keyword.word == first) return keyword.key;
  return MpsKey::none;
}

}  // namespace velquora::cpp_impl
