#pragma once

// The holder of the module's value classes (variables, expressions,
// constraints, results): it owns the value, as std::unique_ptr would, and
// names the model the object reaches (model_use.h), so that the check
// before each call reads it from the object itself. It fits the two pointer
// slots beside the value's pointer inside a pybind11 instance, so an object
// costs no allocation beyond its value.

#include <type_traits>
#include <typeinfo>
#include <utility>

#include <pybind11/pybind11.h>

#include "python/model_use.h"

namespace velquorapy {

template <class T>
class ValueHolder {
 public:
  explicit ValueHolder(T* value) noexcept : value_(value) {}
  ValueHolder(ValueHolder&& other) noexcept : reached_(std::move(other.reached_)), value_(other.value_) {
    other.value_ = nullptr;
  }
  ValueHolder(const ValueHolder&) = delete;
  ValueHolder& operator=(const ValueHolder&) = delete;
  ValueHolder& operator=(ValueHolder&&) = delete;
  ~ValueHolder() { delete value_; }

  T* get() const noexcept { return value_; }

 private:
  // First, so that reached_model reads it without knowing T.
  ModelUseRef reached_;
  T* value_;
};

template <class T>
using ValueClass = pybind11::class_<T, ValueHolder<T>>;

// The model a value instance reaches; the instance must hold a constructed
// ValueHolder.
inline ModelUseRef& reached_model(const pybind11::detail::value_and_holder& held) {
  static_assert(std::is_standard_layout_v<ValueHolder<int>>, "the reached model must come first");
  return held.holder<ModelUseRef>();
}

// The pybind11 record of T's class, looked up once: pybind11's own look-up
// hashes the C++ type's name each time.
template <class T>
const pybind11::detail::type_info* value_class() {
  static const pybind11::detail::type_info* const type = pybind11::detail::get_type_info(typeid(T), true);
  return type;
}

// The value of `item` when it is an instance of T's class, else null. An
// instance never initialised raises as a cast does.
template <class T>
const T* value_if(pybind11::handle item) {
  const pybind11::detail::type_info* type = value_class<T>();
  if (!PyObject_TypeCheck(item.ptr(), type->type)) return nullptr;
  auto* instance = reinterpret_cast<pybind11::detail::instance*>(item.ptr());
  const T* value = instance->get_value_and_holder(type).template value_ptr<T>();
  return value != nullptr ? value : &item.cast<const T&>();
}

// A new Python object that owns `value`, as a binding returning it makes.
template <class T>
pybind11::object value_object(T&& value) {
  const auto move = [](const void* from) -> void* { return new T(std::move(*static_cast<T*>(const_cast<void*>(from)))); };
  const pybind11::handle made = pybind11::detail::type_caster_generic::cast(
      &value, pybind11::return_value_policy::move, pybind11::handle(), value_class<T>(), nullptr, move);
  if (!made) throw pybind11::error_already_set();
  return pybind11::reinterpret_steal<pybind11::object>(made);
}

}  // namespace velquorapy

PYBIND11_DECLARE_HOLDER_TYPE(T, velquorapy::ValueHolder<T>)
