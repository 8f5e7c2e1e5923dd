/*
 * Tests that building a Client resets the shared client_state: it clears the calculation uid and
 * upload fields, opens or closes the session log, sets console output and takes the server address
 * from NIMBAREST_TEST_SERVER_ADDRESS. Because client_state outlives every Client, the fixture
 * clears the environment variables around each test and closes the log on teardown. Other tests
 * cover the proxy taken by settings_for_calculation_id and that clients on two threads do not
 * overlap.
 */
#include "cloud/service/client.h"

#include <gtest/gtest.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>

#include "cloud/service/client_state.h"
#include "cloud/session_log.h"
#include "tests/support/file_text.h"
#include "tests/support/scratch_folder.h"

namespace nimbarest {
namespace {

using velquora::cpp_impl::CalculationSettings;
using velquora::test::read_text;

class ClientTest : public ::testing::Test {
 protected:
  void SetUp() override {
    unsetenv("NIMBAREST_TEST_SERVER_ADDRESS");
    unsetenv("VELQUORA_HTTP_PROXY");
  }
  void TearDown() override {
    unsetenv("NIMBAREST_TEST_SERVER_ADDRESS");
    unsetenv("VELQUORA_HTTP_PROXY");
    // Without this, an open log or console setting from one test would carry into the next.
    client_state().log_stream.close();
    client_state().console_output = true;
  }

  CalculationSettings quiet_settings() const {
    CalculationSettings settings = velquora::cpp_impl::default_calculation_settings();
    settings.string_settings["log_file"] = log_;
    settings.bool_settings["log_to_console"] = false;
    // The value 7 is read back through remote_timeout_setting() below, proving the setting reached
    // the shared state.
    settings.int_settings["remote_timeout"] = 7;
    return settings;
  }

  velquora::test::ScratchFolder scratch_;
  // Members initialise in declaration order, so scratch_ exists before its file() is called here.
  std::string log_ = scratch_.file("client.log");
};

TEST_F(ClientTest, SetsUpTheStateAndAppendsToTheLogFile) {
  // A line written before the client shows the log is appended to, not truncated: it stays first
  // in the expected text.
  std::ofstream(log_) << "the model's own lines\n";
  client_state().calc_uid = "old";
  client_state().upload_fields["key"] = "old";
  setenv("NIMBAREST_TEST_SERVER_ADDRESS", "https://127.0.0.1:1/api/", 1);
  {
    const Client client(quiet_settings());
    EXPECT_EQ(client_state().calc_uid, "");
    EXPECT_TRUE(client_state().upload_fields.empty());
    EXPECT_FALSE(client_state().console_output);
    EXPECT_EQ(remote_timeout_setting(), 7);
    EXPECT_EQ(client_state().settings.string_settings["remote_solver_address"], "https://127.0.0.1:1/api/");
    velquora::cpp_impl::session_log_write("more\n");
  }
  // The expected text runs in order: the line written beforehand, the client's note of the test
  // server address, then the session_log_write text.
  EXPECT_EQ(read_text(log_), "the model's own lines\nSet test server address to https://127.0.0.1:1/api/\nmore\n");

  // A later client that names no log file closes the stream.
  unsetenv("NIMBAREST_TEST_SERVER_ADDRESS");
  const Client later(velquora::cpp_impl::default_calculation_settings());
  EXPECT_FALSE(client_state().log_stream.is_open());
  EXPECT_TRUE(client_state().console_output);
  EXPECT_EQ(client_state().settings.string_settings["remote_solver_address"],
            velquora::cpp_impl::default_service_address());
}

TEST_F(ClientTest, ALogFileThatCannotBeOpenedLeavesTheConsole) {
  CalculationSettings settings = quiet_settings();
  // A file in a folder that does not exist cannot be opened, and with log_to_console erased the
  // client turns console output back on.
  settings.string_settings["log_file"] = "/nonexistent-folder/x.log";
  settings.bool_settings.erase("log_to_console");
  const Client client(settings);
  EXPECT_FALSE(client_state().log_stream.is_open());
  EXPECT_TRUE(client_state().console_output);
}

TEST_F(ClientTest, AClientOfItsOwnStateKeepsIt) {
  // The client receives a reference to the very settings it stores; the timeout of 7 surviving
  // shows that storing them does not lose them.
  client_state().settings = quiet_settings();
  const Client client(client_state().settings);
  EXPECT_EQ(remote_timeout_setting(), 7);
}

TEST_F(ClientTest, SettingsForAnIdTakeTheEnvironmentsProxy) {
  EXPECT_EQ(settings_for_calculation_id().string_settings.count("http_proxy"), 0u);
  setenv("VELQUORA_HTTP_PROXY", "http://user:pw@proxy:3128", 1);
  const CalculationSettings settings = settings_for_calculation_id();
  EXPECT_EQ(settings.string_settings.at("http_proxy"), "http://user:pw@proxy:3128");
  EXPECT_EQ(settings.string_settings.at("remote_solver_address"), velquora::cpp_impl::default_service_address());
}

// True once the thread sleeps, e.g. waiting for a lock.
bool thread_sleeps(pid_t thread_id) {
  std::ifstream stat("/proc/self/task/" + std::to_string(thread_id) + "/stat");
  const std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  // The name in parentheses may itself hold ')', so the last one is searched; the state letter
  // follows it, and "S" is an interruptible sleep.
  const std::size_t name_end = text.rfind(')');  // the state follows the name
  return name_end != std::string::npos && text.compare(name_end, 3, ") S") == 0;
}

TEST_F(ClientTest, RemoteOperationsRunOneAfterTheOther) {
  std::atomic<pid_t> second_id{0};
  std::atomic<bool> second_done{false};
  std::atomic<bool> first_done{false};
  std::atomic<bool> overlapped{false};
  std::thread second;
  {
    const Client first(quiet_settings());
    second = std::thread([&] {
      second_id = static_cast<pid_t>(syscall(SYS_gettid));
      const Client client(quiet_settings());
      // If the second client was built before first_done was set, both held the remote operation
      // at once.
      overlapped = !first_done;
      second_done = true;
    });
    // The first is held until the second waits (or, without the lock, is through).
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // Waits until the second thread has finished, is seen sleeping, or 60 seconds pass, so a
    // missing lock cannot hang the test.
    while (!second_done && !(second_id != 0 && thread_sleeps(second_id)) &&
           std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    first_done = true;
  }
  second.join();
  EXPECT_FALSE(overlapped);

  // A lock taken beforehand is handed to the client, not taken twice.
  RemoteOperationLock lock;
  const Client client(nullptr, quiet_settings(), nullptr, std::move(lock));
}

}  // namespace
}  // namespace nimbarest
