#pragma once

#include <string>

namespace nimbarest {

// The address without the user information of its authority
// ("http://user:secret@host:3128" gives "http://host:3128"), for every place
// but the proxy itself: printed, logged or told to the service.
std::string without_user_info(const std::string& address);

}  // namespace nimbarest
