#pragma once

// The folder of public models (netlib, miplib3, LP files of other programs),
// the CMake setting VELQUORA_SHARED_DATA. A test that reads it starts with
// VELQUORA_NEEDS_SHARED_DATA(), so without the folder it is reported skipped
// with the reason instead of failing.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace velquora::test {

// The path of a file or folder inside the shared folder.
inline std::string shared_data(const std::string& relative) {
  return std::string(VELQUORA_SHARED_DATA) + "/" + relative;
}

inline bool shared_data_present() {
  std::error_code error;
  return std::filesystem::is_directory(VELQUORA_SHARED_DATA, error);
}

// What a list of test cases read from the folder holds without it: one case
// that is then skipped, so the suite still shows up and says why.
inline const char* const kSharedDataAbsent = "shared_data_absent";

}  // namespace velquora::test

#define VELQUORA_NEEDS_SHARED_DATA()                                   \
  if (!::velquora::test::shared_data_present())                        \
  GTEST_SKIP() << "The public models are not in " VELQUORA_SHARED_DATA \
                  " (set another folder with the CMake setting VELQUORA_SHARED_DATA)"
