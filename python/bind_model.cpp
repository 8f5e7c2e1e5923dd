#include <pybind11/stl.h>

#include "python/argument_conversion.h"
#include "python/bindings.h"
#include "python/checked_arguments.h"
#include "python/model_use.h"
#include "python/python_model.h"
#include "python/variable_lists.h"

namespace py = pybind11;

namespace velquorapy {

using velquora::Constraint;
using velquora::GeneralConstraint;
using velquora::GeneralExpression;
using velquora::LinearExpression;
using velquora::QuadExpression;
using velquora::Variable;
using PyModel = PythonModel<velquora::Model>;
using Model = velquora::Model;

namespace {

const double kInf = velquora::kVelquoraInf;

const char* const kGetParamReturn = "\n        :return: значение параметра";
const char* const kAddConstraintDoc =
    "Добавляет ограничение в модель с заданными параметрами\n\n        :param expr: выражение для "
    "ограничения\n        :param sense: тип ограничения ( <=, >= , == )\n        :param rhs: "
    "константное значение в правой части ограничения\n        :param constr_name: имя "
    "ограничения\n        :return: объект нового ограничения";
const char* const kAddRangeConstraintDoc =
    "Добавляет интервальное ограничение в модель с         заданными параметрами, вида lhs <= "
    "expr <= rhs\n\n        :param expr: выражение для ограничения\n        :param lower_bound: "
    "нижняя граница ограничения\n        :param upper_bound: верхняя граница ограничения\n      "
    "  :param constr_name: имя ограничения\n        :return: объект нового ограничения";
const char* const kSetObjectiveDoc =
    "Задаёт выражение целевой функции и тип оптимизации\n\n        :param expr: выражение\n      "
    "  :param sense: тип оптимизации";
const char* const kNameMappingDoc =
    "\n        :param name_mapping_file путь к файлу, который будет содержать             "
    "соответствие между именами модели при анонимизации (если пустой - запись             без "
    "анонимизации)";

// The docstrings of the variable-list methods differ only in the kind of
// variables and in how each bound is given.
std::string var_list_doc(const char* kind, const char* lb, const char* ub) {
  return std::string("Добавляет лист ") + kind +
         " переменных\n\n                :param indicies: список индексов, добавляемых к "
         "начальному имени (или список кортежей)\n" +
         (lb != nullptr ? std::string("                :param lb: ") + lb + "\n" : "") +
         (ub != nullptr ? std::string("                :param ub: ") + ub + "\n" : "") +
         "                :param name: префикс имени каждой добавленной переменной\n          "
         "      :return: список переменных";
}

const char* const kBoundList[] = {"список нижних границ", "список верхних границ"};
const char* const kBoundValue[] = {"значение нижней границы (для всех переменных)",
                                   "значение верхней границы (для всех переменных)"};

// The four bound overloads of continuous_var_list or integer_var_list:
// lists, numbers, number and list, list and number.
void def_var_lists(py::class_<PyModel>& cls, const char* name, const char* kind, velquora::variable_type type) {
  using L = const py::list&;
  cls.def(
         name,
         [type](PyModel& model, L indices, L lb, L ub, const Name& prefix) {
           return add_var_list(model, indices, lb, ub, type, prefix);
         },
         py::arg("indicies"), py::arg("lb"), py::arg("ub"), py::arg("name"),
         var_list_doc(kind, kBoundList[0], kBoundList[1]).c_str())
      .def(
          name,
          [type](PyModel& model, L indices, Real lb, Real ub, const Name& prefix) {
            return add_var_list(model, indices, lb, ub, type, prefix);
          },
          py::arg("indicies"), py::arg("lb") = 0.0, py::arg("ub") = kInf, py::arg("name"),
          var_list_doc(kind, kBoundValue[0], kBoundValue[1]).c_str())
      .def(
          name,
          [type](PyModel& model, L indices, Real lb, L ub, const Name& prefix) {
            return add_var_list(model, indices, lb, ub, type, prefix);
          },
          py::arg("indicies"), py::arg("lb") = 0.0, py::arg("ub"), py::arg("name"),
          var_list_doc(kind, kBoundValue[0], kBoundList[1]).c_str())
      .def(
          name,
          [type](PyModel& model, L indices, L lb, Real ub, const Name& prefix) {
            return add_var_list(model, indices, lb, ub, type, prefix);
          },
          py::arg("indicies"), py::arg("lb"), py::arg("ub") = kInf, py::arg("name"),
          var_list_doc(kind, kBoundList[0], kBoundValue[1]).c_str());
}

// The dictionary readers hold each key and value while they use it: Python
// code run meanwhile (a log callback, a number's conversion) may change the
// dictionary.
void add_constraints(PyModel& model, const py::dict& constraints) {
  for (auto item : constraints) {
    const auto name = py::reinterpret_borrow<py::object>(item.first);
    const auto constraint = py::reinterpret_borrow<py::object>(item.second);
    note_use(constraint);
    model.add_constraint(cast_item<Constraint>(constraint, "constraints", "Constraint"),
                         cast_item<Name>(name, "constraints", "str"));
  }
}

// A start value: ints must fit 32 bits; items of other kinds are skipped.
std::optional<double> start_value(py::handle value) {
  if (PyLong_Check(value.ptr())) return cast_item<int>(value, "start_values", "a 32-bit int");
  return number_as_double(value);
}

// An empty dictionary changes nothing.
void add_mip_start_values(PyModel& model, const py::dict& start_values) {
  for (auto item : start_values) {
    const auto key = py::reinterpret_borrow<py::object>(item.first);
    const auto held_value = py::reinterpret_borrow<py::object>(item.second);
    std::optional<double> value = start_value(held_value);
    if (!value) continue;
    if (py::isinstance<py::str>(key)) {
      model.add_mip_start_value(key.cast<Name>(), *value);
    } else if (py::isinstance<Variable>(key)) {
      note_use(key);
      model.add_mip_start_value(key.cast<const Variable&>(), *value);
    }
  }
}

}  // namespace

void bind_model(py::module_& module) {
  py::class_<PyModel> cls(module, "Model", "Создает экземпляр модели", gc_visible_model<PyModel>());
  cls.def(py::init<>())
      .def(py::init([](const Name& name) { return std::make_unique<PyModel>(name); }))
      .def("read", checked<PyModel, FilePath>(&PyModel::read), py::arg("file_name"),
           "Читает модель из файла\n\n        :param file_name: имя файла\n")
      .def("read_mps", checked<PyModel, FilePath>(&PyModel::read_mps), py::arg("file_name"),
           "Читает модель из файла,         при этом он будет читаться как MPS файл независимо "
           "от расширения\n\n        :param file_name: путь к файлу модели")
      .def("read_lp", checked<PyModel, FilePath>(&PyModel::read_lp), py::arg("file_name"),
           "Читает модель из файла,         при этом он будет читаться как LP файл независимо от "
           "расширения\n\n        :param file_name: путь к файлу модели")
      .def("get_int_param", checked<PyModel>(&Model::get_int_param), py::arg("param_name"),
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
           ":param param_value: значение параметра")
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
               .c_str())
      .def("add_variable", checked<PyModel>(&Model::add_variable), py::arg("lower_bound") = 0.0,
           py::arg("upper_bound") = kInf, py::arg("obj_value") = 0.0, py::arg("var_type") = velquora::continuous,
           py::arg("var_name") = "",
           "Добавляет переменную в модель с заданными параметрами\n\n        :param lower_bound: "
           "нижняя граница переменной\n        :param upper_bound: верхняя граница переменной\n   "
           "     :param obj_value: коэффициент к переменной в целевой функции\n        :param "
           "var_type: тип переменной\n        :param var_name: имя переменной\n        :return: "
           "объект новой переменной")
      .def("add_constraint",
           checked<PyModel>(py::overload_cast<const LinearExpression&, velquora::constraint_sense, double, const char*>(
               &Model::add_constraint)),
           py::arg("expr"), py::arg("sense"), py::arg("rhs"), py::arg("constr_name"), kAddConstraintDoc)
      .def("add_constraint",
           checked<PyModel>(py::overload_cast<const QuadExpression&, velquora::constraint_sense, double, const char*>(
               &Model::add_constraint)),
           py::arg("expr"), py::arg("sense"), py::arg("rhs"), py::arg("constr_name"), kAddConstraintDoc)
      .def("add_constraint",
           checked<PyModel>(py::overload_cast<const LinearExpression&, velquora::constraint_sense,
                                              const LinearExpression&, const char*>(&Model::add_constraint)),
           py::arg("lhs"), py::arg("sense"), py::arg("rhs"), py::arg("constr_name"),
           "Добавляет ограничение в модель с заданными параметрами\n\n        :param lhs: "
           "выражение для ограничения (левая часть)\n        :param sense: переменная знака "
           "ограничения ( <=, >= , == )\n        :param rhs: константное значение в правой части "
           "ограничения\n        :param constr_name: имя ограничения\n        :return: объект "
           "нового ограничения")
      .def("add_constraint",
           checked<PyModel>(
               py::overload_cast<const LinearExpression&, double, double, const char*>(&Model::add_constraint)),
           py::arg("expr"), py::arg("lower_bound"), py::arg("upper_bound"), py::arg("constr_name"),
           kAddRangeConstraintDoc)
      .def("add_constraint",
           checked<PyModel>(
               py::overload_cast<const QuadExpression&, double, double, const char*>(&Model::add_constraint)),
           py::arg("expr"), py::arg("lower_bound"), py::arg("upper_bound"), py::arg("constr_name"),
           kAddRangeConstraintDoc)
      .def("add_constraint",
           checked<PyModel>(py::overload_cast<const Constraint&, const char*>(&Model::add_constraint)),
           py::arg("constr"), py::arg("constr_name"),
           "Добавляет уже существующее ограничение в модель\n\n        :param constr: выражение "
           "для ограничения\n        :param constr_name: имя ограничения\n        :return: объект "
           "нового ограничения")
      .def("remove", py::overload_cast<const Constraint&>(&Model::remove), py::arg("constr"),
           "Удаляет ограничение из модели\n\n        :param constr: ограничение")
      .def("remove", py::overload_cast<const Variable&>(&Model::remove), py::arg("var"),
           "Удаляет переменную из модели\n\n        :param var: переменная")
      .def("add_constraints", &add_constraints, py::arg("constraints"),
           "Добавляет ограничения в модель\n\n        :param constraints: объект "
           "dictionary(name -> constraint)");
  def_var_lists(cls, "continuous_var_list", "непрерывных", velquora::continuous);
  def_var_lists(cls, "integer_var_list", "целочисленных", velquora::integer);
  cls.def(
         "binary_var_list",
         [](PyModel& model, const py::list& indices, const Name& prefix) {
           return add_var_list(model, indices, 0.0, 1.0, velquora::binary, prefix);
         },
         py::arg("indicies"), py::arg("name"), var_list_doc("бинарных", nullptr, nullptr).c_str())
      .def("get_variable", py::overload_cast<int>(&Model::get_variable, py::const_), py::arg("idx"),
           "Получает переменную модели по индексу\n\n        :param idx: индекс переменной\n     "
           "   :return: объект переменной")
      .def("get_variables_count", &Model::get_variables_count,
           "Получает количество переменных в модели\n\n        :return: количество переменных в "
           "модели")
      .def("get_variable", checked<PyModel>(py::overload_cast<const char*>(&Model::get_variable, py::const_)),
           py::arg("var_name"),
           "Получает переменную из модели по имени\n\n        :param var_name: имя переменной\n  "
           "      :return: объект переменной")
      .def("get_constraint", py::overload_cast<int>(&Model::get_constraint, py::const_), py::arg("idx"),
           "Получает ограничение из модели по индексу\n\n        :param idx: индекс "
           "ограничения\n        :return: объект ограничения")
      .def("get_constraints_count", &Model::get_constraints_count,
           "Получает количество ограничений в модели        :return: количество ограничений в "
           "модели")
      .def("get_constraint", checked<PyModel>(py::overload_cast<const char*>(&Model::get_constraint, py::const_)),
           py::arg("constr_name"),
           "Получает ограничение из модели по имени\n\n        :param constr_name: имя "
           "ограничения\n        :return: объект ограничения")
      .def("set_objective_sense", &Model::set_objective_sense, py::arg("constr_name"),
           "Задаёт тип оптимизации целевой функции - максимизация или минимизация\n\n        "
           ":param sense: тип оптимизации")
      .def("get_objective_sense", &Model::get_objective_sense,
           "Получает тип оптимизации целевой функции\n\n        :return: тип оптимизации")
      .def("set_objective_offset", checked<PyModel>(&Model::set_objective_offset), py::arg("offset"),
           "Задаёт константу в выражении целевой функции\n\n        :param offset: значение "
           "константы")
      .def(
          "set_objective",
          [](PyModel& model, const Variable& var, velquora::objective_sense sense) {
            model.set_objective(LinearExpression(var, 1.0), sense);
          },
          py::arg("var"), py::arg("sense"),
          "Задаёт переменную для оптимизации и тип\n\n        :param var: переменная\n        "
          ":param sense: тип оптимизации")
      .def("set_objective",
           py::overload_cast<const LinearExpression&, velquora::objective_sense>(&Model::set_objective),
           py::arg("expr"), py::arg("sense"), kSetObjectiveDoc)
      .def("set_objective", py::overload_cast<const QuadExpression&, velquora::objective_sense>(&Model::set_objective),
           py::arg("expr"), py::arg("sense"), kSetObjectiveDoc)
      .def("get_objective", &Model::get_objective,
           "Получает выражение целевой функции\n\n        :return: объект выражения")
      .def("clear", &Model::clear,
           "Очищает модель от всех данных. Все старые переменные и ограничения становятся "
           "невалидными")
      .def("set_log_file", checked<PyModel, FilePath>(&Model::set_log_file), py::arg("log_file"),
           "Задать файл для записи лога решения\n\n        :param log_file файл лога")
      .def("get_name", checked<PyModel>(&Model::get_name), "Получает имя модели\n\n        :return: имя модели")
      .def("set_name", checked<PyModel>(&Model::set_name), py::arg("expr_name"),
           "Задаёт имя модели\n\n        :param expr_name: имя модели")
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
           "callback: функтор обратного вызова")
      .def("is_mip", &Model::is_mip, "Проверяет является ли задача целочисленной")
      .def("is_nonlinear", &Model::is_nonlinear, "Проверяет является ли задача нелинейной")
      .def("get_general_constraints_count", &Model::get_general_constraints_count,
           "Получает количество общих ограничений в модели      :return: количество общих "
           "ограничений в модели")
      .def("get_general_constraint", py::overload_cast<int>(&Model::get_general_constraint, py::const_), py::arg("idx"),
           "Получает общее ограничение из модели по индексу\n\n        :param idx: индекс "
           "ограничения\n        :return: объект ограничения")
      .def("get_general_constraint",
           checked<PyModel>(py::overload_cast<const char*>(&Model::get_general_constraint, py::const_)),
           py::arg("constr_name"),
           "Получает общее ограничение из модели по имени\n\n        :param constr_name: имя "
           "ограничения\n        :return: объект ограничения")
      .def("add_general_constraint",
           checked<PyModel>(py::overload_cast<const GeneralExpression&, const Variable&, const char*>(
               &Model::add_general_constraint)),
           py::arg("expr"), py::arg("var"), py::arg("name"),
           "Добавляет общее ограничение\n\n        :param expr: общее выражение\n        :param "
           "var: переменная\n        :param name: имя ограничения\n        :return: объект "
           "ограничения")
      .def("add_general_constraint",
           checked<PyModel>(
               py::overload_cast<const QuadExpression&, const Variable&, const char*>(&Model::add_general_constraint)),
           py::arg("expr"), py::arg("var"), py::arg("name"),
           "Добавляет ограничение\n\n        :param expr: квадратичное выражение\n        :param "
           "var: переменная\n        :param name: имя ограничения\n        :return: объект "
           "ограничения")
      .def("add_general_constraint",
           checked<PyModel>(py::overload_cast<const LinearExpression&, const Variable&, const char*>(
               &Model::add_general_constraint)),
           py::arg("expr"), py::arg("var"), py::arg("name"),
           "Добавляет ограничение\n\n        :param expr: линейное выражение\n        :param var: "
           "переменная\n        :param name: имя ограничения\n        :return: объект "
           "ограничения")
      .def("add_general_constraint", py::overload_cast<const GeneralConstraint&>(&Model::add_general_constraint),
           py::arg("gen_constr"),
           "Добавляет общее ограничение\n\n        :param gen_constr: общее ограничение\n        "
           ":return: объект ограничения")
      .def("remove", py::overload_cast<const GeneralConstraint&>(&Model::remove), py::arg("constr"),
           "Удаляет общее ограничение из модели\n\n        :param constr: общее ограничение");
}

}  // namespace velquorapy
