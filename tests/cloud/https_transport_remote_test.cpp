#include "cloud/transport/https_transport.h"

#include <fcntl.h>

#include <fstream>

#include <gtest/gtest.h>
#include <boost/beast/core/error.hpp>
#include <boost/system/system_error.hpp>

#include "cloud/service/client_state.h"
#include "tests/cloud/recording_reporter.h"
#include "tests/cloud/stand_in_fixture.h"

namespace nimbarest {
namespace {

using velquora_test::RecordingReporter;

using velquora_test::has_journal_header;
using velquora_test::journal_header;

class HttpsTransport : public velquora_test::StandInTest {
 protected:
  HttpsRequest request(http::verb method, const std::string& body = "", bool with_key = true) {
    HttpsRequest request;
    request.message.method(method);
    request.message.version(11);
    request.message.body() = body;
    if (with_key) request.message.set("X-API-KEY", kApiKey);
    request.timeout = 10;
    return request;
  }
};

// What the service receives: target, Host without the port, "Connection:
// close", and Content-Length only where the body or the method calls for it.
TEST_F(HttpsTransport, SendsTheHeaderFieldsTheServiceExpects) {
  start_stand_in(R"({"rules": [{"action": "echo"}]})");
  struct Case {
    http::verb method;
    std::string path;
    std::string body;
    std::string target;
    const char* content_length;  // nullptr: no field
  };
  const Case cases[] = {
      {http::verb::post, "/api/v1/calculations/", "", "/api/v1/calculations/", "0"},
      {http::verb::post, "/x", "{\"a\": 1}", "/x", "8"},
      {http::verb::get, "/x/status", "", "/x/status", nullptr},
      {http::verb::patch, "/x", "", "/x", nullptr},
      {http::verb::get, "", "", "/", nullptr},
  };
  for (const Case& c : cases) {
    HttpsRequest sent = request(c.method, c.body);
    sent.message.set(http::field::transfer_encoding, "chunked");
    sent.message.set(http::field::host, "elsewhere.example");
    const HttpsResponse response = https_request(sent, base_address() + c.path, "");
    EXPECT_EQ(response.result_int(), 200u);
    EXPECT_EQ(response.body(), c.body);
    const auto entry = journal().back();
    EXPECT_EQ(entry["method"], std::string(http::to_string(c.method)));
    EXPECT_EQ(entry["target"], c.target);
    EXPECT_EQ(journal_header(entry, "Host"), "127.0.0.1");
    EXPECT_EQ(journal_header(entry, "Connection"), "close");
    EXPECT_EQ(journal_header(entry, "X-API-KEY"), kApiKey);
    EXPECT_FALSE(has_journal_header(entry, "Transfer-Encoding"));
    EXPECT_FALSE(has_journal_header(entry, "User-Agent"));
    if (c.content_length) {
      EXPECT_EQ(journal_header(entry, "Content-Length"), c.content_length) << c.target;
    } else {
      EXPECT_FALSE(has_journal_header(entry, "Content-Length")) << c.target;
    }
  }
  // https_get sends the record's body text as a GET.
  HttpsRequest get = request(http::verb::post);
  get.body_text = "abc";
  EXPECT_EQ(https_get(get, base_address() + "/g").body(), "abc");
  EXPECT_EQ(journal().back()["method"], "GET");
}

TEST_F(HttpsTransport, MapsTheStatus) {
  start_stand_in(R"({"rules": [
      {"path": "/302", "action": "status", "status": 302, "headers": [["Location", "https://x/y"]]},
      {"path": "/204", "action": "status", "status": 204},
      {"path": "/404", "action": "status", "status": 404},
      {"path": "/401", "action": "status", "status": 401},
      {"path": "/403", "action": "status", "status": 403},
      {"path": "/500", "action": "status", "status": 500}]})");
  struct Case {
    const char* path;
    bool with_key;
    const char* failure;  // nullptr: returned
  };
  const Case cases[] = {
      {"/302", true, nullptr},
      {"/204", true, nullptr},
      {"/404", true, "Http result : 404"},
      {"/401", true, "invalid_api_key"},
      {"/403", true, "invalid_api_key"},
      // Without the key (an upload store) a refusal is only a status.
      {"/403", false, "Http result : 403"},
      {"/401", false, "Http result : 401"},
      {"/500", true, "Http result : 500"},
  };
  for (const Case& c : cases) {
    HttpsRequest sent = request(http::verb::get, "", c.with_key);
    try {
      const HttpsResponse response = https_request(sent, base_address() + c.path, "");
      EXPECT_EQ(c.failure, nullptr) << c.path;
      if (response.result_int() == 302) {
        EXPECT_EQ(response[http::field::location], "https://x/y");
      }
    } catch (const boost::system::system_error& error) {
      ADD_FAILURE() << c.path << ": " << error.what();
    } catch (const std::runtime_error& error) {
      ASSERT_NE(c.failure, nullptr) << c.path;
      EXPECT_STREQ(error.what(), c.failure);
    }
  }
}

// Transport failures are system errors, so the client's retry rules apply.
void expect_system_error(HttpsRequest& sent, const std::string& address, const std::string& proxy,
                         const std::string& part_of_text = "") {
  try {
    https_request(sent, address, proxy);
    ADD_FAILURE() << address << " answered";
  } catch (const boost::system::system_error& error) {
    EXPECT_NE(std::string(error.what()).find(part_of_text), std::string::npos) << error.what();
  } catch (const std::exception& error) {
    ADD_FAILURE() << address << ": not a system error: " << error.what();
  }
}

TEST_F(HttpsTransport, RefusesACertificateOfAnotherAuthority) {
  start_stand_in("{}", "foreign");
  HttpsRequest sent = request(http::verb::get);
  expect_system_error(sent, base_address() + "/x", "");
  EXPECT_TRUE(journal().empty());
}

TEST_F(HttpsTransport, RefusesACertificateForAnotherHost) {
  start_stand_in("{}", "other-host");
  HttpsRequest sent = request(http::verb::get);
  expect_system_error(sent, base_address() + "/x", "");
  EXPECT_TRUE(journal().empty());
}

TEST_F(HttpsTransport, VerifiesAHostNameAgainstTheNamesOfTheCertificate) {
  start_stand_in(R"({"rules": [{"action": "echo"}]})");
  HttpsRequest sent = request(http::verb::get);
  const std::string address = "https://localhost:" + std::to_string(port()) + "/x";
  EXPECT_EQ(https_request(sent, address, "").result_int(), 200u);
  EXPECT_EQ(journal_header(journal().back(), "Host"), "localhost");
  EXPECT_EQ(journal().back()["server_name"], "localhost");
  // An IP literal is no server name.
  EXPECT_EQ(https_request(sent, base_address() + "/x", "").result_int(), 200u);
  EXPECT_TRUE(journal().back()["server_name"].is_null());
}

TEST_F(HttpsTransport, SpeaksTls12Only) {
  start_stand_in(R"({"tls_minimum": "1.3"})");
  HttpsRequest sent = request(http::verb::get);
  expect_system_error(sent, base_address() + "/x", "");
  EXPECT_TRUE(journal().empty());
}

TEST_F(HttpsTransport, TakesABodyUpToTheLimit) {
  start_stand_in(R"({"rules": [{"path": "/limit", "action": "bytes", "count": 100000000},
                               {"path": "/over", "action": "bytes", "count": 100000001}]})");
  HttpsRequest sent = request(http::verb::get);
  sent.timeout = 120;  // a busy machine takes many seconds for 100 MB over TLS
  EXPECT_EQ(https_request(sent, base_address() + "/limit", "").body().size(), 100000000u);
  expect_system_error(sent, base_address() + "/over", "");
}

// The error a request ends in; none when it was answered.
boost::system::error_code error_of(HttpsRequest& sent, const std::string& address) {
  try {
    https_request(sent, address, "");
  } catch (const boost::system::system_error& error) {
    return error.code();
  }
  return {};
}

// The silent peer never closes, so only the client's own time-out ends these.
TEST_F(HttpsTransport, BoundsEveryStepByTheTimeOut) {
  start_stand_in(R"({"rules": [{"action": "silent"}]})");
  HttpsRequest sent = request(http::verb::get);
  sent.timeout = 1;
  EXPECT_EQ(error_of(sent, base_address() + "/x"), boost::beast::error::timeout);
}

TEST_F(HttpsTransport, BoundsTheHandshakeByTheTimeOut) {
  start_stand_in(R"({"handshake": "silent"})");
  HttpsRequest sent = request(http::verb::get);
  sent.timeout = 1;
  EXPECT_EQ(error_of(sent, base_address() + "/x"), boost::beast::error::timeout);
}

// The header, interim responses included, must come within one time-out;
// the body may take longer while it keeps coming, but not a silence of it.
TEST_F(HttpsTransport, BoundsTheHeaderAsAWholeAndTheBodyBySilence) {
  start_stand_in(R"({"rules": [
      {"path": "/interims", "action": "slow_interim", "interval": 0.25,
       "statuses": [103, 103, 103, 103, 103, 103, 103, 103, 103, 103, 103, 103, 103, 103, 103, 103]},
      {"path": "/steady", "action": "trickle", "count": 2000, "bytes": 100, "interval": 0.25},
      {"path": "/stalled", "action": "trickle", "count": 2000, "bytes": 1000}]})");
  HttpsRequest sent = request(http::verb::get);
  sent.timeout = 2;  // the interim replies take 4 s, the steady body 5 s
  EXPECT_EQ(error_of(sent, base_address() + "/interims"), boost::beast::error::timeout);
  EXPECT_EQ(https_request(sent, base_address() + "/steady", "").body(), std::string(2000, 'x'));
  EXPECT_EQ(error_of(sent, base_address() + "/stalled"), boost::beast::error::timeout);
}

TEST_F(HttpsTransport, FailsOnAConnectionDroppedBeforeTheResponse) {
  start_stand_in(R"({"rules": [{"action": "drop"}]})");
  HttpsRequest sent = request(http::verb::get);
  expect_system_error(sent, base_address() + "/x", "");
}

TEST_F(HttpsTransport, TakesACompleteResponseClosedWithoutCloseNotify) {
  start_stand_in(R"({"rules": [{"action": "no_close_notify"}]})");
  HttpsRequest sent = request(http::verb::post, "{}");
  const HttpsResponse response = https_request(sent, service_address(), "");
  EXPECT_EQ(response.result_int(), 200u);
  EXPECT_NE(response.body().find("calc_uid"), std::string::npos);
  EXPECT_EQ(journal().back()["action"], "no_close_notify");
}

TEST_F(HttpsTransport, FailsWithoutHostBeforeConnecting) {
  HttpsRequest sent = request(http::verb::get);
  expect_system_error(sent, "https:///api/v1/", "", "no host");
}

TEST_F(HttpsTransport, TunnelsThroughAProxyWithoutTheKey) {
  start_stand_in(R"({"rules": [{"action": "echo"}]})");
  start_proxy();
  struct Case {
    std::string proxy;
    const char* authorization;  // nullptr: no field
  };
  const Case cases[] = {
      {proxy_address(), nullptr},
      {"http://user:secret@" + proxy_address().substr(7), "Basic dXNlcjpzZWNyZXQ="},
  };
  for (const Case& c : cases) {
    HttpsRequest sent = request(http::verb::post, "body");
    EXPECT_EQ(https_request(sent, service_address(), c.proxy).body(), "body");
    const auto tunnel = proxy_journal().back();
    const std::string authority = "127.0.0.1:" + std::to_string(port());
    EXPECT_EQ(tunnel["request"], "CONNECT " + authority + " HTTP/1.1");
    EXPECT_EQ(journal_header(tunnel, "Host"), authority);
    EXPECT_FALSE(has_journal_header(tunnel, "X-API-KEY"));
    if (c.authorization) {
      EXPECT_EQ(journal_header(tunnel, "Proxy-Authorization"), c.authorization);
    } else {
      EXPECT_FALSE(has_journal_header(tunnel, "Proxy-Authorization"));
    }
    // The service sees the key and never the proxy's credentials.
    const auto entry = journal().back();
    EXPECT_EQ(journal_header(entry, "X-API-KEY"), kApiKey);
    EXPECT_FALSE(has_journal_header(entry, "Proxy-Authorization"));
  }
  EXPECT_EQ(proxy_journal().size(), 2u);
  // The server's name goes through the tunnel too.
  HttpsRequest named = request(http::verb::get);
  https_request(named, "https://localhost:" + std::to_string(port()) + "/x", proxy_address());
  EXPECT_EQ(journal().back()["server_name"], "localhost");
}

TEST_F(HttpsTransport, VerifiesThePeerThroughAProxy) {
  start_stand_in("{}", "foreign");
  start_proxy();
  HttpsRequest sent = request(http::verb::get);
  expect_system_error(sent, service_address(), proxy_address());
  EXPECT_EQ(proxy_journal().size(), 1u);
  EXPECT_TRUE(journal().empty());
}

TEST_F(HttpsTransport, ReportsAProxyThatRefusesTheTunnel) {
  start_stand_in();
  start_proxy(407);
  HttpsRequest sent = request(http::verb::get);
  expect_system_error(sent, service_address(), proxy_address(), "the proxy refused the tunnel with status 407");
  EXPECT_TRUE(journal().empty());
}

TEST_F(HttpsTransport, StreamsAFileBodyToTheUploadAddressReportingProgress) {
  start_stand_in(R"({"rules": [{"action": "echo"}]})");
  const std::string path = folder() + "/body";
  const std::string content(3 * 1024 * 1024 + 7, 'q');
  std::ofstream(path, std::ios::binary) << content;

  HttpsFileRequest sent;
  sent.message.method(http::verb::post);
  sent.message.version(11);
  boost::system::error_code error;
  sent.message.body().open(path.c_str(), boost::beast::file_mode::read, error);
  ASSERT_FALSE(error);
  sent.timeout = 10;
  client_state().upload_url = base_address() + "/upload-store";
  RecordingReporter reporter;
  const HttpsResponse response = https_request_file(sent, "", reporter);
  EXPECT_EQ(response.body(), content);
  const auto entry = journal().back();
  EXPECT_EQ(entry["target"], "/upload-store");
  EXPECT_EQ(journal_header(entry, "Content-Length"), std::to_string(content.size()));
  ASSERT_FALSE(reporter.reports.empty());
  EXPECT_TRUE(std::is_sorted(reporter.reports.begin(), reporter.reports.end()));
  EXPECT_GT(reporter.reports.back(), content.size());  // the header counts too
  EXPECT_LT(reporter.reports.back(), content.size() + 1024);
}

}  // namespace
}  // namespace nimbarest
