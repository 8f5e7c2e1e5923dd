/*
 * These tests cover the logger entry points log_message, log_catalog_message and log_text, each of
 * which turns a message into one finished text and sends it to a FILE stream, a callback and the
 * console, as a VelquoraLogOptions says. The fixture points the option flags at its own bools, so
 * a test can flip them between calls. StdoutCapture moves file descriptor 1 into a temporary file
 * so console output can be read back, and record collects each callback call. The tests also pin
 * the message-type prefixes, cutting to 4095 bytes before the prefix is added, and a timestamp at
 * the start of each line.
 */
#include "core/logger.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <regex>
#include <string>
#include <utility>
#include <vector>

namespace velquora::cpp_impl {
namespace {

// Matches "[YYYY-MM-DD HH:MM:SS.mmm] " with a trailing blank, and bounds the month, day and hour
// to their ranges.
const std::string kStampPattern =
    R"(\[\d{4}-(0[1-9]|1[0-2])-(0[1-9]|[12]\d|3[01]) ([01]\d|2[0-3]):[0-5]\d:[0-6]\d\.\d{3}\] )";

// Flushes buffered writes first, then rewinds, so the result is the whole file no matter where the
// write position was; it reads 4096-byte chunks until fread returns 0.
std::string read_all(FILE* file) {
  std::fflush(file);
  std::rewind(file);
  std::string text;
  char buffer[4096];
  size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, got);
  return text;
}

// Sends file descriptor 1 into a temporary file for the object's lifetime.
class StdoutCapture {
 public:
  // stdout is flushed before the dup so that text buffered earlier goes to the real stdout, not
  // into the capture.
  StdoutCapture() : file_(std::tmpfile()), saved_fd_(-1) {
    std::fflush(stdout);
    saved_fd_ = dup(STDOUT_FILENO);
    dup2(fileno(file_), STDOUT_FILENO);
  }
  ~StdoutCapture() {
    restore();
    std::fclose(file_);
  }
  // Restores first, which flushes stdout into the file before reading; any output after this goes
  // to the real stdout again.
  std::string text() {
    restore();
    return read_all(file_);
  }

 private:
  // saved_fd_ set to -1 makes this idempotent, so text() followed by the destructor restores only
  // once; the flush must come before dup2 or buffered text would escape the capture.
  void restore() {
    if (saved_fd_ < 0) return;
    std::fflush(stdout);
    dup2(saved_fd_, STDOUT_FILENO);
    close(saved_fd_);
    saved_fd_ = -1;
  }
  FILE* file_;
  int saved_fd_;
};

struct Received {
  std::vector<std::pair<int, std::string>> messages;
};

// Callback with the log_callback signature; data is the Received set in use_callback, and each
// call appends a (type, text) pair.
void record(int type, const char* text, void* data) { static_cast<Received*>(data)->messages.emplace_back(type, text); }

class Logger : public ::testing::Test {
 protected:
  // The options hold pointers to the fixture's bools, so changing output_, console_ or systime_
  // later affects the next call, as FlagChangesApplyToNextMessage checks.
  void SetUp() override {
    options_.output_flag = &output_;
    options_.log_to_console = &console_;
    options_.log_display_systime = &systime_;
  }
  void TearDown() override {
    if (file_ != nullptr) std::fclose(file_);
  }
  void use_file() {
    file_ = std::tmpfile();
    options_.log_stream = file_;
  }
  void use_callback() {
    options_.log_callback = record;
    options_.log_callback_data = &received_;
  }
  // Records a failure unless exactly one message arrived, but still returns the first text (or an
  // empty string), so the caller's comparison runs anyway.
  std::string only_callback_text() {
    EXPECT_EQ(received_.messages.size(), 1u);
    return received_.messages.empty() ? std::string() : received_.messages.front().second;
  }

  bool output_ = true;
  bool console_ = false;
  bool systime_ = false;
  FILE* file_ = nullptr;
  Received received_;
  VelquoraLogOptions options_;
};

// With a callback set, the console stays silent even though console_ is true, while the file and
// the callback each get the text; info arrives as type 1.
TEST_F(Logger, FileAndCallbackBothReceiveAndConsoleStaysQuiet) {
  use_file();
  use_callback();
  console_ = true;
  StdoutCapture out;
  log_message(options_, LogMessageType::info, "value %i\n", 42);
  EXPECT_EQ(out.text(), "");
  EXPECT_EQ(read_all(file_), "value 42\n");
  ASSERT_EQ(received_.messages.size(), 1u);
  EXPECT_EQ(received_.messages[0], std::make_pair(1, std::string("value 42\n")));
}

TEST_F(Logger, ConsoleWithoutCallback) {
  use_file();
  console_ = true;
  StdoutCapture out;
  log_message(options_, LogMessageType::info, "hello\n");
  EXPECT_EQ(out.text(), "hello\n");
  EXPECT_EQ(read_all(file_), "hello\n");
}

// The log stream is stdout itself, which still writes to the redirected descriptor 1, so the check
// shows that the message is printed once rather than by both the stream path and the console path.
TEST_F(Logger, LogFileThatIsStdoutGetsMessageOnce) {
  console_ = true;
  StdoutCapture out;
  options_.log_stream = stdout;
  log_message(options_, LogMessageType::info, "once\n");
  EXPECT_EQ(out.text(), "once\n");
}

TEST_F(Logger, OutputFlagOffOrMissingWritesNothing) {
  use_file();
  use_callback();
  console_ = true;
  systime_ = true;
  // Two passes: the flag points at false, then the flag pointer is null, and either must silence
  // all three functions; the file and the callback are checked once, after both passes.
  for (const bool* flag : {static_cast<const bool*>(&output_), static_cast<const bool*>(nullptr)}) {
    output_ = false;
    options_.output_flag = flag;
    StdoutCapture out;
    log_message(options_, LogMessageType::error, "x\n");
    log_catalog_message(options_, LogMessageType::error, 69, "f.lp");
    log_text(options_, LogMessageType::warning, "y\n");
    EXPECT_EQ(out.text(), "");
  }
  EXPECT_EQ(read_all(file_), "");
  EXPECT_TRUE(received_.messages.empty());
}

TEST_F(Logger, FlagChangesApplyToNextMessage) {
  use_callback();
  output_ = false;
  log_message(options_, LogMessageType::info, "dropped");
  output_ = true;
  log_message(options_, LogMessageType::info, "kept");
  EXPECT_EQ(only_callback_text(), "kept");
}

TEST_F(Logger, PrefixesByType) {
  use_callback();
  // Pairs of type and expected prefix: only types 4 and 5 add a prefix, while 1, 3 and 0 get none.
  const std::pair<int, std::string> cases[] = {{1, ""}, {4, "ПРЕДУПРЕЖДЕНИЕ: "}, {5, "ОШИБКА: "}, {3, ""}, {0, ""}};
  for (const auto& [type, prefix] : cases) {
    received_.messages.clear();
    log_message(options_, type, "%s", "text");
    ASSERT_EQ(received_.messages.size(), 1u);
    EXPECT_EQ(received_.messages[0].first, type);
    EXPECT_EQ(received_.messages[0].second, prefix + "text") << type;
  }
}

TEST_F(Logger, CatalogMessageIsFormatted) {
  use_callback();
  log_catalog_message(options_, LogMessageType::error, 69, "model.lp");
  EXPECT_EQ(only_callback_text(), "ОШИБКА: Невозможно открыть файл model.lp\n");
}

TEST_F(Logger, FinishedTextIsWrittenAsIs) {
  use_callback();
  log_text(options_, LogMessageType::warning, "100% %s\n");
  ASSERT_EQ(received_.messages.size(), 1u);
  EXPECT_EQ(received_.messages[0], std::make_pair(4, std::string("100% %s\n")));
}

TEST_F(Logger, LongMessageIsCutBeforePrefix) {
  use_callback();
  // 5000 bytes are cut to 4095 and the prefix is then added in front, so the prefix does not use
  // up the limit.
  log_message(options_, LogMessageType::error, "%s", std::string(5000, 'a').c_str());
  EXPECT_EQ(only_callback_text(), "ОШИБКА: " + std::string(4095, 'a'));
}

TEST_F(Logger, TimestampComesBeforeWarningPrefix) {
  use_callback();
  systime_ = true;
  // With systime_ on, the stamp is placed ahead of the warning prefix.
  log_message(options_, LogMessageType::warning, "careful\n");
  EXPECT_TRUE(std::regex_match(only_callback_text(), std::regex(kStampPattern + "ПРЕДУПРЕЖДЕНИЕ: careful\n")));
}

TEST(LogTimestamp, StampsEveryLine) {
  struct Case {
    const char* text;
    const char* expected;  // '@' stands for the stamp
  };
  // A stamp starts every line, including an empty text and an empty line. After a leading '\r',
  // the stamp goes after it. A final '\n' does not open a stamped line.
  const Case cases[] = {
      {"", "@"},
      {"one\n", "@one\n"},
      {"a\nb", "@a\n@b"},
      {"a\n\nb\n", "@a\n@\n@b\n"},
      {"\ra\nb\n", "\r@a\n@b\n"},
      {"\rprogress", "\r@progress"},
      {"\r", "\r@"},
      {"\n", "@\n"},
  };
  const std::regex stamp(kStampPattern);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string text = c.text;
    add_log_timestamp(text);
    std::smatch found;
    // One stamp string is taken from the first match and put in place of each '@', so every
    // inserted stamp must be identical.
    ASSERT_TRUE(std::regex_search(text, found, stamp));
    std::string expected;
    for (const char* p = c.expected; *p != '\0'; ++p) {
      if (*p == '@')
        expected += found.str();
      else
        expected += *p;
    }
    EXPECT_EQ(text, expected);
  }
}

}  // namespace
}  // namespace velquora::cpp_impl
