#include "cloud/user_info.h"

#include "cloud/url_parts.h"

namespace velquora::cpp_impl {

std::string without_user_info(const std::string& address) {
  return nimbarest::parse_proxy_address(address).address;
}

}  // namespace velquora::cpp_impl
