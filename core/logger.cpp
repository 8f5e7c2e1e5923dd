/*
 * Writes log messages to the sinks that VelquoraLogOptions selects: a stream, a callback or the
 * console. Each entry point first checks that some sink would write, so no formatting is done
 * otherwise. It then puts the catalog warning or error prefix in front, formats the text, can
 * stamp each line with the local time to the millisecond, and hands the result to the sinks.
 */
#include "core/logger.h"

#include <chrono>
#include <cmath>
#include <ctime>

#include "core/catalog_ids.h"
#include "core/format.h"
#include "core/message_catalog.h"

namespace velquora::cpp_impl {
namespace {

// A null flag pointer counts as off.
bool is_on(const bool* flag) { return flag != nullptr && *flag; }

// False when nothing would be written, so callers skip all formatting.
bool has_active_sink(const VelquoraLogOptions& options) {
  if (!is_on(options.output_flag)) return false;
  return options.log_stream != nullptr || options.log_callback != nullptr || is_on(options.log_to_console);
}

void write_and_flush(FILE* stream, const std::string& text) {
  // Write and flush failures are deliberately ignored: logging never fails.
  std::fwrite(text.data(), 1, text.size(), stream);
  std::fflush(stream);
}

void write_to_sinks(const VelquoraLogOptions& options, int type, std::string& text) {
  // The stamp is added once, before any sink, so every sink gets the same text.
  if (is_on(options.log_display_systime)) add_log_timestamp(text);
  if (options.log_stream != nullptr) write_and_flush(options.log_stream, text);
  if (options.log_callback != nullptr) {
    options.log_callback(type, text.c_str(), options.log_callback_data);
  } else if (is_on(options.log_to_console) && options.log_stream != stdout) {
    write_and_flush(stdout, text);
  }
}

const char* prefix_for(int type) {
  if (type == LogMessageType::warning) return MessageCatalog::get_message(kWarningPrefixMessage);
  if (type == LogMessageType::error) return MessageCatalog::get_message(kErrorPrefixMessage);
  return "";
}

std::string timestamp_prefix() {
  const auto now = std::chrono::system_clock::now();
  const long long ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
  // Floor division keeps millis in 0..999 even for a count before the epoch; for example, ms 1234
  // gives millis 234 and second 1.
  const long long millis = ms - static_cast<long long>(1000.0 * std::floor(static_cast<double>(ms) / 1000.0));
  // One clock reading for both parts, so the milliseconds belong to the second shown.
  const std::time_t seconds = static_cast<std::time_t>((ms - millis) / 1000);
  std::tm local{};
  localtime_r(&seconds, &local);
  return "[" +
         format_string("%04i-%02i-%02i %02i:%02i:%02i.%03lld", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                       local.tm_hour, local.tm_min, local.tm_sec, millis) +
         "] ";
}

}  // namespace

void add_log_timestamp(std::string& text) {
  const std::string prefix = timestamp_prefix();
  bool trailing_newline = false;
  bool leading_return = false;
  if (!text.empty()) {
    trailing_newline = text.back() == '\n';
    // A leading carriage return and a trailing line end stay outside the stamps, so neither gets a
    // stamp of its own: "\rA\nB\n" becomes "\r[t] A\n[t] B\n".
    if (text.front() == '\r') {
      if (trailing_newline) text.pop_back();
      text.erase(0, 1);
      leading_return = true;
    } else if (trailing_newline) {
      text.pop_back();
    }
  }
  std::string stamped = prefix;
  stamped.reserve(prefix.size() + text.size() + 2);
  for (const char c : text) {
    stamped += c;
    if (c == '\n') stamped += prefix;
  }
  if (trailing_newline) stamped += '\n';
  if (leading_return) stamped.insert(stamped.begin(), '\r');
  text = std::move(stamped);
}

void log_message_v(const VelquoraLogOptions& options, int type, const char* fmt, va_list args) {
  if (!has_active_sink(options)) return;
  // A null fmt formats to nothing, so only the prefix is written.
  std::string text = prefix_for(type);
  text += vformat_string(fmt, args);
  write_to_sinks(options, type, text);
}

void log_message(const VelquoraLogOptions& options, int type, const char* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  log_message_v(options, type, fmt, args);
  va_end(args);
}

void log_catalog_message(const VelquoraLogOptions& options, int type, int index, ...) {
  va_list args;
  va_start(args, index);
  log_message_v(options, type, MessageCatalog::get_message(index), args);
  va_end(args);
}

// Text that is already formatted goes to the sinks as it is, without a type prefix.
void log_text(const VelquoraLogOptions& options, int type, std::string text) {
  if (!has_active_sink(options)) return;
  write_to_sinks(options, type, text);
}

}  // namespace velquora::cpp_impl
