#pragma once

// A model's options read and changed by name, with type and range checks.
//
// Every operation fails by throwing velquora_exception (code -1; catalog
// kGetOptionFailureMessage for reading, kSetOptionFailureMessage for changing,
// kCannotOpenFileMessage for a log file that cannot be opened), so the model
// runs each one through `guarded` (core/error_info.h), which clears its error
// information first and turns the exception into it, e.g.
//   int ModelImpl::GetIntParam(const char* name) {
//     return guarded(this, 0, [&] { return get_option_int(options, name); });
//   }
// A wrong type or a rejected value is also logged as an error through the
// table's log settings before the exception is thrown. A failed set leaves the
// option's value unchanged. A null name or text fails like a bad one.

#include <string>

#include "core/options/options.h"

namespace velquora::cpp_impl {

int get_option_int(const VelquoraOptions& options, const char* name);
double get_option_double(const VelquoraOptions& options, const char* name);
// The value itself, valid until the option is set again or the table is gone.
const std::string& get_option_string(const VelquoraOptions& options, const char* name);
// An int option reads as true when it is not 0.
bool get_option_bool(const VelquoraOptions& options, const char* name);

// A bool option takes value != 0.
void set_option_int(VelquoraOptions& options, const char* name, int value);
void set_option_double(VelquoraOptions& options, const char* name, double value);
// An int option takes 1 or 0.
void set_option_bool(VelquoraOptions& options, const char* name, bool value);
// Any option from text (VelquoraOptions::set_option_from_text); "log_file"
// switches the log file as set_log_file does.
void set_option_string(VelquoraOptions& options, const char* name, const char* text);

// Makes file_name (appended to, created when missing) the log file and the
// value of "log_file"; an empty name only closes the current one. When the
// new file cannot be opened, the current log file and the option stay.
void set_log_file(VelquoraOptions& options, const char* file_name);

// Flushes and closes the log file, if any, and empties "log_file"; for the
// owner's destruction.
void close_log_file(VelquoraOptions& options) noexcept;

}  // namespace velquora::cpp_impl
