#pragma once

// Runs the stand-in of the calculation service (and, when asked, the CONNECT
// proxy) for one test: each on a port of its own, so tests run in parallel,
// with a scenario and a journal in a folder of the test's own. The client's
// address and key come from the environment, as for a real remote solve.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "../support/event_waits.h"

extern char** environ;

namespace velquora_test {

// A helper program that prints its port on its first output line.
class HelperProcess {
 public:
  HelperProcess(const std::vector<std::string>& arguments) {
    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    std::vector<char*> argv;
    for (const auto& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    const int spawned = posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (spawned != 0) {
      close(out[0]);
      throw std::runtime_error("cannot start " + arguments[0]);
    }
    port_ = read_port(out[0]);
    close(out[0]);
  }
  HelperProcess(const HelperProcess&) = delete;
  HelperProcess& operator=(const HelperProcess&) = delete;
  ~HelperProcess() {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }

  int port() const { return port_; }

 private:
  int read_port(int fd) {
    std::string line;
    char c;
    while (line.find('\n') == std::string::npos) {
      pollfd ready{fd, POLLIN, 0};
      if (poll(&ready, 1, 20000) <= 0 || read(fd, &c, 1) != 1) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        throw std::runtime_error("the helper printed no port");
      }
      line += c;
    }
    return std::stoi(line);
  }

  pid_t pid_ = 0;
  int port_ = 0;
};

inline std::string test_ca_file(const std::string& name) { return std::string(VELQUORA_TEST_CA_DIR) + "/" + name; }

// min x + 2y  s.t.  c1: x + y <= 10,  c2: x + 2y >= 3: x = 0, y = 1.5,
// objective 3; c2's dual 1.
inline constexpr const char* kSmallModel =
    "NAME          T\nROWS\n N  obj\n L  c1\n G  c2\nCOLUMNS\n"
    "    x         obj       1.0          c1        1.0\n    x         c2        1.0\n"
    "    y         obj       2.0          c1        1.0\n    y         c2        2.0\n"
    "RHS\n    rhs       c1        10.0         c2        3.0\nENDATA\n";

inline std::string file_text(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Every whole line of a JSON-lines journal (a line still being written is
// left for the next reading).
inline std::vector<nlohmann::json> read_journal(const std::string& path) {
  std::vector<nlohmann::json> entries;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line) && !in.eof();) entries.push_back(nlohmann::json::parse(line));
  return entries;
}

// The value of a journalled header field, "" when absent (names in any case).
inline std::string journal_header(const nlohmann::json& entry, const std::string& name) {
  for (const auto& field : entry.at("headers")) {
    if (strcasecmp(field[0].get<std::string>().c_str(), name.c_str()) == 0) return field[1];
  }
  return "";
}

inline bool has_journal_header(const nlohmann::json& entry, const std::string& name) {
  for (const auto& field : entry.at("headers")) {
    if (strcasecmp(field[0].get<std::string>().c_str(), name.c_str()) == 0) return true;
  }
  return false;
}

class StandInTest : public ::testing::Test {
 protected:
  static constexpr const char* kApiKey = "test-key";

  void TearDown() override {
    proxy_.reset();
    stand_in_.reset();
    unsetenv("NIMBAREST_TEST_SERVER_ADDRESS");
    unsetenv("X_API_KEY");
    if (!folder_.empty()) std::filesystem::remove_all(folder_);
  }

  // Starts the stand-in with a scenario (JSON text) and a server certificate
  // of the test tree ("server", "other-host" or "foreign").
  void start_stand_in(const std::string& scenario = "{}", const std::string& certificate = "server") {
    const std::string scenario_file = folder() + "/scenario.json";
    std::ofstream(scenario_file) << scenario;
    std::filesystem::create_directory(folder() + "/service");
    stand_in_ = std::make_unique<HelperProcess>(std::vector<std::string>{
        "/usr/bin/python3", std::string(VELQUORA_STAND_IN_DIR) + "/stand_in.py", "--port", "0", "--cert",
        test_ca_file(certificate + ".crt"), "--key", test_ca_file(certificate + ".key"), "--scenario", scenario_file,
        "--journal", journal_file(), "--workdir", folder() + "/service"});
    setenv("NIMBAREST_TEST_SERVER_ADDRESS", service_address().c_str(), 1);
    setenv("X_API_KEY", kApiKey, 1);
  }

  // Starts the CONNECT proxy; `refuse` answers every tunnel with that status.
  void start_proxy(int refuse = 0) {
    folder();
    std::vector<std::string> arguments{"/usr/bin/python3", std::string(VELQUORA_STAND_IN_DIR) + "/connect_proxy.py",
                                       "--port",           "0",
                                       "--journal",        proxy_journal_file()};
    if (refuse != 0) {
      arguments.push_back("--refuse");
      arguments.push_back(std::to_string(refuse));
    }
    proxy_ = std::make_unique<HelperProcess>(arguments);
  }

  int port() const { return stand_in_->port(); }
  std::string base_address() const { return "https://127.0.0.1:" + std::to_string(port()); }
  std::string service_address() const { return base_address() + "/api/v1/calculations/"; }
  std::string proxy_address() const { return "http://127.0.0.1:" + std::to_string(proxy_->port()); }

  std::vector<nlohmann::json> journal() const { return read_journal(journal_file()); }

  // Waits until the stand-in has journalled a request with this method
  // whose target ends with `suffix`; false when none came within a bound
  // that only a failed test reaches.
  bool wait_for_request(const std::string& method, const std::string& suffix) const {
    return wait_for_change_until(
        folder_,
        [&] {
          for (const auto& entry : journal()) {
            const std::string target = entry["target"];
            if (entry["method"] == method && target.size() >= suffix.size() &&
                target.compare(target.size() - suffix.size(), suffix.size(), suffix) == 0) {
              return true;
            }
          }
          return false;
        },
        std::chrono::seconds(60));
  }
  std::vector<nlohmann::json> proxy_journal() const { return read_journal(proxy_journal_file()); }

  const std::string& folder() {
    if (folder_.empty()) {
      std::string pattern = std::filesystem::temp_directory_path().string() + "/velquora-test-XXXXXX";
      if (!mkdtemp(&pattern[0])) throw std::runtime_error("mkdtemp");
      folder_ = pattern;
    }
    return folder_;
  }

 private:
  std::string journal_file() const { return folder_ + "/journal.jsonl"; }
  std::string proxy_journal_file() const { return folder_ + "/proxy.jsonl"; }

  std::string folder_;
  std::unique_ptr<HelperProcess> stand_in_;
  std::unique_ptr<HelperProcess> proxy_;
};

}  // namespace velquora_test
