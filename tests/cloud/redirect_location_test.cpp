/*
 * Checks how resolve_location turns a redirect's Location value into an absolute address against
 * the request's URL. Absolute values pass through unchanged, and a scheme-relative one takes
 * https. A rooted path replaces the whole path, while a relative one replaces only the last
 * segment. Dot segments collapse and stop at the root. A query-only value keeps the path, and a
 * fragment is dropped. An empty or fragment-only value throws std::runtime_error.
 */
#include "cloud/transport/redirect_location.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace nimbarest {
namespace {

TEST(RedirectLocationTest, ResolvesAgainstTheRequestAddress) {
  const std::string request = "https://host:8443/api/v1/calculations/abc/result";
  const struct {
    const char* location;
    const char* expected;
  } cases[] = {
      {"https://store.example/r/abc?sig=1", "https://store.example/r/abc?sig=1"},
      {"HTTPS://Store/x", "HTTPS://Store/x"},
      {"//store.example/r", "https://store.example/r"},
      {"/results/abc", "https://host:8443/results/abc"},
      {"file.txt", "https://host:8443/api/v1/calculations/abc/file.txt"},
      {"../def/result?x=1#part", "https://host:8443/api/v1/calculations/def/result?x=1"},
      {"./r", "https://host:8443/api/v1/calculations/abc/r"},
      {"/a/b/../../../c", "https://host:8443/c"},
      {"?q=2", "https://host:8443/api/v1/calculations/abc/result?q=2"},
  };
  for (const auto& c : cases) EXPECT_EQ(resolve_location(request, c.location), c.expected) << c.location;
  EXPECT_EQ(resolve_location("https://host", "r"), "https://host/r");
  EXPECT_THROW(resolve_location(request, ""), std::runtime_error);
  EXPECT_THROW(resolve_location(request, "#only"), std::runtime_error);
}

}  // namespace
}  // namespace nimbarest
