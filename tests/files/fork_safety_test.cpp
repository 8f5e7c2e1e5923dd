// A process that reads model files on one thread and forks on another: every
// child must be able to read and write files, whatever the reading thread
// held at the moment of the fork.

#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>

#include "core/default_names.h"
#include "core/logger.h"
#include "files/mps/mps_reader.h"
#include "files/mps/mps_writer.h"
#include "tests/files/external_program.h"
#include "tests/files/writer_test_support.h"

namespace velquora::cpp_impl {
namespace {

using writer_test::temp_path;

// An MPS file of `rows` rows and as many columns, named with the prefix.
void write_model_text(const std::string& path, const std::string& prefix, int rows) {
  std::ofstream out(path);
  out << "NAME x\nROWS\n N obj\n";
  for (int r = 0; r < rows; ++r) out << " L " << prefix << "r" << r << "\n";
  out << "COLUMNS\n";
  for (int c = 0; c < rows; ++c) out << "    " << prefix << "c" << c << " obj 1 " << prefix << "r" << c << " 1\n";
  out << "RHS\n";
  for (int r = 0; r < rows; ++r) out << "    RHS " << prefix << "r" << r << " 1\n";
  out << "ENDATA\n";
}

TEST(ForkSafety, ChildrenOfAReadingProcessReadAndWrite) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the AddressSanitizer runtime of this compiler keeps no lock of its allocator across a fork: "
                  "a child forked while another thread allocates may wait in it forever";
#endif
  const std::string large = temp_path("large.mps");
  const std::string small = temp_path("small.mps");
  const std::string written = temp_path("written.mps");
  write_model_text(large, "parent_", 2000);
  // Names the parent never reads: each child enters them anew.
  write_model_text(small, "child_", 20);

  const VelquoraLogOptions quiet;
  std::atomic<bool> stop{false};
  std::thread reader([&] {
    std::size_t names = 0;
    while (!stop) {
      EXPECT_TRUE(read_mps_file(large.c_str(), quiet));
      // Takes the default names' own lock, extending them for a while.
      names = (names + 2000) % 100000;
      default_constraint_name_id(names);
    }
  });

  constexpr int kForks = 200;
  int hung = 0;
  int failed = 0;
  for (int i = 0; i < kForks && hung == 0; ++i) {
    std::this_thread::sleep_for(std::chrono::microseconds(500 + 37 * (i % 50)));
    const pid_t child = fork();
    if (child == -1) {
      ADD_FAILURE() << "fork failed";
      break;
    }
    if (child == 0) {
      const auto model = read_mps_file(small.c_str(), quiet);
      const bool ok = model && write_mps_file(*model, written.c_str(), quiet) && default_variable_name_id(3) >= 0;
      _exit(ok ? 0 : 1);
    }
    const int code = external_program::wait_for_exit(child, std::chrono::seconds(20));
    if (code == -1) ++hung;
    if (code > 0) ++failed;
  }
  stop = true;
  reader.join();
  EXPECT_EQ(hung, 0) << "a child did not finish within 20 s";
  EXPECT_EQ(failed, 0);
  for (const std::string& path : {large, small, written}) std::remove(path.c_str());
}

}  // namespace
}  // namespace velquora::cpp_impl
