#pragma once

// Whole files as text, byte for byte.

#include <fstream>
#include <iterator>
#include <string>

namespace velquora::test {

// The text of a file; the empty text when it cannot be read.
inline std::string read_text(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void write_text(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

}  // namespace velquora::test
