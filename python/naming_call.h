#pragma once

// Calls that enter names into the process-wide names holder: adds with a
// name and renames. A write holds the holder's names for its whole run,
// however long its file takes the text, and a new name waits for it; made
// with the interpreter lock, such a call would stop every Python thread
// meanwhile, and the writing thread too once it logs.
//
// While some thread runs library code without the lock, a naming call gives
// the lock up as well, holding the models of its objects meanwhile
// (model_use.h); otherwise nothing can make it wait and it keeps the lock,
// as the quick call it is. An object of no model cannot be held, so a call
// on one keeps the lock.

#include <type_traits>
#include <utility>

#include "python/checked_arguments.h"
#include "python/interpreter_lock.h"
#include "python/model_use.h"
#include "python/python_model.h"
#include "python/value_holder.h"

namespace velquorapy {

// What a naming call holds of each of its objects: the model of a value
// object or of a Python model; nothing for numbers, names and enumerations.
// False for an object of no model.
template <class Value, class = std::enable_if_t<belongs_to_model<Value>::value>>
bool hold_object(ModelHold& hold, const Value& value) {
  return hold.hold(model_of(value));
}
template <class T>
bool hold_object(ModelHold& hold, PythonModel<T>& model) {
  model.hold_in(hold);
  return true;
}
inline bool hold_object(ModelHold&, Real) { return true; }
inline bool hold_object(ModelHold&, const Name&) { return true; }
inline bool hold_object(ModelHold&, velquora::variable_type) { return true; }
inline bool hold_object(ModelHold&, velquora::constraint_sense) { return true; }

// Runs op, a naming call on `objects`.
template <class Op, class... Objects>
auto naming_call(Op op, Objects&... objects) {
  if (!library_busy_unlocked()) return op();
  ModelHold hold;
  if (!(hold_object(hold, objects) && ...)) return op();
  return released(std::move(op));
}

// checked<Self>(method) for a method that enters names.
template <class Self, class R, class C, class... A>
auto naming(R (C::*method)(A...)) {
  return [method](Self& self, checked_detail::checked_t<A, Name>... args) {
    return checked_detail::result_of(
        [&] { return naming_call([&] { return (self.*method)(args...); }, self, args...); });
  };
}

}  // namespace velquorapy
