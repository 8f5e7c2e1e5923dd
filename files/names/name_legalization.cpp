#include "files/names/name_legalization.h"

#include <algorithm>
#include <array>

#include "core/utilities.h"
#include "files/names/reserved_words.h"

namespace velquora::cpp_impl {

namespace {

constexpr std::string_view kLpOperatorCharacters = "\\:+<>^=/-*[];";

// Blanks and other control characters end a field or a line in one reader
// or the other; the operator characters split LP names.
bool is_illegal_character(unsigned char c) {
  static const std::array<bool, 256> illegal = [] {
    std::array<bool, 256> table{};
    for (unsigned c = 0; c <= ' '; ++c) table[c] = true;
    table[0x7f] = true;
    for (char c : kLpOperatorCharacters) table[static_cast<unsigned char>(c)] = true;
    return table;
  }();
  return illegal[c];
}

bool is_ascii_digit(unsigned char c) { return c >= '0' && c <= '9'; }

bool starts_with_ignoring_case(std::string_view text, std::string_view lower_prefix) {
  if (text.size() < lower_prefix.size()) return false;
  for (std::size_t i = 0; i < lower_prefix.size(); ++i)
    if (ascii_lower(text[i]) != lower_prefix[i]) return false;
  return true;
}

// Whether a number reader would take something from the start of the text
// (which holds no blank and no sign): digits, ".5", inf..., nan...
bool starts_like_number(std::string_view text) {
  if (text.empty()) return false;
  const auto c0 = static_cast<unsigned char>(text[0]);
  if (is_ascii_digit(c0)) return true;
  if (c0 == '.') return text.size() > 1 && is_ascii_digit(static_cast<unsigned char>(text[1]));
  return starts_with_ignoring_case(text, "inf") || starts_with_ignoring_case(text, "nan");
}

// A name the set and the names outside it do not hold yet, entered in both.
std::string_view admit(LegalNameSet& names, std::string_view text) {
  if (names.outside != nullptr && names.outside->taken(text)) return {};
  const std::string_view admitted = names.in_use.admit(text);
  if (names.outside != nullptr && admitted.data() != nullptr) names.outside->mark(admitted);
  return admitted;
}

void legalize_into(std::string& out, std::string_view candidate) {
  out.assign(candidate);
  for (char& c : out)
    if (is_illegal_character(static_cast<unsigned char>(c))) c = '_';
  if (out.empty()) out = "name";
  if (starts_like_number(out) || is_reserved_word(out)) out.insert(out.begin(), '_');
}

}  // namespace

bool is_legal_name(std::string_view text) {
  if (text.empty() || starts_like_number(text) || is_reserved_word(text)) return false;
  return std::none_of(text.begin(), text.end(),
                      [](char c) { return is_illegal_character(static_cast<unsigned char>(c)); });
}

void assign_legal_name(LegalName& entry, std::string_view candidate, LegalNameSet& names) {
  entry.given_name = {};
  std::string legal;
  std::string_view name = candidate;
  if (!is_legal_name(candidate)) {
    legalize_into(legal, candidate);
    name = legal;
    entry.given_name = names.in_use.keep(candidate);
  }
  entry.name = admit(names, name);
  if (entry.name.data() != nullptr) return;

  if (entry.given_name.data() == nullptr) entry.given_name = names.in_use.keep(candidate);
  const std::string base(name);
  std::uint64_t& suffix = names.last_suffix[base];
  std::string numbered;
  do {
    numbered = base;
    numbered += '#';
    numbered += std::to_string(++suffix);
    entry.name = admit(names, numbered);
  } while (entry.name.data() == nullptr);
}

}  // namespace velquora::cpp_impl
