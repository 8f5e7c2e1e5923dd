#pragma once

// Addresses as the transport takes them apart: the service and upload
// addresses into host, port and target, and a proxy address into the address
// proper and the user information that only the proxy may see.

#include <string>

namespace nimbarest {

struct UrlParts {
  std::string port;
  std::string host;
  std::string target;
};

// "https://" gives port 443, "http://" or no scheme 80, an explicit ":port"
// before the first "/" wins; the target is the rest from that "/" on, empty
// without one. Nothing else is checked or decoded.
UrlParts split_url(const std::string& address);

struct ProxyAddress {
  std::string address;    // the proxy address without user information
  std::string user_info;  // "user:secret", percent-decoded; empty when absent
};

// Takes "user:secret@" off a proxy address: split_url would otherwise take
// the user name for the host, and the secret must reach the proxy alone
// (everywhere else the address is shown without it).
ProxyAddress parse_proxy_address(const std::string& proxy);

}  // namespace nimbarest
