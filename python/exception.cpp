// VelquoraException: what a velquora_exception thrown out of a binding
// becomes in Python. It carries only the text; the code stays in C++.

#include <string>

#include <velquora/base.h>

#include "python/bindings.h"
#include "python/string_utilities.h"

namespace py = pybind11;

namespace velquorapy {

void bind_exception(py::module_& m) {
  // Lives as long as the process: the translator may run until exit.
  static PyObject* const exception_type =
      PyErr_NewException("velquorapy.VelquoraException", PyExc_Exception, nullptr);
  if (exception_type == nullptr) throw py::error_already_set();
  m.attr("VelquoraException") = py::handle(exception_type);

  py::register_exception_translator([](std::exception_ptr thrown) {
    try {
      if (thrown) std::rethrow_exception(thrown);
    } catch (const velquora::velquora_exception& e) {
      const std::string text = message_text_copy(e.what());
      // Library texts are cut on character boundaries; "replace" only
      // guards against a text that was never UTF-8.
      py::object message = py::reinterpret_steal<py::object>(
          PyUnicode_DecodeUTF8(text.data(), static_cast<Py_ssize_t>(text.size()), "replace"));
      if (!message) return;  // the decoding error stays set
      PyErr_SetObject(exception_type, message.ptr());
    }
  });
}

}  // namespace velquorapy
