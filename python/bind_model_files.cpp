/*
 * Adds model file reading and writing to the Python Model class. Every method wraps a PyModel
 * member in checked<PyModel, FilePath>. The three writers also take name_mapping_file, which
 * defaults to the empty string.
 */
#include "python/checked_arguments.h"
#include "python/model_bindings.h"

namespace py = pybind11;

namespace velquorapy {

namespace {

// This text is appended to each writer's docstring. It states that an empty name_mapping_file
// means writing without anonymization.
const char* const kNameMappingDoc =
    "\n        :param name_mapping_file путь к файлу, который будет содержать             "
    "соответствие между именами модели при анонимизации (если пустой - запись             без "
    "анонимизации)";

}  // namespace

// The writer docstrings are built as std::string concatenations of a method-specific part and
// kNameMappingDoc.
void bind_model_files(ModelClass& cls) {
  // Per their docstrings, read_mps and read_lp read the file as MPS or LP regardless of its
  // extension, and write picks the format from the extension. Only file_name is required for
  // reads.
  cls.def("read", checked<PyModel, FilePath>(&PyModel::read), py::arg("file_name"),
          "Читает модель из файла\n\n        :param file_name: имя файла\n")
      .def("read_mps", checked<PyModel, FilePath>(&PyModel::read_mps), py::arg("file_name"),
           "Читает модель из файла,         при этом он будет читаться как MPS файл независимо "
           "от расширения\n\n        :param file_name: путь к файлу модели")
      .def("read_lp", checked<PyModel, FilePath>(&PyModel::read_lp), py::arg("file_name"),
           "Читает модель из файла,         при этом он будет читаться как LP файл независимо от "
           "расширения\n\n        :param file_name: путь к файлу модели")
      .def("write", checked<PyModel, FilePath>(&PyModel::write), py::arg("file_name"),
           py::arg("name_mapping_file") = "",
           (std::string("Записывает модель в файл. Тип будет определен по расширению\n\n        "
                        ":param file_name: путь к записываемому файлу") +
            kNameMappingDoc)
               .c_str())
      .def("write_mps", checked<PyModel, FilePath>(&PyModel::write_mps), py::arg("file_name"),
           py::arg("name_mapping_file") = "",
           (std::string("Записывает модель в файл в формате MPS\n\n        :param file_name: путь "
                        "к записываемому файлу\n") +
            kNameMappingDoc)
               .c_str())
      .def("write_lp", checked<PyModel, FilePath>(&PyModel::write_lp), py::arg("file_name"),
           py::arg("name_mapping_file") = "",
           (std::string("Записывает модель в файл в формате LP\n\n        :param file_name: путь "
                        "к записываемому файлу\n") +
            kNameMappingDoc)
               .c_str());
}

}  // namespace velquorapy
