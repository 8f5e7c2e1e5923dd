#pragma once

#include <cstdarg>
#include <cstdio>
#include <string>

namespace velquora::cpp_impl {

using LogCallbackFn = void (*)(int type, const char* text, void* user_data);

// Where log messages go. Does not own the stream or the callback data; the
// flag pointers point into an options table so later option changes apply
// at the next message.
struct VelquoraLogOptions {
  FILE* log_stream = nullptr;                 // open log file, or null
  const bool* output_flag = nullptr;          // null or false: log nothing
  const bool* log_to_console = nullptr;       // null means false
  const bool* log_display_systime = nullptr;  // null means false
  LogCallbackFn log_callback = nullptr;       // replaces the console when set
  void* log_callback_data = nullptr;          // third argument of the callback
};

// Message types; warnings and errors get the catalog prefixes
// kWarningPrefixMessage and kErrorPrefixMessage.
struct LogMessageType {
  enum : int { info = 1, warning = 4, error = 5 };
};

void log_message_v(const VelquoraLogOptions& options, int type, const char* fmt, va_list args)
    __attribute__((format(printf, 3, 0)));
void log_message(const VelquoraLogOptions& options, int type, const char* fmt, ...)
    __attribute__((format(printf, 3, 4)));
// The catalog text of index is the format of the remaining arguments.
void log_catalog_message(const VelquoraLogOptions& options, int type, int index, ...);
// Writes a finished text: no prefix, no formatting (the time stamp still applies).
void log_text(const VelquoraLogOptions& options, int type, std::string text);

// Puts "[YYYY-MM-DD hh:mm:ss.mmm] " before every line of text.
void add_log_timestamp(std::string& text);

}  // namespace velquora::cpp_impl
