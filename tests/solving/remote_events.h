#pragma once

// Remote solves whose test acts on what the stand-in recorded: a fixture
// that waits for requests in the journal, and a child process for solves
// that a signal might end.

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "cloud/service/client_state.h"
#include "tests/cloud/stand_in_fixture.h"
#include "tests/model/builder_fixture.h"
#include "tests/support/event_waits.h"
#include "velquora/factories.h"
#include "velquora/model.h"
#include "velquora/solve_result.h"

namespace velquora::test {

// Bounds only a wait for an event that has already failed to come.
inline constexpr std::chrono::seconds kEventBound{90};

// A forked child running `body`; its result is the exit code (99 for an
// exception). Its output goes to `output`. Killed if still running at the end.
class ChildProcess {
 public:
  ChildProcess(const std::string& output, const std::function<int()>& body) {
    pid_ = fork();
    if (pid_ == 0) {
      const int fd = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      if (fd >= 0) dup2(fd, STDOUT_FILENO);
      int code = 99;
      try {
        code = body();
      } catch (...) {
      }
      _exit(code);
    }
  }
  ~ChildProcess() {
    if (pid_ > 0 && !status_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  void signal(int number) const { kill(pid_, number); }

  // The wait status once the child has ended; none when it did not end.
  std::optional<int> ended() {
    if (!status_) status_ = velquora_test::wait_for_process_end(pid_, kEventBound);
    return status_;
  }

 private:
  pid_t pid_ = -1;
  std::optional<int> status_;
};

class RemoteEventTest : public velquora_test::StandInTest {
 protected:
  void TearDown() override {
    nimbarest::client_state().log_stream.close();
    nimbarest::client_state().console_output = true;
    velquora_test::StandInTest::TearDown();
  }

  // The small model under `name`, its temporary files under temp_folder().
  Owned<IModel> plan(const char* name = "plan") {
    const std::string path = folder() + "/plan.mps";
    std::ofstream(path) << velquora_test::kSmallModel;
    Owned<IModel> model = own(CreateModel());
    model->ReadMps(path.c_str());
    model->SetName(name);
    std::filesystem::create_directories(temp_folder());
    model->SetStringParam("temp_folder_path", temp_folder().c_str());
    model->SetIntParam("remote_timeout", 10);
    return model;
  }

  std::string temp_folder() { return folder() + "/tmp"; }

  // Journalled requests with this method whose target ends in `suffix`.
  std::size_t requests(const std::string& method, const std::string& suffix = "") {
    std::vector<nlohmann::json> entries;
    try {
      entries = journal();
    } catch (const nlohmann::json::exception&) {
      return 0;  // a line half written: asked again
    }
    std::size_t count = 0;
    for (const auto& entry : entries) {
      const std::string target = entry["target"];
      if (entry["method"] == method && target.size() >= suffix.size() &&
          target.compare(target.size() - suffix.size(), suffix.size(), suffix) == 0) {
        ++count;
      }
    }
    return count;
  }

  bool wait_for_requests(const std::string& method, const std::string& suffix, std::size_t count = 1) {
    return velquora_test::wait_for_change_until(
        folder(), [&] { return requests(method, suffix) >= count; }, kEventBound);
  }
};

}  // namespace velquora::test
