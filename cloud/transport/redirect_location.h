#pragma once

#include <string>

namespace nimbarest {

// The address a redirect's "location" names, resolved against the address
// of the request that was redirected: an absolute address is taken as it
// is, "//host/..." takes the request's scheme, "/path" its scheme and host,
// and a relative path its folder; "." and ".." segments are resolved and a
// fragment is dropped. An empty location throws std::runtime_error.
std::string resolve_location(const std::string& request_address, const std::string& location);

}  // namespace nimbarest
