/*
 * Turns a redirect's Location value into an absolute address, resolved against the request's
 * address. The fragment is dropped. A reference with a scheme is kept as it is, a "//host"
 * reference takes the request's scheme, and a path or query is joined to the request's path with
 * dot segments resolved.
 */
#include "cloud/transport/redirect_location.h"

#include <cctype>
#include <stdexcept>

namespace nimbarest {

namespace {

// Length of "scheme:" at the start of an address, 0 when it has none.
std::size_t scheme_length(const std::string& address) {
  if (address.empty() || !std::isalpha(static_cast<unsigned char>(address[0]))) return 0;
  for (std::size_t i = 1; i < address.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(address[i]);
    if (c == ':') return i + 1;
    if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return 0;
  }
  return 0;
}

// End of "scheme://host:port" in an absolute address.
std::size_t authority_end(const std::string& address) {
  std::size_t start = scheme_length(address);
  if (address.compare(start, 2, "//") == 0) start += 2;
  const std::size_t end = address.find_first_of("/?#", start);
  return end == std::string::npos ? address.size() : end;
}

// Resolves "." and ".." segments of an absolute path.
std::string remove_dot_segments(const std::string& path) {
  std::string in = path;
  std::string out;
  while (!in.empty()) {
    // Each branch consumes a prefix of in: for "/a/b/../c", "/a" and "/b" are copied, "/../"
    // removes "/b" from out, and "/c" follows, giving "/a/c".
    if (in.compare(0, 3, "../") == 0) {
      in.erase(0, 3);
    } else if (in.compare(0, 2, "./") == 0 || in.compare(0, 3, "/./") == 0) {
      in.erase(0, 2);
    } else if (in == "/.") {
      in = "/";
    } else if (in.compare(0, 4, "/../") == 0 || in == "/..") {
      in = in == "/.." ? "/" : in.substr(3);
      const std::size_t last = out.rfind('/');
      out.erase(last == std::string::npos ? 0 : last);
    } else if (in == "." || in == "..") {
      in.clear();
    } else {
      const std::size_t next = in.find('/', 1);
      const std::size_t length = next == std::string::npos ? in.size() : next;
      out += in.substr(0, length);
      in.erase(0, length);
    }
  }
  return out;
}

// Path and query of `reference` joined to those of `base`, dot segments
// resolved.
std::string join_path(const std::string& base, const std::string& reference) {
  if (reference.empty()) return base;
  const std::size_t query = reference.find('?');
  const std::string path = reference.substr(0, query);
  const std::string rest = query == std::string::npos ? "" : reference.substr(query);
  // A query-only reference keeps the base path: base "/p?x" with "?y" gives "/p?y".
  if (path.empty()) return base.substr(0, base.find('?')) + rest;
  if (path[0] == '/') return remove_dot_segments(path) + rest;
  const std::string base_path = base.substr(0, base.find('?'));
  const std::size_t folder = base_path.rfind('/');
  // A relative path replaces the base path's last segment: "/a/b" with "c" gives "/a/c", and an
  // empty base path gives "/c".
  const std::string merged = (folder == std::string::npos ? "/" : base_path.substr(0, folder + 1)) + path;
  return remove_dot_segments(merged) + rest;
}

}  // namespace

std::string resolve_location(const std::string& request_address, const std::string& location) {
  const std::string reference = location.substr(0, location.find('#'));
  if (reference.empty()) throw std::runtime_error("a redirect without a location");
  if (scheme_length(reference) > 0) return reference;
  const std::string base = request_address.substr(0, request_address.find('#'));
  if (reference.compare(0, 2, "//") == 0) return base.substr(0, scheme_length(base)) + reference;
  const std::size_t authority = authority_end(base);
  return base.substr(0, authority) + join_path(base.substr(authority), reference);
}

}  // namespace nimbarest
