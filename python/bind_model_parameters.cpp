/*
 * Adds named solver parameters of four kinds, int, double, string and bool, each with a getter and
 * a setter, all wrapped in checked<PyModel>. Each getter's docstring is a type-specific text with
 * kGetParamReturn appended. Every setter binds a Model member except the bool setter, which binds
 * PyModel::set_bool_param.
 */
#include <string>

#include "python/checked_arguments.h"
#include "python/model_bindings.h"

namespace py = pybind11;

namespace velquorapy {

using Model = velquora::Model;

namespace {

// This is the return line shared by the four getter docstrings. Each std::string concatenation
// below joins it to one getter's text.
const char* const kGetParamReturn = "\n        :return: значение параметра";

}  // namespace

// The getters take only param_name, and the setters take param_name then param_value.
void bind_model_parameters(ModelClass& cls) {
  // The docstring strings are built inline per method, and their .c_str() is what def receives.
  cls.def("get_int_param", checked<PyModel>(&Model::get_int_param), py::arg("param_name"),
          (std::string("Получает целочисленный параметр\n\n        :param param_name: имя "
                       "параметра") +
           kGetParamReturn)
              .c_str())
      .def("get_dbl_param", checked<PyModel>(&Model::get_dbl_param), py::arg("param_name"),
           (std::string("Получает параметр с плавающей точкой\n\n        :param param_name: имя "
                        "параметра") +
            kGetParamReturn)
               .c_str())
      .def("get_string_param", checked<PyModel>(&Model::get_string_param), py::arg("param_name"),
           (std::string("Получает строковый параметр\n\n        :param param_name: имя "
                        "параметра") +
            kGetParamReturn)
               .c_str())
      .def("get_bool_param", checked<PyModel>(&Model::get_bool_param), py::arg("param_name"),
           (std::string("Получает логический параметр\n\n        :param param_name: имя "
                        "параметра") +
            kGetParamReturn)
               .c_str())
      .def("set_int_param", checked<PyModel>(&Model::set_int_param), py::arg("param_name"), py::arg("param_value"),
           "Задаёт целочисленный параметр\n\n        :param param_name: имя параметра\n        "
           ":param param_value: значение параметра")
      .def("set_dbl_param", checked<PyModel>(&Model::set_dbl_param), py::arg("param_name"), py::arg("param_value"),
           "Задаёт параметр с плавающей точкой\n\n        :param param_name: имя параметра\n     "
           "   :param param_value: значение параметра")
      .def("set_string_param", checked<PyModel>(&Model::set_string_param), py::arg("param_name"),
           py::arg("param_value"),
           "Задаёт строковый параметр\n\n        :param param_name: имя параметра\n        "
           ":param param_value: значение параметра")
      .def("set_bool_param", checked<PyModel>(&PyModel::set_bool_param), py::arg("param_name"), py::arg("param_value"),
           "Задаёт логический параметр\n\n        :param param_name: имя параметра\n        "
           ":param param_value: значение параметра");
}

}  // namespace velquorapy
