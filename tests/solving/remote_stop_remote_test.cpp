// Stop signals during a remote solve, which runs in a child process so that
// a signal the library does not handle ends only the child: a hanging status
// request cut short, a stopped upload that leaves nothing behind, a stop
// while the calculation request is answered, the result fetched by id after
// two interrupts, the caller's own dispositions (a handler on another
// thread, one installed meanwhile, an ignored interrupt), and a process
// forked while another thread waits for its calculation.

#include <gtest/gtest.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "tests/solving/remote_events.h"
#include "tests/support/catalog_text.h"
#include "velquora/c/model.h"

namespace velquora::test {
namespace {

namespace fs = std::filesystem;

class RemoteStopTest : public RemoteEventTest {
 protected:
  // The exit code of a child that solved `model`: its solve result code.
  std::unique_ptr<ChildProcess> solve_in_child(IModel& model) {
    return std::make_unique<ChildProcess>(folder() + "/child.out", [&model] {
      Owned<ISolveResult> result = own(model.SolveRemote(""));
      return static_cast<int>(result->GetSolveResult());
    });
  }

  std::string child_output() { return velquora_test::file_text(folder() + "/child.out"); }

  // A file whose appearance lets the stand-in go on.
  std::string release_file() { return folder() + "/release"; }
  void release() { std::ofstream(release_file()).close(); }

  // Status requests journalled before the first stop request.
  std::size_t status_requests_before_stop() {
    std::size_t count = 0;
    for (const auto& entry : journal()) {
      if (entry["method"] == "PATCH") break;
      const std::string target = entry["target"];
      if (entry["method"] == "GET" && target.size() > 7 && target.substr(target.size() - 7) == "/status") ++count;
    }
    return count;
  }
};

void expect_exit_code(const std::optional<int>& status, int code, const std::string& output) {
  ASSERT_TRUE(status.has_value()) << "the solve did not end\n" << output;
  ASSERT_TRUE(WIFEXITED(*status)) << "ended by signal " << WTERMSIG(*status) << "\n" << output;
  EXPECT_EQ(WEXITSTATUS(*status), code) << output;
}

// The first signal ends a status request that gets no answer: no further
// attempt, the stop request at once; the second ends the wait.
TEST_F(RemoteStopTest, SignalsCutAHangingStatusRequestShort) {
  start_stand_in(R"({"rules": [{"method": "GET", "suffix": "/status", "action": "silent"}]})");
  Owned<IModel> model = plan();
  auto child = solve_in_child(*model);
  ASSERT_TRUE(wait_for_requests("GET", "/status"));
  child->signal(SIGINT);
  ASSERT_TRUE(wait_for_requests("PATCH", ""));
  EXPECT_EQ(status_requests_before_stop(), 1u);
  // The wait goes on; its next status request hangs too.
  ASSERT_TRUE(wait_for_requests("GET", "/status", 2));
  child->signal(SIGINT);
  expect_exit_code(child->ended(), fail, child_output());
  EXPECT_EQ(requests("GET", "/status"), 2u);
  EXPECT_EQ(requests("PATCH", ""), 1u);
  EXPECT_NE(child_output().find(catalog(165)), std::string::npos) << child_output();
}

// A signal during the upload abandons it: the calculation is asked to stop,
// the call returns a failed result, and neither the private folder nor the
// multipart body stays behind.
TEST_F(RemoteStopTest, SignalDuringTheUploadLeavesNothingBehind) {
  start_stand_in(R"({"rules": [{"method": "POST", "path": "/upload/", "action": "silent"}]})");
  const std::string system_temp = folder() + "/system-tmp";
  fs::create_directories(system_temp);
  setenv("TMPDIR", system_temp.c_str(), 1);
  Owned<IModel> model = plan();
  model->AddMipStartValueByName("x", 3.0);
  auto child = solve_in_child(*model);
  unsetenv("TMPDIR");
  ASSERT_TRUE(wait_for_requests("POST", ""));     // the calculation request
  ASSERT_TRUE(wait_for_requests("POST", "", 2));  // and the first upload
  child->signal(SIGINT);
  expect_exit_code(child->ended(), fail, child_output());
  EXPECT_TRUE(fs::is_empty(temp_folder()));
  EXPECT_TRUE(fs::is_empty(system_temp));
  EXPECT_EQ(requests("POST", ""), 2u);  // the model itself never went up
  EXPECT_EQ(requests("PATCH", ""), 1u);
}

// Two interrupts end the wait though the calculation goes on (the stop
// request is ignored); the result and the log are then fetched by id, and
// those requests reach the service.
TEST_F(RemoteStopTest, AfterTwoInterruptsTheResultIsFetchedById) {
  start_stand_in(R"({"queued_polls": 0, "rules": [
      {"method": "GET", "suffix": "/status", "until_file": ")" +
                 release_file() + R"(", "action": "status", "status": 200,
       "body": "{\"status\": \"queued\", \"log_full\": false}"},
      {"method": "PATCH", "action": "status", "status": 200}]})");
  Owned<IModel> model = plan();
  ChildProcess child(folder() + "/child.out", [&] {
    Owned<ISolveResult> stopped = own(model->SolveRemote(""));
    release();
    const std::string uid = model->GetCalcUID();
    Owned<ISolveResult> fetched = own(CreateSolveResult(uid.c_str(), ""));
    const char* log = model->GetRemoteSolveLog(uid.c_str());
    std::printf("\nstopped %d, fetched %d, objective %g, log %s\n", stopped->GetSolveResult(),
                fetched->GetSolveResult(), fetched->GetObjectiveFunctionValue(), log != nullptr ? "read" : "failed");
    std::fflush(stdout);
    return stopped->GetSolveResult() == fail && fetched->GetSolveResult() == success &&
                   fetched->GetObjectiveFunctionValue() == 3.0 && log != nullptr
               ? 0
               : 1;
  });
  ASSERT_TRUE(wait_for_requests("GET", "/status"));
  child.signal(SIGINT);
  ASSERT_TRUE(wait_for_requests("PATCH", ""));
  child.signal(SIGINT);
  expect_exit_code(child.ended(), 0, child_output());
  EXPECT_EQ(requests("GET", "/log"), 1u);
  EXPECT_EQ(requests("GET", "/details"), 1u);
}

// A signal while the calculation request is answered: the reply is read,
// and the calculation it names is asked to stop; nothing is uploaded.
TEST_F(RemoteStopTest, InterruptDuringTheCalculationRequestStopsTheCalculationItMade) {
  start_stand_in(R"({"rules": [{"method": "POST", "path": "/api/v1/calculations/", "action": "hold", "file": ")" +
                 release_file() + R"("}]})");
  Owned<IModel> model = plan();
  ChildProcess child(folder() + "/child.out", [&] {
    // On a thread of its own, which takes the signal before the reply comes.
    std::thread interrupter([&] {
      if (!wait_for_requests("POST", "")) return;
      raise(SIGINT);
      release();
    });
    Owned<ISolveResult> result = own(model->SolveRemote(""));
    interrupter.join();
    return static_cast<int>(result->GetSolveResult());
  });
  expect_exit_code(child.ended(), fail, child_output());
  std::vector<std::string> made;
  for (const auto& entry : fs::directory_iterator(folder() + "/service")) {
    if (entry.is_directory()) made.push_back(entry.path().filename());
  }
  ASSERT_EQ(made.size(), 1u);
  std::size_t stops = 0;
  std::size_t uploads = 0;
  for (const auto& entry : journal()) {
    const std::string target = entry["target"];
    if (entry["method"] == "PATCH") {
      ++stops;
      EXPECT_EQ(target, "/api/v1/calculations/" + made[0]);
    }
    if (target.rfind("/upload/", 0) == 0) ++uploads;
  }
  EXPECT_EQ(stops, 1u) << child_output();
  EXPECT_EQ(uploads, 0u);
  EXPECT_TRUE(fs::is_empty(temp_folder()));
}

volatile sig_atomic_t caller_handler_runs = 0;
volatile sig_atomic_t left_behind = 0;
const char* watched_folder = nullptr;

// Notes its runs and whether the temporary folder still held anything then
// (rmdir removes only an empty folder, and may run in a handler).
void note_interrupt(int) {
  if (caller_handler_runs++ == 0 && rmdir(watched_folder) != 0) left_behind = 1;
}

// The solving thread blocks the interrupt, as workers do for the main
// thread; the caller's handler still gets it, once, after the private
// folder with the model and start files is gone.
TEST_F(RemoteStopTest, CallersHandlerRunsOnceAfterTheCleanUp) {
  start_stand_in(R"({"queued_polls": 20})");
  Owned<IModel> model = plan();
  model->AddMipStartValueByName("x", 3.0);
  const std::string watched = temp_folder();
  ChildProcess child(folder() + "/child.out", [&] {
    watched_folder = watched.c_str();
    struct sigaction own_action {};
    own_action.sa_handler = note_interrupt;
    sigaction(SIGINT, &own_action, nullptr);
    sigset_t interrupt;
    sigemptyset(&interrupt);
    sigaddset(&interrupt, SIGINT);
    pthread_sigmask(SIG_BLOCK, &interrupt, nullptr);
    solve_result code = fail;
    std::thread solver([&] { code = own(model->SolveRemote(""))->GetSolveResult(); });
    pthread_sigmask(SIG_UNBLOCK, &interrupt, nullptr);
    solver.join();
    std::printf("\nresult %d, handler runs %d, left behind %d\n", code, caller_handler_runs, left_behind);
    std::fflush(stdout);
    return code == remote_fail && caller_handler_runs == 1 && left_behind == 0 ? 0 : 1;
  });
  ASSERT_TRUE(wait_for_requests("GET", "/status"));
  child.signal(SIGINT);
  expect_exit_code(child.ended(), 0, child_output());
  EXPECT_EQ(requests("PATCH", ""), 1u);
}

void installed_meanwhile(int) {}

// Another thread installs a handler while the solve waits: it stays.
TEST_F(RemoteStopTest, AHandlerInstalledDuringTheSolveIsKept) {
  start_stand_in(R"({"queued_until_file": ")" + release_file() + R"("})");
  Owned<IModel> model = plan();
  ChildProcess child(folder() + "/child.out", [&] {
    std::thread installer([&] {
      if (!wait_for_requests("GET", "/status")) return;
      signal(SIGINT, installed_meanwhile);
      release();
    });
    Owned<ISolveResult> result = own(model->SolveRemote(""));
    installer.join();
    struct sigaction now {};
    sigaction(SIGINT, nullptr, &now);
    if (now.sa_handler != installed_meanwhile) return 2;
    return static_cast<int>(result->GetSolveResult());
  });
  expect_exit_code(child.ended(), success, child_output());
}

// A process that ignores the interrupt (a background job) goes on
// ignoring it: no stop, the solve ends with its result.
TEST_F(RemoteStopTest, AnIgnoredInterruptLetsTheSolveGoOn) {
  start_stand_in(R"({"queued_until_file": ")" + release_file() + R"("})");
  Owned<IModel> model = plan();
  ChildProcess child(folder() + "/child.out", [&] {
    signal(SIGINT, SIG_IGN);
    Owned<ISolveResult> result = own(model->SolveRemote(""));
    struct sigaction now {};
    sigaction(SIGINT, nullptr, &now);
    if (now.sa_handler != SIG_IGN) return 2;
    return static_cast<int>(result->GetSolveResult());
  });
  ASSERT_TRUE(wait_for_requests("GET", "/status"));
  child.signal(SIGINT);
  release();
  expect_exit_code(child.ended(), success, child_output());
  EXPECT_EQ(requests("PATCH", ""), 0u);
}

void record_signal(int) {}

// A child forked while another thread waits in a remote solve can run
// remote operations of its own and has the signal dispositions from before
// the wait.
TEST_F(RemoteStopTest, ForkDuringTheWaitGivesTheChildAFreshStart) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the AddressSanitizer runtime of this compiler keeps no lock of its allocator across a fork: "
                  "a child forked while another thread allocates may hang inside it";
#endif
  start_stand_in(R"({"solve_delay": 60})");
  struct sigaction own_action {};
  own_action.sa_handler = record_signal;
  sigaction(SIGINT, &own_action, nullptr);
  Owned<IModel> model = plan();
  ::testing::internal::CaptureStdout();
  Owned<ISolveResult> result;
  std::thread solver([&] { result = own(model->SolveRemote("")); });
  std::optional<int> status;
  if (wait_for_requests("GET", "/status")) {
    std::string uid = journal().back()["target"];
    uid = uid.substr(uid.find("calculations/") + 13, 32);
    ChildProcess child(folder() + "/child.out", [&uid] {
      struct sigaction interrupt {
      }, quit{};
      sigaction(SIGINT, nullptr, &interrupt);
      sigaction(SIGQUIT, nullptr, &quit);
      if (interrupt.sa_handler != record_signal || quit.sa_handler != SIG_DFL) return 2;
      VelquoraModel* other = Model_Create();
      const char* log = Model_GetRemoteSolveLog(other, uid.c_str());
      const int code = log != nullptr ? 0 : 3;
      Model_Release(other);
      return code;
    });
    status = child.ended();
  }
  pthread_kill(solver.native_handle(), SIGINT);  // the stop request ends the calculation
  solver.join();
  ::testing::internal::GetCapturedStdout();
  signal(SIGINT, SIG_DFL);
  expect_exit_code(status, 0, child_output());
  EXPECT_EQ(result->GetSolveResult(), remote_fail);
}

}  // namespace
}  // namespace velquora::test
