#pragma once

// OpenSSL is loaded on the first TLS connection, not with this library: a
// process that never solves remotely does not pay for loading it (a few
// milliseconds and some hundred pages at every start). The library defines,
// hidden, each OpenSSL function it calls, directly or through Asio; each
// calls the loaded library's own.

namespace nimbarest {

// Loads libssl, and with it libcrypto, once per process. Throws
// std::runtime_error naming the library when it cannot be loaded or lacks a
// function this library calls. Safe from any thread.
void load_tls_library();

// The loaded library's function of that name, loading it first. Throws as
// load_tls_library does.
void* tls_function(const char* name);

}  // namespace nimbarest
