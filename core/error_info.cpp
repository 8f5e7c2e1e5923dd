/*
 * Formats a printf-style text, or the catalog text at an index, with the caller's arguments and
 * throws it as a velquora_exception with code -1, which guarded then records.
 */
#include "core/error_info.h"

#include <cstdarg>

#include "core/format.h"
#include "core/message_catalog.h"

namespace velquora::cpp_impl {

void throw_error(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string text = vformat_string(format, args);
  va_end(args);
  throw velquora_exception(-1, text.c_str());
}

void throw_catalog_error(int index, ...) {
  va_list args;
  va_start(args, index);
  std::string text = vformat_string(MessageCatalog::get_message(index), args);
  va_end(args);
  throw velquora_exception(-1, text.c_str());
}

}  // namespace velquora::cpp_impl
