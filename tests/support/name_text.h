#pragma once

#include <string>

#include "velquora/names_holder.h"

namespace velquora::test {

// The text of a names-holder id; the empty text when the id names nothing.
inline std::string name_of(int id) {
  const char* text = get_names_holder()->get_name(id);
  return text != nullptr ? text : "";
}

}  // namespace velquora::test
