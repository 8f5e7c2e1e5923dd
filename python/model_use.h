#pragma once

// Which models a call reaches, so that no call touches a model while another
// thread runs one of its operations without the interpreter lock.
//
// An operation that runs without the lock holds the models it works on
// meanwhile (ModelHold): a model's file, solve and remote operations hold
// their model, a call that enters names the models of its objects when it
// gives the lock up (naming_call.h). The module's casters check every
// object a binding is given, the receiver included (value_holder.h,
// python_model.h), as do the bindings that take objects out of containers:
// an object that was never initialised raises TypeError, an object of a
// held model raises RuntimeError. A value object belongs to the library
// model its handle names (velquora::model_key): variables, expressions and
// constraints over a model's variables, general expressions and constraints
// answer for their own model; a free object and a result for none.
// Everything here runs with the interpreter lock held.

#include <vector>

#include <pybind11/pybind11.h>

#include "velquora/model_key.h"

namespace velquorapy {

namespace detail {

// One key per hold of a model, so that a model held twice stays held until
// both holds end.
inline std::vector<const void*> held_model_keys;

bool key_held(const void* key);

}  // namespace detail

inline bool any_model_held() { return !detail::held_model_keys.empty(); }

[[noreturn]] void refuse_model_in_use();
[[noreturn]] void never_initialised(PyObject* object);

// The library model of a value object, or null.
template <class Value>
const void* model_of(const Value& value) {
  return velquora::model_key(value.get_interface());
}

// RuntimeError for a value object of a held model.
template <class Value>
void check_model_free(const Value& value) {
  if (any_model_held() && detail::key_held(model_of(value))) refuse_model_in_use();
}

// Holds models for its lifetime.
class ModelHold {
 public:
  ModelHold() = default;
  ~ModelHold();
  ModelHold(const ModelHold&) = delete;
  ModelHold& operator=(const ModelHold&) = delete;

  // The model of `key`; false, holding nothing, for null (an object of no
  // model).
  bool hold(const void* key);
  // A Python model: its own flag as well, which its own calls ask, since a
  // read replaces the contents its key names.
  void hold_model(bool& held, const void* key);

 private:
  std::vector<const void*> keys_;
  bool* model_held_ = nullptr;
};

}  // namespace velquorapy
