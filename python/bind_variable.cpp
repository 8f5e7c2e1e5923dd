/*
 * Registers the Python Variable class, which has no constructor. It binds getters and setters for
 * name, type and bounds, plus remove. Names and bounds pass through naming or checked, so NUL
 * characters and NaN are refused. The arithmetic and comparison operators are added last, through
 * a separate function.
 */
#include "python/bindings.h"
#include "python/checked_arguments.h"
#include "python/naming_call.h"
#include "python/operator_bindings.h"
#include "python/repr_text.h"

namespace py = pybind11;

namespace velquorapy {

using velquora::Variable;

// A Variable comes only from a model or an expression: no constructor.
void bind_variable(py::module_& module) {
  ValueClass<Variable> cls(module, "Variable",
                           "Работа с переменной - чтение/изменение имени,     верхней и нижней "
                           "границы, типа, а также удаление");
  // With __array_ufunc__ set to None, numpy returns NotImplemented for an expression such as
  // ndarray + v. Python then calls Variable's reflected operator, instead of numpy spreading the
  // operation over the array as object elements.
  cls.attr("__array_ufunc__") = py::none();
  // repr_text gives the same repr style as the other value classes, tagged with the class name.
  cls.def("__repr__", [](const Variable& variable) { return repr_text(variable, "Variable"); })
      .def("get_name", checked<Variable>(&Variable::get_name),
           "Получает имя переменной в модели\n\n        :return: имя переменной")
      .def("set_name", naming<Variable>(&Variable::set_name), py::arg("var_name"),
           "Задаёт имя переменной в модели\n\n        :param var_name: имя переменной")
      .def("get_type", &Variable::get_type, "Получает тип переменной\n\n        :return: тип переменной")
      .def("set_type", &Variable::set_type, py::arg("type"),
           "Задает новый тип переменной в модели\n\n        :param type: новый тип переменной")
      .def("set_upper_bound", checked<Variable>(&Variable::set_upper_bound), py::arg("upper_bound"),
           "Задаёт верхнюю границу для переменной\n\n        :param upper_bound: новая верхняя "
           "граница переменной")
      .def("get_upper_bound", &Variable::get_upper_bound,
           "Получает верхнюю границу переменной\n\n        :return: верхнюю границу переменной")
      .def("set_lower_bound", checked<Variable>(&Variable::set_lower_bound), py::arg("lower_bound"),
           "Задаёт нижнюю границу для переменной\n\n        :param lower_bound: новая нижняя "
           "граница переменной")
      .def("get_lower_bound", &Variable::get_lower_bound,
           "Получает нижнюю границу переменной\n\n        :return: нижнюю границу переменной")
      .def("remove", &Variable::remove,
           "Помечает переменную как удаленную. Переменная не будет участвовать в расчетах");
  // Must come after the methods above. That function ends by pointing the type's multiply slot at
  // its own float fast path, replacing the slot set up by the __mul__ and __rmul__ definitions.
  bind_variable_operators(cls);
}

}  // namespace velquorapy
