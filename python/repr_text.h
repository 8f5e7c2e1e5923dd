#pragma once

// __repr__ of the value classes: the text form, decoded with replacement
// (names read from a file need not be UTF-8). repr() must not fail: an
// object the library refuses to describe (a removed variable, an expression
// over one) shows the library's reason instead.

#include <string>

#include <pybind11/pybind11.h>
#include <velquora/base.h>

#include "python/text_forms.h"
#include "python/utf8_text.h"

namespace velquorapy {

template <class T>
pybind11::str repr_text(const T& value, const char* class_name) {
  std::string text;
  try {
    text = to_string(value);
  } catch (const velquora::velquora_exception& e) {
    text = std::string("<") + class_name + ": " + e.what() + ">";
  }
  return utf8_text(text.data(), text.size());
}

}  // namespace velquorapy
