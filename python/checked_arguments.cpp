#include "python/checked_arguments.h"

#include <cstring>

namespace py = pybind11;

namespace velquorapy {

namespace {

// The bytes of a str or bytes object; ValueError for an embedded NUL, as
// open() answers. A str is encoded so that a name decoded with
// surrogateescape comes back as the bytes it was read from.
std::string text_bytes(py::handle text) {
  py::bytes encoded;
  if (PyUnicode_Check(text.ptr())) {
    PyObject* bytes = PyUnicode_AsEncodedString(text.ptr(), "utf-8", "surrogateescape");
    if (bytes == nullptr) throw py::error_already_set();
    encoded = py::reinterpret_steal<py::bytes>(bytes);
  } else {
    encoded = py::reinterpret_borrow<py::bytes>(text);
  }
  std::string result = encoded;
  if (std::memchr(result.data(), '\0', result.size()) != nullptr) {
    throw py::value_error(PyUnicode_Check(text.ptr()) ? "embedded null character" : "embedded null byte");
  }
  return result;
}

}  // namespace

py::str name_text(const char* name) {
  if (name == nullptr) return py::str();
  PyObject* decoded = PyUnicode_Decode(name, static_cast<Py_ssize_t>(std::strlen(name)), "utf-8", "surrogateescape");
  if (decoded == nullptr) throw py::error_already_set();
  return py::reinterpret_steal<py::str>(decoded);
}

}  // namespace velquorapy

namespace pybind11::detail {

bool type_caster<velquorapy::Name>::load(handle src, bool) {
  if (!PyUnicode_Check(src.ptr()) && !PyBytes_Check(src.ptr())) return false;
  value.text = velquorapy::text_bytes(src);
  return true;
}

bool type_caster<velquorapy::FilePath>::load(handle src, bool) {
  PyObject* path = PyOS_FSPath(src.ptr());
  if (path == nullptr) {
    // Not a path: another overload may take it.
    PyErr_Clear();
    return false;
  }
  value.text = velquorapy::text_bytes(reinterpret_steal<object>(path));
  return true;
}

}  // namespace pybind11::detail
