/*
 * Builds the Python Model class on PyModel and passes that one class object to a helper for each
 * area, from files and parameters to general constraints. Each helper adds its own methods to the
 * same class.
 */
#include "python/bindings.h"
#include "python/checked_arguments.h"
#include "python/model_bindings.h"

namespace py = pybind11;

namespace velquorapy {

using Model = velquora::Model;

void bind_model(py::module_& module) {
  // The class is created once here, with gc_visible_model<PyModel>() as an extra class option, and
  // every later def adds to this same cls.
  ModelClass cls(module, "Model", "Создает экземпляр модели", gc_visible_model<PyModel>());
  // There are two constructors: one with no arguments, and one taking a Name, which builds the
  // PyModel in a std::unique_ptr that pybind11 then holds.
  cls.def(py::init<>())
      .def(py::init([](const Name& name) { return std::make_unique<PyModel>(name); }))
      .def("get_name", checked<PyModel>(&Model::get_name), "Получает имя модели\n\n        :return: имя модели")
      .def("set_name", checked<PyModel>(&Model::set_name), py::arg("expr_name"),
           "Задаёт имя модели\n\n        :param expr_name: имя модели")
      .def("clear", &Model::clear,
           "Очищает модель от всех данных. Все старые переменные и ограничения становятся "
           "невалидными")
      .def("is_mip", &Model::is_mip, "Проверяет является ли задача целочисленной")
      .def("is_nonlinear", &Model::is_nonlinear, "Проверяет является ли задача нелинейной");
  bind_model_files(cls);
  bind_model_parameters(cls);
  bind_model_constraints(cls);
  bind_model_variables(cls);
  bind_model_objective(cls);
  bind_model_solving(cls);
  bind_model_general_constraints(cls);
}

}  // namespace velquorapy
