/*
 * Adds solving-related methods to the Python Model class: log file and log callback, local and
 * remote solves, the remote log and calc uid, and MIP start values. The dict form of start values
 * goes through the start_value and add_mip_start_values helpers below. The other methods bind
 * PyModel or Model members directly, and the ones taking paths are wrapped in checked<PyModel,
 * FilePath>.
 */
#include <optional>

#include "python/argument_conversion.h"
#include "python/checked_arguments.h"
#include "python/model_bindings.h"

namespace py = pybind11;

namespace velquorapy {

using velquora::Variable;
using Model = velquora::Model;

namespace {

// A start value: ints must fit 32 bits; items of other kinds are skipped.
std::optional<double> start_value(py::handle value) {
  // PyLong_Check also accepts a Python bool, so True gives 1.0 and False gives 0.0. An int such as
  // 3 gives 3.0. Every int, including one beyond 32 bits, is handed to cast_item<int> and never
  // reaches number_as_double.
  if (PyLong_Check(value.ptr())) return cast_item<int>(value, "start_values", "a 32-bit int");
  // An empty optional from number_as_double makes the caller skip the entry.
  return number_as_double(value);
}

// An empty dictionary changes nothing.
void add_mip_start_values(PyModel& model, const py::dict& start_values) {
  // Entries are applied in the dict's insertion order.
  for (auto item : start_values) {
    const auto key = py::reinterpret_borrow<py::object>(item.first);
    const auto held_value = py::reinterpret_borrow<py::object>(item.second);
    // The value is converted before the key's type is examined. As a result, cast_item<int> still
    // runs on an int value whose key would be ignored.
    std::optional<double> value = start_value(held_value);
    if (!value) continue;
    // A str key sets the start value by variable name, and a Variable key by the variable itself.
    // Keys of any other type are passed over without error.
    if (py::isinstance<py::str>(key)) {
      model.add_mip_start_value(key.cast<Name>(), *value);
    } else if (py::isinstance<Variable>(key)) {
      model.add_mip_start_value(key.cast<const Variable&>(), *value);
    }
  }
}

}  // namespace

void bind_model_solving(ModelClass& cls) {
  // The dict form of add_mip_start_values is defined before the sol_file form, and pybind11 tries
  // them in that order. A dict therefore reaches the first form, and a path the second. solve
  // takes no argument and is not wrapped.
  cls.def("set_log_file", checked<PyModel, FilePath>(&Model::set_log_file), py::arg("log_file"),
          "Задать файл для записи лога решения\n\n        :param log_file файл лога")
      .def("solve", &PyModel::solve, "Стартует оптимизацию модели\n\n        :return: объект с результатом оптимизации")
      .def("solve_remote", checked<PyModel, FilePath>(&PyModel::solve_remote), py::arg("name_mapping_file"),
           "Стартует оптимизацию модели на удаленном сервере в синхронном режиме.         "
           "Предварительно необходимо установить переменную окружения X_API_KEY.\n\n        "
           ":param name_mapping_file путь к файлу, который будет записан и будет содержать "
           "соответствие оригинальных имен модели и анонимизированных         :return: объект с "
           "результатом оптимизации")
      .def("solve_remote_async", checked<PyModel, FilePath>(&PyModel::solve_remote_async), py::arg("name_mapping_file"),
           "Стартует оптимизацию модели на удаленном сервере         в асинхронном режиме без "
           "ожидания результата.         Предварительно необходимо установить переменную "
           "окружения X_API_KEY.n\n        :param name_mapping_file путь к файлу, который будет "
           "записан и будет содержать соответствие оригинальных имен модели и анонимизированных")
      .def("get_remote_solve_log", checked<PyModel>(&PyModel::get_remote_solve_log),
           "Получает лог удалённого расчета \n\n        :param calc_uid : идентификатор "
           "удалённого расчета\n        :return: лог удалённого расчета")
      .def("get_calc_uid", checked<PyModel>(&Model::get_calc_uid),
           "Получить уникальный идентификатор последнего удаленного расчета.        :return: "
           "строку с уникальным идентификатором")
      .def("add_mip_start_values", &add_mip_start_values, py::arg("start_values"),
           "Задать начальные значения переменных в решении в качестве \"подсказки\".         "
           "Начальные значения очищаются после начала процесса решения.\n\n        :param "
           "start_values: объект словаря (имя : значение)")
      .def("add_mip_start_values", checked<PyModel, FilePath>(&Model::add_mip_start_values), py::arg("sol_file"),
           "Задать начальные значения переменных в решении, указав файл решения\n\n        "
           ":param sol_file: путь к файлу решения")
      .def("clear_mip_start_values", &Model::clear_mip_start_values,
           "Удалить все стартовые значения для поиска решения")
      .def("set_log_callback", &PyModel::set_log_callback, py::arg("callback"),
           "Задаёт функтор обратного вызова для вывода сообщений от солвера\n\n        :param "
           "callback: функтор обратного вызова");
}

}  // namespace velquorapy
