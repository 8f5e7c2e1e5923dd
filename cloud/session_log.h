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
// session_log_write with its control characters shown as \xNN, byte by
// byte: C0 but line feed and tab, DEL, C1 (U+0080..U+009F as UTF-8, and a
// byte 0x80..0x9F that is no part of a UTF-8 character). The service's bytes
// must not steer the terminal or fake a line.
void session_log_write_service_text(const std::string& text);

// Prints the service's log as it arrives, piece by piece, the way
// session_log_write_service_text does. A character that the end of a piece
// cuts off waits for the piece that completes it, so its bytes are not
// taken for stray ones.
class ServiceLogPrinter {
 public:
  void print(const std::string& piece);
  // Prints what still waits: the log ended inside a character.
  void finish();

 private:
  std::string held_;
};

// Writes catalog entry `index` (0..518) unformatted through session_log_write.
void session_log_catalog_message(int index);

}  // namespace velquora::cpp_impl
