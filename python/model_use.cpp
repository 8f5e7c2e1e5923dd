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

// What an object is to the checks: a value object, a model (with its
// entry) or neither. One walk over the object's class and its bases, whose
// first step finds the module's own classes.
struct Kind {
  bool value = false;
  const ModelType* model = nullptr;
};

Kind kind_of(PyObject* object) {
  // Numbers, texts and lists: a built-in class derives from no class made at
  // run time.
  if (!PyType_HasFeature(Py_TYPE(object), Py_TPFLAGS_HEAPTYPE)) return {};
  PyObject* bases = Py_TYPE(object)->tp_mro;
  if (bases == nullptr) return {};
  for (Py_ssize_t i = 0; i < PyTuple_GET_SIZE(bases); ++i) {
    const auto* base = reinterpret_cast<PyTypeObject*>(PyTuple_GET_ITEM(bases, i));
    for (const PyTypeObject* type : value_types()) {
      if (base == type) return {true, nullptr};
    }
    for (const ModelType& model : model_types()) {
      if (base == model.type) return {false, &model};
    }
  }
  return {};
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
  if (!kind_of(object.ptr()).value) return;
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
  if (target == nullptr) return;
  const Kind kind = kind_of(target);
  if (kind.value) {
    const ModelUseRef* reached = reached_by(target);
    if (reached == nullptr) never_initialised(target);
    if (*reached) check_and_note(*reached);
  } else if (const ModelType* model = kind.model) {
    const ModelUseRef* use = model->use_of(target);
    if (use == nullptr) never_initialised(target);
    check_and_note(*use);
  }
}

const ModelUseRef* unheld_model(PyObject* value) {
  const ModelUseRef* reached = reached_by(value);
  return reached != nullptr && !(*reached && (*reached)->held) ? reached : nullptr;
}

void reach_result(PyObject* value, const ModelUseRef& use) {
  if (use) reach(value, use);
}

void guard_model_use(py::module_& module) {
  model_types() = {{type_named(module, "Model"), use_of<PythonModel<velquora::Model>>},
                   {type_named(module, "MatrixModel"), use_of<PythonMatrixModel>}};
  // The commonest first.
  for (const char* name : {"Variable", "LinearExpression", "Constraint", "QuadExpression", "GeneralExpression",
                           "GeneralConstraint", "SolveResult", "MatrixSolveResult"}) {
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
