#pragma once

#include <string>

#include "core/format.h"
#include "core/message_catalog.h"

namespace velquora::test {

// A catalog entry formatted as the library formats it.
template <class... Args>
std::string catalog(int index, Args... args) {
  return cpp_impl::format_string(cpp_impl::MessageCatalog::get_message(index), args...);
}

}  // namespace velquora::test
