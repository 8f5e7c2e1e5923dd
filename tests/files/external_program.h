#pragma once

// Runs another program of the machine from a test: finds it on PATH, runs it
// with its output captured in a file, and stops it after a time limit. Also
// waits for a test's own forked child in the same way.

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/event_waits.h"
#include "tests/support/file_text.h"

namespace external_program {

// The full path of the program, or empty when PATH has none.
inline std::string find(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::istringstream folders(path != nullptr ? path : "/usr/bin:/bin");
  std::string folder;
  while (std::getline(folders, folder, ':')) {
    const std::string candidate = (folder.empty() ? "." : folder) + "/" + name;
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return {};
}

// The exit code of the child process, or -1 when it did not end by itself
// within the limit (it is then killed) or ended by a signal.
inline int wait_for_exit(pid_t child, std::chrono::milliseconds limit) {
  const std::optional<int> status = velquora_test::wait_for_process_end(child, limit);
  if (!status) {
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    return -1;
  }
  return WIFEXITED(*status) ? WEXITSTATUS(*status) : -1;
}

struct Result {
  int exit_code = -1;  // -1 when it did not end by itself in time
  std::string output;  // standard output and error together
};

inline Result run(const std::string& program, const std::vector<std::string>& arguments, const std::string& output_file,
                  std::chrono::seconds limit) {
  std::vector<char*> argv;
  std::vector<std::string> owned = arguments;
  owned.insert(owned.begin(), program);
  for (auto& text : owned) argv.push_back(text.data());
  argv.push_back(nullptr);

  Result result;
  const pid_t child = fork();
  if (child < 0) return result;
  if (child == 0) {
    const int out = open(output_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (out < 0) _exit(127);
    dup2(out, STDOUT_FILENO);
    dup2(out, STDERR_FILENO);
    const int nothing = open("/dev/null", O_RDONLY);
    if (nothing >= 0) dup2(nothing, STDIN_FILENO);
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  result.exit_code = wait_for_exit(child, limit);
  result.output = velquora::test::read_text(output_file);
  return result;
}

}  // namespace external_program
