#include "cloud/transport/url_parts.h"

#include <gtest/gtest.h>

namespace nimbarest {
namespace {

TEST(SplitUrl, TakesSchemePortHostAndTarget) {
  struct Case {
    const char* address;
    const char* port;
    const char* host;
    const char* target;
  };
  const Case cases[] = {
      {"https://calc.example/api/v1/calculations/", "443", "calc.example", "/api/v1/calculations/"},
      {"https://calc.example:8443/api/v1/", "8443", "calc.example", "/api/v1/"},
      {"https://calc.example", "443", "calc.example", ""},
      {"calc.example/x", "80", "calc.example", "/x"},
      {"http://calc.example:3128", "3128", "calc.example", ""},
      // A ":" after the first "/" belongs to the target.
      {"https://calc.example/a:b", "443", "calc.example", "/a:b"},
      {"https:///path", "443", "", "/path"},
      {"", "80", "", ""},
  };
  for (const Case& c : cases) {
    const UrlParts parts = split_url(c.address);
    EXPECT_EQ(parts.port, c.port) << c.address;
    EXPECT_EQ(parts.host, c.host) << c.address;
    EXPECT_EQ(parts.target, c.target) << c.address;
  }
}

TEST(ParseProxyAddress, TakesUserInformationOffTheHost) {
  struct Case {
    const char* proxy;
    const char* address;
    const char* user_info;
  };
  const Case cases[] = {
      {"http://user:secret@proxy.example:3128", "http://proxy.example:3128", "user:secret"},
      {"user:s%40cret@proxy.example:3128", "proxy.example:3128", "user:s@cret"},
      {"https://a@b:c@proxy.example/", "https://proxy.example/", "a@b:c"},
      {"http://u:pa/ss@proxy.example:3128", "http://proxy.example:3128", "u:pa/ss"},
      {"http://proxy.example:3128", "http://proxy.example:3128", ""},
  };
  for (const Case& c : cases) {
    const ProxyAddress parsed = parse_proxy_address(c.proxy);
    EXPECT_EQ(parsed.address, c.address) << c.proxy;
    EXPECT_EQ(parsed.user_info, c.user_info) << c.proxy;
    EXPECT_EQ(split_url(parsed.address).host, "proxy.example") << c.proxy;
  }
}

}  // namespace
}  // namespace nimbarest
