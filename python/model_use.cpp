#include "python/model_use.h"

#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include "python/python_model.h"
#include "python/value_holder.h"

namespace py = pybind11;

namespace velquorapy {

namespace {

using Impl = py::handle (*)(py::detail::function_call&);
using UseOfModel = const ModelUseRef* (*)(PyObject*);

struct ModelType {
  PyTypeObject* type;
  UseOfModel use_of;
};

// Filled once at import, read-only afterwards.
PyTypeObject* instance_base = nullptr;
std::vector<ModelType>& model_types() {
  static std::vector<ModelType> types;
  return types;
}
std::vector<PyTypeObject*>& value_types() {
  static std::vector<PyTypeObject*> types;
  return types;
}
std::unordered_map<const py::detail::function_record*, Impl>& wrapped_impls() {
  static std::unordered_map<const py::detail::function_record*, Impl> impls;
  return impls;
}

template <class M>
const ModelUseRef* use_of(PyObject* self) {
  M* model = detail::holder_of<M>(self);
  return model != nullptr ? &model->model_use() : nullptr;
}

// The first model met by the running call of this thread.
struct CallUses {
  ModelUseRef first;
};
thread_local CallUses* running_call = nullptr;

// Whether `object` is an instance of one of `types`; the exact type is
// tried first, as subclasses are rare.
template <class Types, class TypeOf>
auto find_type(PyObject* object, const Types& types, TypeOf type_of) -> decltype(&*types.begin()) {
  for (const auto& entry : types) {
    if (Py_TYPE(object) == type_of(entry)) return &entry;
  }
  for (const auto& entry : types) {
    if (PyObject_TypeCheck(object, type_of(entry))) return &entry;
  }
  return nullptr;
}

bool is_value(PyObject* object) {
  return find_type(object, value_types(), [](PyTypeObject* type) { return type; }) != nullptr;
}

// The model a value object reaches, or null when it was never initialised.
ModelUseRef* reached_by(PyObject* object) {
  auto* instance = reinterpret_cast<py::detail::instance*>(object);
  const py::detail::value_and_holder held = instance->get_value_and_holder();
  return held && held.holder_constructed() ? &reached_model(held) : nullptr;
}

[[noreturn]] void never_initialised(PyObject* object) {
  throw py::type_error(std::string(Py_TYPE(object)->tp_name) +
                       " object was never initialised (__init__ was not called)");
}

void check_and_note(const ModelUseRef& use) {
  if (use->held) throw std::runtime_error("the model is in use by another thread");
  if (running_call != nullptr && !running_call->first) running_call->first = use;
}

// A value object or a list of them reaches `use`, unless it reaches a model
// already.
void reach(py::handle object, const ModelUseRef& use) {
  if (!object) return;
  if (PyList_Check(object.ptr())) {
    for (Py_ssize_t i = 0; i < PyList_GET_SIZE(object.ptr()); ++i) reach(PyList_GET_ITEM(object.ptr(), i), use);
    return;
  }
  if (!is_value(object.ptr())) return;
  ModelUseRef* reached = reached_by(object.ptr());
  if (reached != nullptr && !*reached) *reached = use;
}

py::handle guarded_impl(py::detail::function_call& call) {
  CallUses uses;
  struct Running {
    CallUses* outer = running_call;
    explicit Running(CallUses& uses) { running_call = &uses; }
    ~Running() { running_call = outer; }
  } running(uses);
  // A constructor's first argument is not an object but the place of the
  // instance it builds (call.init_self).
  const std::size_t first = call.func.is_constructor ? 1 : 0;
  for (std::size_t i = first; i < call.args.size(); ++i) note_use(call.args[i]);
  const py::handle result = wrapped_impls().at(&call.func)(call);
  if (uses.first && result && result.ptr() != PYBIND11_TRY_NEXT_OVERLOAD) {
    reach(call.func.is_constructor ? call.init_self : result, uses.first);
    for (std::size_t i = first; i < call.args.size(); ++i) reach(call.args[i], uses.first);
  }
  return result;
}

// Every overload behind one Python function of the module.
void guard_function(py::handle function) {
  if (!function) return;
  py::handle cfunction = py::detail::get_function(function);
  if (PyObject_TypeCheck(function.ptr(), &PyStaticMethod_Type)) {
    cfunction = py::handle(function).attr("__func__");
  }
  if (!PyCFunction_Check(cfunction.ptr())) return;
  py::handle self = PyCFunction_GET_SELF(cfunction.ptr());
  if (!self || !py::isinstance<py::capsule>(self)) return;
  auto capsule = py::reinterpret_borrow<py::capsule>(self);
  if (!py::detail::is_function_record_capsule(capsule)) return;
  for (auto* record = capsule.get_pointer<py::detail::function_record>(); record != nullptr; record = record->next) {
    if (record->impl == guarded_impl) continue;
    wrapped_impls().emplace(record, record->impl);
    record->impl = guarded_impl;
  }
}

PyTypeObject* type_named(py::module_& module, const char* name) {
  return reinterpret_cast<PyTypeObject*>(module.attr(name).ptr());
}

}  // namespace

ExclusiveUse::ExclusiveUse(ModelUse& use) : use_(use) {
  if (use.held) throw std::runtime_error("the model is in use by another thread");
  use.held = true;
}

void note_use(py::handle object) {
  PyObject* target = object.ptr();
  // Numbers, texts and lists are no pybind11 instances.
  if (target == nullptr || !PyObject_TypeCheck(target, instance_base)) return;
  if (const ModelType* model = find_type(target, model_types(), [](const ModelType& m) { return m.type; })) {
    const ModelUseRef* use = model->use_of(target);
    if (use == nullptr) never_initialised(target);
    check_and_note(*use);
    return;
  }
  if (!is_value(target)) return;
  const ModelUseRef* reached = reached_by(target);
  if (reached == nullptr) never_initialised(target);
  if (*reached) check_and_note(*reached);
}

void guard_model_use(py::module_& module) {
  instance_base = reinterpret_cast<PyTypeObject*>(py::detail::get_internals().instance_base);
  model_types() = {{type_named(module, "Model"), use_of<PythonModel<velquora::Model>>},
                   {type_named(module, "MatrixModel"), use_of<PythonMatrixModel>}};
  for (const char* name : {"SolveResult", "Constraint", "GeneralConstraint", "Variable", "LinearExpression",
                           "QuadExpression", "GeneralExpression", "MatrixSolveResult"}) {
    value_types().push_back(type_named(module, name));
  }
  for (auto item : py::reinterpret_borrow<py::dict>(PyModule_GetDict(module.ptr()))) {
    if (PyType_Check(item.second.ptr())) {
      auto* type = reinterpret_cast<PyTypeObject*>(item.second.ptr());
      for (auto member : py::reinterpret_borrow<py::dict>(type->tp_dict)) guard_function(member.second);
    } else {
      guard_function(item.second);
    }
  }
}

}  // namespace velquorapy
