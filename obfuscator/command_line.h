#pragma once

#include <string>

namespace velquora::obfuscator {

struct ObfuscatorOptions {
  std::string source;  // the model file to read
  std::string target;  // the file to write; empty when not given
};

// Fills `options` from the arguments. False, after printing why, on a parse
// error or when no source is given. Printing the help (asked for, or a run
// without arguments) ends the process with status 0.
bool parse_command_line(int argc, const char* const* argv, ObfuscatorOptions& options);

}  // namespace velquora::obfuscator
