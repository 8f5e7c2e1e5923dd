#include "cloud/user_info.h"

namespace velquora::cpp_impl {

std::string without_user_info(const std::string& address) {
  const std::size_t scheme_end = address.find("://");
  const std::size_t authority = scheme_end == std::string::npos ? 0 : scheme_end + 3;
  // The last '@' ends the user information even when an unescaped '/' or '@'
  // stands inside a password: better a shortened address than a shown secret.
  const std::size_t at = address.rfind('@');
  if (at == std::string::npos || at < authority) return address;
  return address.substr(0, authority) + address.substr(at + 1);
}

}  // namespace velquora::cpp_impl
