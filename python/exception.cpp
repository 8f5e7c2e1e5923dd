// VelquoraException: what a velquora_exception thrown out of a binding
// becomes in Python. It carries only the text; the code stays in C++.

#include <string>

#include <velquora/base.h>

#include "python/bindings.h"
#include "python/string_utilities.h"
#include "python/utf8_text.h"

namespace py = pybind11;

namespace velquorapy {

void bind_exception(py::module_& m) {
  // Lives as long as the process: the translator may run until exit.
  static PyObject* const exception_type = PyErr_NewException("velquorapy.VelquoraException", PyExc_Exception, nullptr);
  if (exception_type == nullptr) throw py::error_already_set();
  m.attr("VelquoraException") = py::handle(exception_type);

  py::register_exception_translator([](std::exception_ptr thrown) {
    try {
      if (thrown) std::rethrow_exception(thrown);
    } catch (const velquora::velquora_exception& e) {
      const std::string text = message_text_copy(e.what());
      PyErr_SetObject(exception_type, utf8_text(text.data(), text.size()).ptr());
    } catch (const py::cast_error& e) {
      // An argument of the wrong type, found inside a binding.
      PyErr_SetString(PyExc_TypeError, e.what());
    }
  });
}

}  // namespace velquorapy
