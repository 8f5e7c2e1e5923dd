#pragma once

// The C++ objects behind the Python classes Model and MatrixModel: client
// models that are also their library model's log sink for their whole life.
//
// The log bridge (Log) takes the interpreter lock for each message and hands
// the text to the Python callable set with set_log_callback, or prints it to
// sys.stdout while the cached option "log_to_console" is on. Reading,
// writing, solving and the calls to the remote service run with the lock
// released and the model held (model_use.h); the model classes' caster
// checks the model of every call. An exception raised by the callable (or
// by printing) never reaches the library: it goes to sys.unraisablehook and
// logging goes on.

#include <exception>
#include <utility>

#include <pybind11/pybind11.h>

#include "python/interpreter_lock.h"
#include "python/model_use.h"
#include "python/utf8_text.h"
#include "velquora/client/client.h"
#include "velquora/log_callback.h"

namespace velquorapy {

template <class T>
class PythonModel : public T, private velquora::ILogCallback {
 public:
  PythonModel() : PythonModel(nullptr) {}
  explicit PythonModel(const char* name) : T(name) { attach_log_callback(); }
  // The library model must not call back into a half-destroyed object.
  ~PythonModel() override { T::set_log_callback(nullptr); }

  PythonModel(const PythonModel&) = delete;
  PythonModel& operator=(const PythonModel&) = delete;

  void read(const char* file_name) {
    exclusive([&] { T::read(file_name); });
  }
  void read_mps(const char* file_name) {
    exclusive([&] { T::read_mps(file_name); });
  }
  void read_lp(const char* file_name) {
    exclusive([&] { T::read_lp(file_name); });
  }
  void write(const char* file_name, const char* name_mapping_file) {
    exclusive([&] { T::write(file_name, name_mapping_file); });
  }
  void write_mps(const char* file_name, const char* name_mapping_file) {
    exclusive([&] { T::write_mps(file_name, name_mapping_file); });
  }
  void write_lp(const char* file_name, const char* name_mapping_file) {
    exclusive([&] { T::write_lp(file_name, name_mapping_file); });
  }
  velquora::SolveResult solve() {
    return exclusive([&] { return T::solve(); });
  }
  velquora::SolveResult solve_remote(const char* name_mapping_file) {
    velquora::SolveResult result = exclusive([&] { return T::solve_remote(name_mapping_file); });
    raise_pending_interrupt();
    return result;
  }
  void solve_remote_async(const char* name_mapping_file) {
    exclusive([&] { T::solve_remote_async(name_mapping_file); });
  }
  const char* get_remote_solve_log(const char* calc_uid) {
    return exclusive([&] { return T::get_remote_solve_log(calc_uid); });
  }

  // A refused name or value throws before the cached switch is read again.
  void set_bool_param(const char* param_name, bool param_value) {
    T::set_bool_param(param_name, param_value);
    refresh_log_to_console();
  }

  // None clears the callable. Anything else is called once with "" first:
  // what cannot take one string argument raises here and is not stored.
  void set_log_callback(pybind11::object callback) {
    pybind11::gil_scoped_acquire lock;
    if (callback.is_none()) {
      log_callback = pybind11::object();
      return;
    }
    callback(pybind11::str(""));
    log_callback = std::move(callback);
  }

  // For the garbage collector: the stored callable may refer back to the
  // Python object that owns this model.
  int traverse_log_callback(visitproc visit, void* arg) {
    Py_VISIT(log_callback.ptr());
    return 0;
  }
  void clear_log_callback() { log_callback = pybind11::object(); }

  // RuntimeError while the model is held (its own operation runs, or one of
  // its objects' holds it).
  void check_free() const {
    if (held_ || (any_model_held() && detail::key_held(key()))) refuse_model_in_use();
  }
  void hold_in(ModelHold& hold) { hold.hold_model(held_, key()); }

 protected:
  // Runs op without the interpreter lock while the model is held, so that
  // no other call reaches it meanwhile.
  template <class Op>
  auto exclusive(Op op) {
    ModelHold hold;
    hold_in(hold);
    return released(std::move(op));
  }

 private:
  void Log(const char* text) override {
    Locked lock;
    try {
      if (log_callback) {
        log_callback(utf8_text(text));
      } else if (log_to_console) {
        pybind11::print(utf8_text(text), pybind11::arg("end") = "");
      }
    } catch (pybind11::error_already_set& e) {
      e.discard_as_unraisable(log_callback ? log_callback : pybind11::str("velquorapy log"));
    } catch (const std::exception& e) {
      PyErr_SetString(PyExc_RuntimeError, e.what());
      PyErr_WriteUnraisable(nullptr);
    }
  }

  void attach_log_callback() {
    T::set_log_callback(this);
    refresh_log_to_console();
  }
  void refresh_log_to_console() { log_to_console = T::get_bool_param("log_to_console"); }
  const void* key() const { return velquora::model_key(T::handle().get()); }

  bool log_to_console = false;
  pybind11::object log_callback;
  bool held_ = false;
};

class PythonMatrixModel : public PythonModel<velquora::MatrixModel> {
 public:
  using PythonModel::PythonModel;

  // No renaming: a matrix model's files and remote solves keep its names.
  void write(const char* file_name) { PythonModel::write(file_name, ""); }
  void write_mps(const char* file_name) { PythonModel::write_mps(file_name, ""); }
  void write_lp(const char* file_name) { PythonModel::write_lp(file_name, ""); }

  velquora::MatrixSolveResult solve() {
    return exclusive([&] { return checked(get_matrix_interface()->Solve()); });
  }
  velquora::MatrixSolveResult solve_remote() {
    velquora::MatrixSolveResult result = exclusive([&] { return checked(get_matrix_interface()->SolveRemote("")); });
    raise_pending_interrupt();
    return result;
  }

 private:
  // Wrapped before the model's error test, so a result that came with a
  // failure is released.
  velquora::MatrixSolveResult checked(velquora::ISolveResult* result) {
    velquora::MatrixSolveResult wrapped(result);
    velquora::client_detail::check(*get_matrix_interface());
    return wrapped;
  }
};

namespace detail {

// The C++ object of a Python instance, or null before __init__ made it.
template <class M>
M* holder_of(PyObject* self) {
  auto* instance = reinterpret_cast<pybind11::detail::instance*>(self);
  const pybind11::detail::value_and_holder held = instance->get_value_and_holder();
  return held && held.holder_constructed() ? held.template value_ptr<M>() : nullptr;
}

}  // namespace detail

// The caster of the model classes, which checks each model it loads as the
// value classes' casters check theirs.
template <class M>
class ModelCaster : public pybind11::detail::type_caster_base<M> {
 public:
  bool load(pybind11::handle source, bool convert) { return this->template load_impl<ModelCaster>(source, convert); }
  // Called by load_impl for an instance of M's class: one never initialised
  // raises instead of being handed over as raw memory.
  void load_value(pybind11::detail::value_and_holder&& held) {
    if (!held.holder_constructed()) never_initialised(reinterpret_cast<PyObject*>(held.inst));
    this->value = held.value_ptr();
    static_cast<const M*>(this->value)->check_free();
  }
};

// The type slots that let the garbage collector see a model's callable, for
// the registration of a model class: py::class_<M>(..., gc_visible_model<M>()).
template <class M>
pybind11::custom_type_setup gc_visible_model() {
  return pybind11::custom_type_setup([](PyHeapTypeObject* heap_type) {
    PyTypeObject* type = &heap_type->ht_type;
    type->tp_flags |= Py_TPFLAGS_HAVE_GC;
    type->tp_traverse = [](PyObject* self, visitproc visit, void* arg) {
#if PY_VERSION_HEX >= 0x03090000
      Py_VISIT(Py_TYPE(self));
#endif
      M* model = detail::holder_of<M>(self);
      return model != nullptr ? model->traverse_log_callback(visit, arg) : 0;
    };
    type->tp_clear = [](PyObject* self) {
      if (M* model = detail::holder_of<M>(self)) model->clear_log_callback();
      return 0;
    };
  });
}

}  // namespace velquorapy

namespace pybind11::detail {

template <>
class type_caster<velquorapy::PythonModel<velquora::Model>>
    : public velquorapy::ModelCaster<velquorapy::PythonModel<velquora::Model>> {};
template <>
class type_caster<velquorapy::PythonMatrixModel> : public velquorapy::ModelCaster<velquorapy::PythonMatrixModel> {};

}  // namespace pybind11::detail
