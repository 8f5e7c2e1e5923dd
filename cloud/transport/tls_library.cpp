#include "cloud/transport/tls_library.h"

#include <dlfcn.h>

#include <openssl/bio.h>
#include <openssl/crypto.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/opensslv.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <openssl/x509_vfy.h>
#include <openssl/x509v3.h>

#include <stdexcept>
#include <string>

namespace nimbarest {

namespace {

// The SONAME of the OpenSSL this library was built against.
const std::string kTlsLibraryName = "libssl.so." + std::to_string(OPENSSL_VERSION_MAJOR);

// Loaded once; a failure stays, so that every later connection reports it.
// Never closed: its functions may be running on another thread.
void* tls_handle() {
  static std::string failure;
  static void* const handle = [] {
    void* opened = dlopen(kTlsLibraryName.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (opened == nullptr) {
      const char* reason = dlerror();
      failure = "cannot load " + kTlsLibraryName + ": " + (reason != nullptr ? reason : "no reason given");
    }
    return opened;
  }();
  if (handle == nullptr) throw std::runtime_error(failure);
  return handle;
}

}  // namespace

void load_tls_library() { tls_handle(); }

// An OpenSSL function by name; dlsym searches libssl's dependencies too,
// libcrypto among them.
void* tls_function(const char* name) {
  void* address = dlsym(tls_handle(), name);
  if (address == nullptr) throw std::runtime_error(kTlsLibraryName + " lacks " + name);
  return address;
}

}  // namespace nimbarest

// The stand-ins, hidden like everything this library does not list: one for
// each OpenSSL function the library's code refers to in any build (an
// unoptimised one refers to more of Asio's; the linker's --no-undefined names
// any missing). Each signature is checked against OpenSSL's declaration, and
// each looks up its function on its first call.
#define VELQUORA_TLS_CALL(name, ...)                                                                 \
  ([] {                                                                                              \
    static auto* const function = reinterpret_cast<decltype(&name)>(nimbarest::tls_function(#name)); \
    return function;                                                                                 \
  }())(__VA_ARGS__)

extern "C" {
long BIO_ctrl(BIO* bio, int command, long number, void* argument) {
  return VELQUORA_TLS_CALL(BIO_ctrl, bio, command, number, argument);
}
size_t BIO_ctrl_pending(BIO* bio) { return VELQUORA_TLS_CALL(BIO_ctrl_pending, bio); }
int BIO_free(BIO* bio) { return VELQUORA_TLS_CALL(BIO_free, bio); }
int BIO_new_bio_pair(BIO** first, size_t first_size, BIO** second, size_t second_size) {
  return VELQUORA_TLS_CALL(BIO_new_bio_pair, first, first_size, second, second_size);
}
BIO* BIO_new_mem_buf(const void* data, int length) { return VELQUORA_TLS_CALL(BIO_new_mem_buf, data, length); }
int BIO_read(BIO* bio, void* data, int length) { return VELQUORA_TLS_CALL(BIO_read, bio, data, length); }
int BIO_write(BIO* bio, const void* data, int length) { return VELQUORA_TLS_CALL(BIO_write, bio, data, length); }
void CRYPTO_free(void* pointer, const char* file, int line) { VELQUORA_TLS_CALL(CRYPTO_free, pointer, file, line); }
void ERR_clear_error(void) { VELQUORA_TLS_CALL(ERR_clear_error); }
unsigned long ERR_get_error(void) { return VELQUORA_TLS_CALL(ERR_get_error); }
const char* ERR_reason_error_string(unsigned long code) { return VELQUORA_TLS_CALL(ERR_reason_error_string, code); }
int EVP_EncodeBlock(unsigned char* to, const unsigned char* from, int length) {
  return VELQUORA_TLS_CALL(EVP_EncodeBlock, to, from, length);
}
X509* PEM_read_bio_X509(BIO* bio, X509** certificate, pem_password_cb* callback, void* data) {
  return VELQUORA_TLS_CALL(PEM_read_bio_X509, bio, certificate, callback, data);
}
long SSL_CTX_ctrl(SSL_CTX* context, int command, long number, void* argument) {
  return VELQUORA_TLS_CALL(SSL_CTX_ctrl, context, command, number, argument);
}
void SSL_CTX_free(SSL_CTX* context) { VELQUORA_TLS_CALL(SSL_CTX_free, context); }
X509_STORE* SSL_CTX_get_cert_store(const SSL_CTX* context) {
  return VELQUORA_TLS_CALL(SSL_CTX_get_cert_store, context);
}
void* SSL_CTX_get_default_passwd_cb_userdata(SSL_CTX* context) {
  return VELQUORA_TLS_CALL(SSL_CTX_get_default_passwd_cb_userdata, context);
}
void* SSL_CTX_get_ex_data(const SSL_CTX* context, int index) {
  return VELQUORA_TLS_CALL(SSL_CTX_get_ex_data, context, index);
}
SSL_verify_cb SSL_CTX_get_verify_callback(const SSL_CTX* context) {
  return VELQUORA_TLS_CALL(SSL_CTX_get_verify_callback, context);
}
SSL_CTX* SSL_CTX_new(const SSL_METHOD* method) { return VELQUORA_TLS_CALL(SSL_CTX_new, method); }
void SSL_CTX_set_default_passwd_cb_userdata(SSL_CTX* context, void* data) {
  VELQUORA_TLS_CALL(SSL_CTX_set_default_passwd_cb_userdata, context, data);
}
int SSL_CTX_set_ex_data(SSL_CTX* context, int index, void* data) {
  return VELQUORA_TLS_CALL(SSL_CTX_set_ex_data, context, index, data);
}
uint64_t SSL_CTX_set_options(SSL_CTX* context, uint64_t options) {
  return VELQUORA_TLS_CALL(SSL_CTX_set_options, context, options);
}
void SSL_CTX_set_verify(SSL_CTX* context, int mode, SSL_verify_cb callback) {
  VELQUORA_TLS_CALL(SSL_CTX_set_verify, context, mode, callback);
}
int SSL_accept(SSL* ssl) { return VELQUORA_TLS_CALL(SSL_accept, ssl); }
int SSL_connect(SSL* ssl) { return VELQUORA_TLS_CALL(SSL_connect, ssl); }
long SSL_ctrl(SSL* ssl, int command, long number, void* argument) {
  return VELQUORA_TLS_CALL(SSL_ctrl, ssl, command, number, argument);
}
void SSL_free(SSL* ssl) { VELQUORA_TLS_CALL(SSL_free, ssl); }
int SSL_get_error(const SSL* ssl, int result) { return VELQUORA_TLS_CALL(SSL_get_error, ssl, result); }
void* SSL_get_ex_data(const SSL* ssl, int index) { return VELQUORA_TLS_CALL(SSL_get_ex_data, ssl, index); }
int SSL_get_ex_data_X509_STORE_CTX_idx(void) { return VELQUORA_TLS_CALL(SSL_get_ex_data_X509_STORE_CTX_idx); }
int SSL_get_shutdown(const SSL* ssl) { return VELQUORA_TLS_CALL(SSL_get_shutdown, ssl); }
int SSL_get_verify_mode(const SSL* ssl) { return VELQUORA_TLS_CALL(SSL_get_verify_mode, ssl); }
SSL* SSL_new(SSL_CTX* context) { return VELQUORA_TLS_CALL(SSL_new, context); }
int SSL_read(SSL* ssl, void* data, int length) { return VELQUORA_TLS_CALL(SSL_read, ssl, data, length); }
void SSL_set_bio(SSL* ssl, BIO* read, BIO* write) { VELQUORA_TLS_CALL(SSL_set_bio, ssl, read, write); }
int SSL_set_ex_data(SSL* ssl, int index, void* data) { return VELQUORA_TLS_CALL(SSL_set_ex_data, ssl, index, data); }
void SSL_set_verify(SSL* ssl, int mode, SSL_verify_cb callback) {
  VELQUORA_TLS_CALL(SSL_set_verify, ssl, mode, callback);
}
int SSL_shutdown(SSL* ssl) { return VELQUORA_TLS_CALL(SSL_shutdown, ssl); }
int SSL_write(SSL* ssl, const void* data, int length) { return VELQUORA_TLS_CALL(SSL_write, ssl, data, length); }
const SSL_METHOD* TLS_client_method(void) { return VELQUORA_TLS_CALL(TLS_client_method); }
const SSL_METHOD* TLS_method(void) { return VELQUORA_TLS_CALL(TLS_method); }
const SSL_METHOD* TLS_server_method(void) { return VELQUORA_TLS_CALL(TLS_server_method); }
X509* X509_STORE_CTX_get_current_cert(const X509_STORE_CTX* context) {
  return VELQUORA_TLS_CALL(X509_STORE_CTX_get_current_cert, context);
}
int X509_STORE_CTX_get_error_depth(const X509_STORE_CTX* context) {
  return VELQUORA_TLS_CALL(X509_STORE_CTX_get_error_depth, context);
}
void* X509_STORE_CTX_get_ex_data(const X509_STORE_CTX* context, int index) {
  return VELQUORA_TLS_CALL(X509_STORE_CTX_get_ex_data, context, index);
}
int X509_STORE_add_cert(X509_STORE* store, X509* certificate) {
  return VELQUORA_TLS_CALL(X509_STORE_add_cert, store, certificate);
}
int X509_check_host(X509* certificate, const char* host, size_t length, unsigned int flags, char** matched) {
  return VELQUORA_TLS_CALL(X509_check_host, certificate, host, length, flags, matched);
}
int X509_check_ip_asc(X509* certificate, const char* address, unsigned int flags) {
  return VELQUORA_TLS_CALL(X509_check_ip_asc, certificate, address, flags);
}
void X509_free(X509* certificate) { VELQUORA_TLS_CALL(X509_free, certificate); }
}
