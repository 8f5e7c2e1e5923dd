#include "cloud/transport/user_info.h"

#include "cloud/transport/url_parts.h"

namespace nimbarest {

std::string without_user_info(const std::string& address) { return nimbarest::parse_proxy_address(address).address; }

}  // namespace nimbarest
