// OpenSSL is loaded by the first TLS connection, not with the library.

#include <link.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include <gtest/gtest.h>
#include <boost/system/system_error.hpp>

#include "cloud/transport/https_transport.h"

namespace nimbarest {
namespace {

bool tls_library_loaded() {
  return dl_iterate_phdr(
             [](dl_phdr_info* info, std::size_t, void*) {
               return info->dlpi_name != nullptr && std::strstr(info->dlpi_name, "libssl.so") != nullptr ? 1 : 0;
             },
             nullptr) != 0;
}

TEST(TlsLibrary, IsLoadedByTheFirstConnection) {
  EXPECT_FALSE(tls_library_loaded());

  // A port bound but not listening refuses the connection, and no one else
  // can take it meanwhile.
  const int socket_descriptor = socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_GE(socket_descriptor, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  ASSERT_EQ(bind(socket_descriptor, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(getsockname(socket_descriptor, reinterpret_cast<sockaddr*>(&address), &length), 0);

  HttpsRequest request;
  request.message.method(http::verb::get);
  request.timeout = 10;
  const std::string target = "https://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/x";
  EXPECT_THROW(https_request(request, target, ""), RequestNotSent);
  close(socket_descriptor);

  EXPECT_TRUE(tls_library_loaded());
}

}  // namespace
}  // namespace nimbarest
