#pragma once

// The trusted root certificates, carried by the library as PEM text (the
// definitions are generated at build time). Each entry is one certificate
// preceded by a comment line with the authority's name.

#include <cstddef>

namespace nimbarest {

extern const char* const kEmbeddedRoots[];
extern const std::size_t kEmbeddedRootCount;

}  // namespace nimbarest
