#include "cloud/transport/https_transport.h"

#include <chrono>
#include <mutex>
#include <stdexcept>
#include <unordered_map>

#include <openssl/evp.h>
#include <openssl/ssl.h>

#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/address.hpp>
#include <boost/asio/ssl/error.hpp>
#include <boost/asio/ssl/host_name_verification.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/http/empty_body.hpp>
#include <boost/beast/http/read.hpp>
#include <boost/beast/http/write.hpp>
#include <boost/beast/ssl/ssl_stream.hpp>

#include "cloud/service/client_state.h"
#include "cloud/service/stop_signals.h"
#include "cloud/transport/embedded_roots.h"
#include "cloud/transport/tls_library.h"
#include "cloud/transport/url_parts.h"

namespace nimbarest {

namespace {

namespace asio = boost::asio;
namespace ssl = asio::ssl;
namespace beast = boost::beast;
using tcp = asio::ip::tcp;
using boost::system::error_code;
using boost::system::system_error;

// Interim responses a peer may send before its final one.
constexpr int kInterimResponseLimit = 32;
// A peer that never answers the closing handshake must not hold the
// response that was already read.
constexpr std::chrono::seconds kShutdownBound{2};
// How long a step runs before it looks for a stop signal.
constexpr std::chrono::milliseconds kStopCheckSlice{50};

// 100 Continue, 103 Early Hints and the like precede the response; 101
// is the response of a protocol switch.
bool is_interim(unsigned status) { return status >= 100 && status <= 199 && status != 101; }

bool is_ip_literal(const std::string& host) {
  error_code error;
  asio::ip::make_address(host, error);
  return !error;
}

std::string base64(const std::string& text) {
  std::string encoded(4 * ((text.size() + 2) / 3) + 1, '\0');
  const int length =
      EVP_EncodeBlock(reinterpret_cast<unsigned char*>(&encoded[0]),
                      reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
  encoded.resize(static_cast<std::size_t>(length));
  return encoded;
}

// A header injected through an address would reach the peer unchecked.
void refuse_control_characters(const std::string& address) {
  if (address.find_first_of(std::string("\r\n\0", 3)) != std::string::npos) {
    throw std::runtime_error("the address holds a line break or a NUL character");
  }
}

ssl::context make_tls_context() {
  load_tls_library();
  ssl::context context(ssl::context::tls_client);
  SSL_CTX_set_min_proto_version(context.native_handle(), TLS1_2_VERSION);
  SSL_CTX_set_max_proto_version(context.native_handle(), TLS1_2_VERSION);
  // Without it OpenSSL 3 reports a peer that closes without close_notify as
  // an error that this Asio does not recognise as a truncation.
  context.set_options(ssl::context::no_compression | SSL_OP_IGNORE_UNEXPECTED_EOF);
  context.set_verify_mode(ssl::verify_peer);
  error_code error;
  load_embedded_roots(context, error);
  if (error) throw system_error(error, "loading the trusted roots");
  return context;
}

std::size_t bytes_of() { return 0; }
std::size_t bytes_of(std::size_t bytes) { return bytes; }
template <class Endpoint>
std::size_t bytes_of(const Endpoint&) {
  return 0;
}

// One request's connection: its own I/O context, TLS context and stream.
// Each step is started asynchronously and run to its end on the caller's
// thread, so that the stream's expiry can bound it.
class Connection {
 public:
  Connection(const UrlParts& parts, std::int32_t timeout)
      : parts_(parts), timeout_(timeout), context_(make_tls_context()), stream_(io_, context_) {}

  void open(const std::string& proxy) {
    if (parts_.host.empty()) {
      throw system_error(asio::error::invalid_argument, "the address has no host");
    }
    if (!is_ip_literal(parts_.host) && !SSL_set_tlsext_host_name(stream_.native_handle(), parts_.host.c_str())) {
      throw system_error(error_code(static_cast<int>(ERR_get_error()), asio::error::get_ssl_category()),
                         "setting the server name");
    }
    stream_.set_verify_callback(ssl::host_name_verification(parts_.host));
    if (proxy.empty()) {
      tcp::resolver resolver(io_);
      const auto endpoints = resolver.resolve(parts_.host, parts_.port);
      check(run([&](auto handler) { tcp_stream().async_connect(endpoints, handler); }));
    } else {
      tunnel(parse_proxy_address(proxy));
    }
    check(run([&](auto handler) { stream_.async_handshake(ssl::stream_base::client, handler); }));
  }

  template <class Message>
  void complete_fields(Message& message) const {
    message.set(http::field::connection, "close");
    message.set(http::field::host, parts_.host);
    message.target(parts_.target.empty() ? "/" : parts_.target);
    message.erase(http::field::transfer_encoding);
    message.prepare_payload();
  }

  void write(http::request<http::string_body>& message) {
    check(run([&](auto handler) { http::async_write(stream_, message, handler); }));
  }

  void write(http::request<http::file_body>& message, velquora::IProgressReporter& reporter) {
    http::serializer<true, http::file_body> serializer(message);
    std::uint64_t written = 0;
    while (!serializer.is_done()) {
      written += check(run([&](auto handler) { http::async_write_some(stream_, serializer, handler); }));
      reporter.Report(written);
    }
  }

  // The final response's header, interim responses included, comes within
  // one time-out; its body may take longer as long as it keeps coming.
  HttpsResponse read(std::uint64_t body_limit) {
    beast::flat_buffer buffer;
    start_deadline();
    for (int interims = 0;;) {
      http::response_parser<http::string_body> parser;
      parser.body_limit(body_limit);
      check(run_within_deadline([&](auto handler) { http::async_read_header(stream_, buffer, parser, handler); }));
      if (!is_interim(parser.get().result_int())) {
        read_body(parser, buffer);
        return parser.release();
      }
      if (++interims > kInterimResponseLimit) {
        throw system_error(http::error::header_limit, "interim responses without end");
      }
    }
  }

  void shutdown() {
    tcp_stream().expires_after(kShutdownBound);
    run_unbounded([&](auto handler) { stream_.async_shutdown(handler); });
  }

 private:
  struct Outcome {
    error_code error;
    std::size_t bytes = 0;
    bool stopped = false;
  };

  beast::tcp_stream& tcp_stream() { return beast::get_lowest_layer(stream_); }

  // Only a silence of the time-out ends the body: each wait for more of it
  // has a time-out of its own.
  void read_body(http::response_parser<http::string_body>& parser, beast::flat_buffer& buffer) {
    while (!parser.is_done()) {
      const Outcome outcome = run([&](auto handler) { http::async_read_some(stream_, buffer, parser, handler); });
      // A close without close_notify after a complete response loses nothing.
      if (!(outcome.error == ssl::error::stream_truncated && parser.is_done())) check(outcome);
    }
  }

  // The steps started from now on end once the time-out has passed.
  void start_deadline() {
    if (timeout_ > 0) {
      tcp_stream().expires_after(std::chrono::seconds(timeout_));
    } else {
      tcp_stream().expires_never();
    }
  }

  // A step with the time-out to itself.
  template <class Start>
  Outcome run(Start start) {
    start_deadline();
    return run_within_deadline(start);
  }

  // A step within the deadline started last.
  template <class Start>
  Outcome run_within_deadline(Start start) {
    throw_if_stop_pending();
    return run_unbounded(start);
  }

  template <class Start>
  Outcome run_unbounded(Start start) {
    Outcome outcome;
    start([&outcome](error_code error, auto... result) {
      outcome.error = error;
      outcome.bytes = bytes_of(result...);
    });
    io_.restart();
    // In slices, so that a stop signal cuts a hanging step short.
    while (!io_.stopped()) {
      io_.run_for(kStopCheckSlice);
      if (!io_.stopped() && stop_pending()) {
        outcome.stopped = true;
        tcp_stream().cancel();
        io_.run();
      }
    }
    return outcome;
  }

  static std::size_t check(const Outcome& outcome) {
    if (outcome.stopped) throw StopRequested();
    if (outcome.error) throw system_error(outcome.error);
    return outcome.bytes;
  }

  void tunnel(const ProxyAddress& proxy) {
    const auto endpoints = proxy_endpoint(proxy.address);
    check(run([&](auto handler) { tcp_stream().async_connect(endpoints, handler); }));

    const std::string target = parts_.port.empty() ? parts_.host : parts_.host + ":" + parts_.port;
    // The service key never goes to the proxy; its credentials go nowhere else.
    http::request<http::empty_body> connect{http::verb::connect, target, 11};
    connect.set(http::field::host, target);
    if (!proxy.user_info.empty()) {
      connect.set(http::field::proxy_authorization, "Basic " + base64(proxy.user_info));
    }
    check(run([&](auto handler) { http::async_write(tcp_stream(), connect, handler); }));

    beast::flat_buffer buffer;
    http::response_parser<http::empty_body> parser;
    parser.skip(true);
    check(run([&](auto handler) { http::async_read(tcp_stream(), buffer, parser, handler); }));
    const unsigned status = parser.get().result_int();
    if (status < 200 || status > 299) {
      throw system_error(asio::error::connection_refused,
                         "the proxy refused the tunnel with status " + std::to_string(status));
    }
  }

  UrlParts parts_;
  std::int32_t timeout_;
  asio::io_context io_;
  ssl::context context_;
  beast::ssl_stream<beast::tcp_stream> stream_;
};

bool carries_key(const http::fields& fields) {
  const auto key = fields.find("X-API-KEY");
  return key != fields.end() && !key->value().empty();
}

void check_status(const HttpsResponse& response, bool key_sent) {
  const unsigned status = response.result_int();
  if (status < 400) return;
  if ((status == 401 || status == 403) && key_sent) throw std::runtime_error("invalid_api_key");
  throw std::runtime_error("Http result : " + std::to_string(status));
}

template <class Message, class Write>
HttpsResponse send(Message& message, const std::string& address, std::int32_t timeout, const std::string& proxy,
                   std::uint64_t body_limit, Write write) {
  refuse_control_characters(address);
  Connection connection(split_url(address), timeout);
  try {
    connection.open(proxy);
  } catch (const system_error& error) {
    throw RequestNotSent(error);
  }
  connection.complete_fields(message);
  write(connection);
  HttpsResponse response = connection.read(body_limit);
  connection.shutdown();
  check_status(response, carries_key(message));
  return response;
}

}  // namespace

HttpsResponse https_request(HttpsRequest& request, const std::string& address, const std::string& proxy) {
  return send(request.message, address, request.timeout, proxy, request.body_limit,
              [&](Connection& connection) { connection.write(request.message); });
}

HttpsResponse https_request_file(HttpsFileRequest& request, const std::string& proxy,
                                 velquora::IProgressReporter& reporter) {
  return send(request.message, client_state().upload_url, request.timeout, proxy, kResponseBodyLimit,
              [&](Connection& connection) { connection.write(request.message, reporter); });
}

HttpsResponse https_get(HttpsRequest& request, const std::string& address) {
  request.message.body() = request.body_text;
  request.message.method(http::verb::get);
  return https_request(request, address, request.proxy);
}

std::vector<tcp::endpoint> proxy_endpoint(const std::string& proxy) {
  static std::mutex mutex;
  // Never freed: a request may still run while the process exits.
  static auto& cache = *new std::unordered_map<std::string, std::vector<tcp::endpoint>>();
  {
    std::lock_guard<std::mutex> lock(mutex);
    const auto cached = cache.find(proxy);
    if (cached != cache.end()) return cached->second;
  }
  const UrlParts parts = split_url(proxy);
  asio::io_context io;
  tcp::resolver resolver(io);
  std::vector<tcp::endpoint> endpoints;
  for (const auto& entry : resolver.resolve(parts.host, parts.port)) endpoints.push_back(entry.endpoint());
  if (!endpoints.empty()) {
    std::lock_guard<std::mutex> lock(mutex);
    cache.emplace(proxy, endpoints);
  }
  return endpoints;
}

void load_embedded_roots(ssl::context& context, error_code& error) {
  std::string bundle;
  for (std::size_t i = 0; i < kEmbeddedRootCount; ++i) {
    if (i > 0) bundle += '\n';
    bundle += kEmbeddedRoots[i];
  }
  context.add_certificate_authority(asio::buffer(bundle), error);
}

}  // namespace nimbarest
