#pragma once

// The remote client's printer: everything a remote calculation shows its
// user goes here, not through a model's logger.

#include <string>

namespace velquora::cpp_impl {

// Writes the text as it is to the standard output when the client's console
// switch is on, and to the client's log file when one is open; both are
// flushed. Write failures are ignored.
void session_log_write(const std::string& text);

// Writes a text of the service (its log, the detail of its status) through
// session_log_write with every C0 control character but line feed and tab
// shown as \xNN: the service's bytes must not steer the terminal or fake
// a line.
void session_log_write_service_text(const std::string& text);

// Writes catalog entry `index` (0..518) unformatted through session_log_write.
void session_log_catalog_message(int index);

}  // namespace velquora::cpp_impl
