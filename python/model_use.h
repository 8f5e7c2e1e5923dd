#pragma once

// Which model a Python object reaches, so that no call touches a model while
// another thread runs one of its operations without the interpreter lock.
//
// A model's file, solve and remote operations release the lock and hold the
// model's ModelUse meanwhile. Every function of the module's classes first
// checks the objects it is given (the receiver included): an object that
// was never initialised raises TypeError, an object that reaches a held
// model raises RuntimeError. Afterwards the value objects it returned or
// was given reach the first model met among its arguments, so a variable,
// an expression built from one, a constraint or a result of a model all
// answer for that model. Everything here runs with the interpreter lock held.

#include <utility>

#include <pybind11/pybind11.h>

namespace velquorapy {

// Shared by one Python model and every value object that reaches it.
struct ModelUse {
  bool held = false;
  // The owners: the model and each value object that reaches it.
  long owners = 0;
};

// An owning reference to a ModelUse; null reaches no model. The count is a
// plain one: owners come and go only under the interpreter lock.
class ModelUseRef {
 public:
  ModelUseRef() noexcept = default;
  explicit ModelUseRef(ModelUse* use) noexcept : use_(use) {
    if (use_ != nullptr) ++use_->owners;
  }
  ModelUseRef(const ModelUseRef& other) noexcept : ModelUseRef(other.use_) {}
  ModelUseRef(ModelUseRef&& other) noexcept : use_(other.use_) { other.use_ = nullptr; }
  ModelUseRef& operator=(ModelUseRef other) noexcept {
    std::swap(use_, other.use_);
    return *this;
  }
  ~ModelUseRef() {
    if (use_ != nullptr && --use_->owners == 0) delete use_;
  }

  ModelUse& operator*() const noexcept { return *use_; }
  ModelUse* operator->() const noexcept { return use_; }
  explicit operator bool() const noexcept { return use_ != nullptr; }

 private:
  ModelUse* use_ = nullptr;
};

// Held by a model operation for as long as it runs without the lock; a
// model already held raises RuntimeError.
class ExclusiveUse {
 public:
  explicit ExclusiveUse(ModelUse& use);
  ~ExclusiveUse() { use_.held = false; }
  ExclusiveUse(const ExclusiveUse&) = delete;
  ExclusiveUse& operator=(const ExclusiveUse&) = delete;

 private:
  ModelUse& use_;
};

// For an object a binding takes out of a container itself: the checks and
// the model noted for the call's results, as for the call's own arguments.
void note_use(pybind11::handle object);

// For an operation that skips pybind11's dispatch on its fast path: the
// model a value object reaches (empty for none), or null when the object
// must take the general way, which raises (never initialised, model in use).
const ModelUseRef* unheld_model(PyObject* value);
// The value object an operation made reaches `use`, as a result does.
void reach_result(PyObject* value, const ModelUseRef& use);

// Puts the checks in front of every function of the module's classes and of
// the module's own functions; run once, after the module body.
void guard_model_use(pybind11::module_& module);

}  // namespace velquorapy
