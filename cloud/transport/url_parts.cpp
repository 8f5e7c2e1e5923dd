#include "cloud/transport/url_parts.h"

#include <cstddef>

namespace nimbarest {

namespace {

constexpr const char* kHttps = "https://";
constexpr const char* kHttp = "http://";

bool starts_with(const std::string& text, const std::string& prefix) {
  return text.compare(0, prefix.size(), prefix) == 0;
}

// The length of the scheme part ("https://", "http://" or nothing).
std::size_t scheme_length(const std::string& address) {
  if (starts_with(address, kHttps)) return 8;
  if (starts_with(address, kHttp)) return 7;
  return 0;
}

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string percent_decode(const std::string& text) {
  std::string decoded;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size() && hex_value(text[i + 1]) >= 0 && hex_value(text[i + 2]) >= 0) {
      decoded += static_cast<char>(hex_value(text[i + 1]) * 16 + hex_value(text[i + 2]));
      i += 2;
    } else {
      decoded += text[i];
    }
  }
  return decoded;
}

}  // namespace

UrlParts split_url(const std::string& address) {
  UrlParts parts{"80", "", ""};
  std::size_t scheme = scheme_length(address);
  if (scheme == 8) parts.port = "443";
  const std::string rest = address.substr(scheme);
  const std::size_t colon = rest.find(':');
  const std::size_t slash = rest.find('/');
  if (colon != std::string::npos && (slash == std::string::npos || colon < slash)) {
    parts.host = rest.substr(0, colon);
    parts.port = slash == std::string::npos ? rest.substr(colon + 1) : rest.substr(colon + 1, slash - colon - 1);
  } else {
    parts.host = rest.substr(0, slash);
  }
  if (slash != std::string::npos) parts.target = rest.substr(slash);
  return parts;
}

ProxyAddress parse_proxy_address(const std::string& proxy) {
  const std::size_t scheme_end = proxy.find("://");
  const std::size_t authority = scheme_end == std::string::npos ? 0 : scheme_end + 3;
  // The last "@" ends the user information even when an unescaped "/" or "@"
  // stands inside a password: better a shortened address than a shown secret.
  const std::size_t at = proxy.rfind('@');
  if (at == std::string::npos || at < authority) return {proxy, ""};
  return {proxy.substr(0, authority) + proxy.substr(at + 1), percent_decode(proxy.substr(authority, at - authority))};
}

}  // namespace nimbarest
