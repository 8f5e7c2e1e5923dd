/*
 * Builds the progress line, formatting the percentage with std::to_chars so the number does not
 * follow the global locale.
 */
#include "cloud/simple_progress_reporter.h"

#include <charconv>

#include "core/format.h"

namespace velquora::cpp_impl {

std::string progress_line(const std::string& label, double percent) {
  char number[32];
  *std::to_chars(number, number + sizeof number - 1, percent, std::chars_format::fixed, 2).ptr = '\0';
  return format_string("\r%s : %6s %%    ", label.c_str(), number);
}

}  // namespace velquora::cpp_impl
