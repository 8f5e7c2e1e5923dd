#pragma once

// One HTTP/1.1 request over TLS: a connection of its own, directly or
// through a proxy tunnel, one request with "Connection: close", one
// response, then the connection is closed. Runs on the caller's thread.
//
// Every peer is verified: its chain must lead to an embedded root and its
// certificate must name the host (an IP literal against its IP names).
// Each step (connect, tunnel, handshake, write) is bounded by the request's
// time-out, and so is the whole of the response's header, interim responses
// included; the body only by its silences: no byte of it for the time-out
// ends the read, so a slow, steady download completes. A time-out of 0 or
// less sets no bound. Name resolution is synchronous, as the library starts
// no thread, and is bounded only by the resolver's own limits.
//
// Failures: network, TLS and time-out failures, and a proxy that refuses the
// tunnel, throw boost::system::system_error (RequestNotSent up to the
// handshake); a status of 400 or more throws
// std::runtime_error with "invalid_api_key" (401 or 403 to a request that
// carries "X-API-KEY") or "Http result : " and the status.

#include <cstdint>
#include <string>
#include <vector>

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl/context.hpp>
#include <boost/beast/http/file_body.hpp>
#include <boost/beast/http/message.hpp>
#include <boost/beast/http/string_body.hpp>
#include <boost/system/system_error.hpp>

#include <velquora/progress_reporter.h>

namespace nimbarest {

namespace http = boost::beast::http;

using HttpsResponse = http::response<http::string_body>;

// A failure before any byte of the request reached the service (name
// resolution, connection, proxy tunnel, handshake): sending the request
// again cannot make the service act on it twice.
class RequestNotSent : public boost::system::system_error {
 public:
  explicit RequestNotSent(const boost::system::system_error& cause) : boost::system::system_error(cause) {}
};

// The largest response body read by default (a result or a log).
inline constexpr std::uint64_t kResponseBodyLimit = 100000000;

struct HttpsRequest {
  http::request<http::string_body> message;
  std::string body_text;  // https_get sends it as the body
  std::int32_t timeout = 0;
  std::string proxy;
  // A longer response body fails the read (boost::system::system_error).
  std::uint64_t body_limit = kResponseBodyLimit;
};

struct HttpsFileRequest {
  http::request<http::file_body> message;  // the body is an open file
  std::int32_t timeout = 0;
  std::string proxy;
};

// Sends the request to `address`; "Connection", "Host", the target and the
// length fields are set here, replacing the caller's. Interim responses
// (1xx but 101) are read past: the final one is returned.
HttpsResponse https_request(HttpsRequest& request, const std::string& address, const std::string& proxy);

// Sends a file body to the client's upload address, reporting the bytes
// written so far (header included) after each write step.
HttpsResponse https_request_file(HttpsFileRequest& request, const std::string& proxy,
                                 velquora::IProgressReporter& reporter);

// GET of `address` with the record's body_text and proxy.
HttpsResponse https_get(HttpsRequest& request, const std::string& address);

// The resolved addresses of a proxy (without user information), in order;
// resolved once per process and address. Throws when the name cannot be
// resolved.
std::vector<boost::asio::ip::tcp::endpoint> proxy_endpoint(const std::string& proxy);

// Adds the embedded roots to the context's trusted store.
void load_embedded_roots(boost::asio::ssl::context& context, boost::system::error_code& error);

}  // namespace nimbarest
