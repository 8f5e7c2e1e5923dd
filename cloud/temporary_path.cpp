/*
 * Names a temporary file path, optionally with a random hexadecimal part, and removes that path
 * when the holder goes if asked to. The random part is a fresh UUID's 16 bytes, each written as
 * two upper-case digits.
 */
#include "cloud/temporary_path.h"

#include <filesystem>
#include <system_error>

#include <boost/uuid/random_generator.hpp>
#include <boost/uuid/uuid.hpp>

namespace velquora::cpp_impl {

namespace {

std::string random_part() {
  const boost::uuids::uuid id = boost::uuids::random_generator()();
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string text;
  text.reserve(2 * id.size());
  // High nibble first: byte 0x3A gives "3A", so the result is always 32 characters.
  for (const std::uint8_t byte : id) {
    text += kDigits[byte >> 4];
    text += kDigits[byte & 0x0F];
  }
  return text;
}

}  // namespace

TemporaryPath::TemporaryPath(const std::string& prefix, const std::string& suffix, const std::string& folder,
                             bool remove_on_destroy, bool random_name)
    : remove_on_destroy_(remove_on_destroy) {
  const std::filesystem::path base =
      folder.empty() ? std::filesystem::temp_directory_path() : std::filesystem::path(folder);
  // Without random_name the path is just prefix + suffix, so two holders with the same arguments
  // name the same file.
  path_ = (base / (prefix + (random_name ? random_part() : std::string()) + suffix)).string();
}

TemporaryPath::~TemporaryPath() {
  if (!remove_on_destroy_) return;
  // The error_code overload keeps the destructor from throwing when removal fails.
  std::error_code ignored;
  std::filesystem::remove(path_, ignored);  // absent: nothing to do; a non-empty folder stays
}

}  // namespace velquora::cpp_impl
