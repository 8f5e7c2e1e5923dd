// Every library the shared library needs is loaded, mapped and relocated at
// the start of each process that uses it, whether or not it ever solves
// remotely: the list stays at the runtimes and zlib. OpenSSL comes with the
// first TLS connection.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/command_lines.h"

namespace {

std::vector<std::string> needed_libraries() {
  std::vector<std::string> needed;
  for (const std::string& line :
       velquora::test::command_lines(std::string("objdump -p '") + VELQUORA_LIBRARY_FILE + "'")) {
    std::istringstream fields(line);
    std::string tag, name;
    if (fields >> tag >> name && tag == "NEEDED") needed.push_back(name);
  }
  return needed;
}

TEST(LoadDependencies, AreTheRuntimesAndZlibOnly) {
  // The sanitizer runtimes come with a sanitizer build.
  const std::vector<std::string_view> allowed = {"libc.so",  "libm.so",   "libstdc++.so", "libgcc_s.so",
                                                 "ld-linux", "libz.so.1", "libasan.so",   "libubsan.so"};
  const std::vector<std::string> needed = needed_libraries();
  EXPECT_FALSE(needed.empty());
  for (const std::string& name : needed) {
    bool known = false;
    for (std::string_view prefix : allowed) known = known || name.rfind(prefix, 0) == 0;
    EXPECT_TRUE(known) << "loaded with the library: " << name;
  }
}

}  // namespace
