/*
 * Tests the client's session log, which all tests reach through the process-wide client_state.
 * session_log_write copies text unchanged to stdout when the console switch is on, and to the log
 * stream when it is open. report_remote_error prints a catalog message and sets the status word
 * for recognised key failures. Service texts are written with their control bytes escaped. The
 * fixture routes the console switch and log file per case and restores the switch afterwards. The
 * last test checks the settings client_state starts with.
 */
#include "cloud/session_log.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

#include "cloud/remote_error.h"
#include "cloud/service/client_state.h"
#include "core/message_catalog.h"
#include "tests/support/file_text.h"
#include "tests/support/scratch_folder.h"

namespace velquora::cpp_impl {
namespace {

// Points the client's console switch and log file at a test's choice and
// puts both back afterwards.
class SessionLogTest : public ::testing::Test {
 protected:
  // The console switch is shared by the whole process, so it is saved here and put back in
  // TearDown for the tests that follow.
  void SetUp() override { saved_console_ = nimbarest::client_state().console_output; }
  // Closing the stream keeps a file opened in one test from receiving the next test's output.
  void TearDown() override {
    nimbarest::client_state().log_stream.close();
    nimbarest::client_state().console_output = saved_console_;
  }
  void route(bool console, bool file) {
    nimbarest::ClientState& state = nimbarest::client_state();
    state.console_output = console;
    state.log_stream.close();
    // trunc empties the file so each case reads only its own output; when file is false the stream
    // stays closed.
    if (file) state.log_stream.open(path_, std::ios::trunc);
  }
  std::string file_text() const { return velquora::test::read_text(path_); }

  velquora::test::ScratchFolder scratch_;
  std::string path_ = scratch_.file("session.log");
  bool saved_console_ = true;
};

TEST_F(SessionLogTest, WritesToEachOpenSinkAsItIs) {
  struct Case {
    bool console;
    bool file;
  };
  for (const Case c : {Case{true, true}, Case{true, false}, Case{false, true}, Case{false, false}}) {
    route(c.console, c.file);
    ::testing::internal::CaptureStdout();
    session_log_write("line one\n");
    session_log_write("tail");
    const std::string console = ::testing::internal::GetCapturedStdout();
    // Closing flushes the stream, so file_text sees every byte written.
    nimbarest::client_state().log_stream.close();
    EXPECT_EQ(console, c.console ? "line one\ntail" : "") << c.console << c.file;
    EXPECT_EQ(file_text(), c.file ? "line one\ntail" : "") << c.console << c.file;
    // Removing the file keeps a case that opens none from reading an earlier case's text.
    std::remove(path_.c_str());
  }
}

TEST_F(SessionLogTest, ReportsKeyFailuresAsStatusAndOthersAsText) {
  struct Case {
    const char* failure;
    std::string expected_output;
    const char* expected_status;
  };
  // Only the exact words invalid_api_key and api_key_not_set set the status to themselves and
  // print their own message. Any other text, a differently cased key word included, keeps
  // "calculating" and is printed after message 170 with a newline.
  const Case cases[] = {
      {"invalid_api_key", MessageCatalog::get_message(168), "invalid_api_key"},
      {"api_key_not_set", MessageCatalog::get_message(169), "api_key_not_set"},
      {"connection refused", std::string(MessageCatalog::get_message(170)) + "connection refused\n", "calculating"},
      {"Invalid_API_Key", std::string(MessageCatalog::get_message(170)) + "Invalid_API_Key\n", "calculating"},
  };
  // Pins the catalog entry's exact text, which the case table, taking its expectations from the
  // same catalog, would not notice changing.
  EXPECT_STREQ(MessageCatalog::get_message(169), "\nОшибка: Переменная окружения X_API_KEY не установлена!\n");
  for (const Case& c : cases) {
    route(false, true);
    std::string status = "calculating";
    report_remote_error(c.failure, status);
    nimbarest::client_state().log_stream.close();
    EXPECT_EQ(status, c.expected_status) << c.failure;
    EXPECT_EQ(file_text(), c.expected_output) << c.failure;
  }
}

// Controls are shown byte by byte as \xNN, C1 ones too, whether sent as
// UTF-8 or as a stray byte; characters whose bytes merely include 0x80..0x9F
// stay as they are, also when a log piece cuts one in two.
TEST_F(SessionLogTest, ServiceTextsShowTheirControlsEscaped) {
  using namespace std::string_literals;
  // The s suffix makes a std::string so the embedded NUL is kept; a plain literal would end at it.
  const struct {
    const char* label;
    std::string text;
    std::string shown;
  } cases[] = {
      {"C0", "a\x1b[2J\r\x00"s + "b\tc\n", "a\\x1b[2J\\x0d\\x00b\tc\n"},
      {"DEL", "a\x7f-z", "a\\x7f-z"},
      {"C1 as UTF-8", "\xc2\x9b[2J \xc2\x9d;t \xc2\x80", "\\xc2\\x9b[2J \\xc2\\x9d;t \\xc2\\x80"},
      {"stray C1 bytes", "\x9b[2J \xc1\x9b \xe0\x9b \xed\xa0\x9b \xd0",
       "\\x9b[2J \xc1\\x9b \xe0\\x9b \xed\xa0\\x9b \xd0"},
      {"characters", "\xd0\x9b \xc2\xa0 \xe2\x80\x9b \xf0\x9f\x98\x80 \xc3\xbf",
       "\xd0\x9b \xc2\xa0 \xe2\x80\x9b \xf0\x9f\x98\x80 \xc3\xbf"},
  };
  // In the C0 case, ESC, CR and NUL become \x1b, \x0d and \x00, while tab and newline pass
  // through.
  for (const auto& c : cases) {
    route(false, true);
    session_log_write_service_text(c.text);
    nimbarest::client_state().log_stream.close();
    EXPECT_EQ(file_text(), c.shown) << c.label;
  }

  route(false, true);
  ServiceLogPrinter log;
  // The pieces split a two-byte and a four-byte character across print calls, and both come out
  // whole, so the printer carries an unfinished sequence into the next piece; the lone 0x9B is
  // escaped.
  for (const char* piece : {"\xd0", "\x9b \xf0\x9f", "\x98", "\x80 \x9b \xe2\x80"}) log.print(piece);
  log.finish();
  nimbarest::client_state().log_stream.close();
  // finish writes what is left, so the unfinished \xe2\x80 keeps its lead byte and has its 0x80
  // escaped.
  EXPECT_EQ(file_text(), "\xd0\x9b \xf0\x9f\x98\x80 \\x9b \xe2\\x80");
}

// The address setting starts as the service default ending in /api/v1/calculations/. Reading the
// timeout and proxy settings leaves an entry in each map, holding 0 and empty text.
TEST(ClientState, StartsWithTheServiceAddressAndCreatesAbsentSettings) {
  nimbarest::ClientState& state = nimbarest::client_state();
  const std::string address = state.settings.string_settings.at("remote_solver_address");
  EXPECT_EQ(address, default_service_address());
  const std::string path = "/api/v1/calculations/";
  ASSERT_GE(address.size(), path.size());
  EXPECT_EQ(address.compare(address.size() - path.size(), path.size(), path), 0);
  EXPECT_TRUE(state.calc_uid.empty());
  EXPECT_FALSE(state.log_stream.is_open());

  EXPECT_EQ(nimbarest::remote_timeout_setting(), 0);
  EXPECT_EQ(state.settings.int_settings.count("remote_timeout"), 1u);
  EXPECT_EQ(nimbarest::http_proxy_setting(), "");
  EXPECT_EQ(state.settings.string_settings.count("http_proxy"), 1u);
}

}  // namespace
}  // namespace velquora::cpp_impl
