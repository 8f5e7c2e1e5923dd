// The argument errors: code -1 and the Russian catalog text.

#include <gtest/gtest.h>

#include <string>

#include <velquora/base.h>

#include "python/argument_errors.h"
#include "python/message_catalog.h"

namespace velquorapy {
namespace {

// Runs the callable and returns the library exception it throws; an exception of any other type
// passes on to the test. When nothing is thrown, it records a non-fatal failure and returns an
// exception with code 0, so the caller's check for code -1 fails too instead of reading an unset
// value.
template <class Throw>
velquora::velquora_exception caught(Throw thrower) {
  try {
    thrower();
  } catch (const velquora::velquora_exception& e) {
    return e;
  }
  ADD_FAILURE() << "nothing thrown";
  return velquora::velquora_exception(0, "");
}

TEST(ArgumentErrors, EachMemberThrowsItsEntry) {
  // The members are in catalog order. The loop pairs the first member with entry 142 and each
  // later one with the next entry, so the 23 members cover entries 142 to 164. Reordering or
  // inserting a member here shifts every later pairing.
  void (*const members[])() = {throw_bounds_size_mismatch,
                               throw_index_upper_size_mismatch,
                               throw_index_lower_size_mismatch,
                               throw_matrix_not_2d,
                               throw_var_types_count_mismatch,
                               throw_var_types_conversion_error,
                               throw_objective_coeffs_count_mismatch,
                               throw_rhs_count_mismatch,
                               throw_rhs_conversion_error,
                               throw_senses_count_mismatch,
                               throw_senses_conversion_error,
                               throw_coefficients_conversion_error,
                               throw_invalid_matrix_object,
                               throw_empty_constraint,
                               throw_unsupported_power,
                               throw_quadratic_matrix_not_square,
                               throw_nonpositive_variable_count,
                               throw_matrix_variable_count_mismatch,
                               throw_lower_bounds_conversion_error,
                               throw_upper_bounds_count_mismatch,
                               throw_upper_bounds_conversion_error,
                               throw_linear_coeffs_conversion_error,
                               throw_lower_bounds_count_mismatch};
  int entry = 142;
  for (auto member : members) {
    const auto e = caught(member);
    EXPECT_EQ(e.get_code(), -1);
    EXPECT_STREQ(e.what(), MessageCatalog::get_message(entry)) << entry;
    ++entry;
  }
  // Reaching 165 proves that the array held exactly 23 members.
  EXPECT_EQ(entry, 165);
  // throw_unsupported_power is the 15th member, so its entry is 156. This line checks its text
  // directly, not through the catalog.
  EXPECT_STREQ(caught(throw_unsupported_power).what(), "Неподдерживаемая степень");
}

TEST(ArgumentErrors, ElementConversionNamesIndexAndValue) {
  // Index 2 and the value abc go into the catalog's element-conversion text, entry 141, with the
  // value in double quotes.
  const auto e = caught([] { throw_element_conversion_error(2, "abc"); });
  EXPECT_EQ(e.get_code(), -1);
  EXPECT_STREQ(e.what(), "Ошибка конвертации элемента с индексом 2, значение \"abc\"");
}

TEST(ArgumentErrors, LongValueIsCutOnACharacterBoundary) {
  const std::string value(5000, 'x');
  const std::string cyrillic = [] {
    std::string text;
    for (int i = 0; i < 3000; ++i) text += "ж";
    return text;
  }();
  // The 5000 single-byte characters overflow the message, so it is cut to exactly 4095 bytes.
  EXPECT_EQ(std::string(caught([&] { throw_element_conversion_error(0, value); }).what()).size(), 4095u);
  // The 3000 two-byte characters make 6000 bytes. The cut stops on a character boundary, so it can
  // land a little short of 4095, which is why the bounds are 4091 to 4095.
  const std::string cut = caught([&] { throw_element_conversion_error(0, cyrillic); }).what();
  EXPECT_LE(cut.size(), 4095u);
  EXPECT_GT(cut.size(), 4090u);
  EXPECT_EQ(cut.substr(cut.size() - 2), "ж");  // ends on a whole character
}

}  // namespace
}  // namespace velquorapy
