#pragma once

// What a tool prints about a file, line by line.

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace velquora::test {

// The lines a shell command prints, without their line feeds; a command that
// cannot be started fails the test and gives none.
inline std::vector<std::string> command_lines(const std::string& command) {
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  EXPECT_TRUE(pipe) << command;
  std::vector<std::string> lines;
  if (!pipe) return lines;
  char line[8192];
  while (std::fgets(line, sizeof line, pipe.get()) != nullptr) {
    std::string text(line);
    if (!text.empty() && text.back() == '\n') text.pop_back();
    lines.push_back(std::move(text));
  }
  return lines;
}

}  // namespace velquora::test
