#pragma once

// The path of a short-lived file of a remote calculation (the model and MIP
// start files written for the upload, the body of each upload), and the
// removal of that file when the holder goes. It only names the file: the
// owner creates it; no folder is created. Owned through std::unique_ptr,
// so the duty to remove moves with the pointer.

#include <string>

namespace velquora::cpp_impl {

class TemporaryPath {
 public:
  // folder / (prefix + R + suffix), joined as std::filesystem joins paths (an
  // absolute prefix replaces the folder). An empty folder is the system's
  // temporary directory (std::filesystem::filesystem_error when it cannot be
  // found). R is 32 random upper-case hexadecimal digits (a version-4 UUID
  // from the system's random source; boost::uuids::entropy_error when that
  // fails) when random_name is set, otherwise empty.
  TemporaryPath(const std::string& prefix, const std::string& suffix, const std::string& folder, bool remove_on_destroy,
                bool random_name);
  // Removes what the path names, a file or an empty folder, when
  // remove_on_destroy was set; failures leave it in place.
  ~TemporaryPath();
  TemporaryPath(const TemporaryPath&) = delete;
  TemporaryPath& operator=(const TemporaryPath&) = delete;

  const std::string& path() const { return path_; }

 private:
  std::string path_;
  bool remove_on_destroy_;
};

}  // namespace velquora::cpp_impl
