#pragma once

// Library texts as Python str. The library cuts its texts on character
// boundaries; a byte sequence that is still not UTF-8 is decoded with
// replacement characters rather than failing.

#include <cstring>

#include <pybind11/pybind11.h>

namespace velquorapy {

inline pybind11::str utf8_text(const char* text, std::size_t size) {
  PyObject* decoded = PyUnicode_DecodeUTF8(text, static_cast<Py_ssize_t>(size), "replace");
  if (decoded == nullptr) throw pybind11::error_already_set();
  return pybind11::reinterpret_steal<pybind11::str>(decoded);
}

inline pybind11::str utf8_text(const char* text) {
  return text != nullptr ? utf8_text(text, std::strlen(text)) : pybind11::str();
}

}  // namespace velquorapy
