#pragma once

// The holder of the module's value classes (variables, expressions,
// constraints, results): a std::unique_ptr whose deleter also names the
// model the object reaches (model_use.h), so that the check before each
// call reads it from the object itself. It fits the two pointer slots
// beside the value's pointer inside a pybind11 instance, so an object costs
// no allocation beyond its value. The classes' casters come here too.

#include <memory>
#include <new>
#include <typeinfo>
#include <utility>

#include <pybind11/pybind11.h>

#include "python/model_use.h"
#include "velquora/client/client.h"

namespace velquorapy {

template <class T>
struct ValueDeleter {
  ModelUseRef reached;
  void operator()(T* value) const noexcept { delete value; }
};

template <class T>
using ValueHolder = std::unique_ptr<T, ValueDeleter<T>>;

template <class T>
using ValueClass = pybind11::class_<T, ValueHolder<T>>;

// The model a value instance reaches; the instance must hold a constructed
// ValueHolder. The holders of all the classes are laid out alike.
inline ModelUseRef& reached_model(const pybind11::detail::value_and_holder& held) {
  return held.holder<ValueHolder<void*>>().get_deleter().reached;
}

// The pybind11 record of T's class, null while it is not registered. It is
// found once: pybind11's own look-up hashes the C++ type's name each time.
template <class T>
const pybind11::detail::type_info* value_class() {
  static const pybind11::detail::type_info* found = nullptr;
  if (found == nullptr) found = pybind11::detail::get_type_info(typeid(T));
  return found;
}

// The value of `item` when it is an instance of T's class, else null, as
// isinstance and a cast tell: an instance never initialised, or an object
// that only claims the class through __class__, raises as the cast does.
// The module's own objects are told by their class alone.
template <class T>
const T* value_if(pybind11::handle item) {
  const pybind11::detail::type_info* type = value_class<T>();
  if (type == nullptr) return nullptr;
  if (PyObject_TypeCheck(item.ptr(), type->type)) {
    auto* instance = reinterpret_cast<pybind11::detail::instance*>(item.ptr());
    const T* value = instance->get_value_and_holder(type).template value_ptr<T>();
    return value != nullptr ? value : &item.cast<const T&>();
  }
  static auto* const own_metaclass =
      reinterpret_cast<PyTypeObject*>(pybind11::detail::get_internals().default_metaclass);
  if (Py_TYPE(Py_TYPE(item.ptr())) == own_metaclass) return nullptr;
  const int claimed = PyObject_IsInstance(item.ptr(), reinterpret_cast<PyObject*>(type->type));
  if (claimed < 0) throw pybind11::error_already_set();
  return claimed != 0 ? &item.cast<const T&>() : nullptr;
}

// pybind11 enters each new instance in a process-wide map from its value's
// address, which a cast of a reference to a value inside an existing object
// consults: a node and two hashings for every object, a million of them in a
// model written variable by variable. A value object is a handle sharing
// its library object with every copy, so such a cast may as well give a new
// object over the same one; T's instances stay out of the map.
template <class T>
void init_unmapped_instance(pybind11::detail::instance* instance, const void* holder) {
  pybind11::detail::value_and_holder held = instance->get_value_and_holder(value_class<T>());
  void* place = std::addressof(held.holder<ValueHolder<T>>());
  if (holder != nullptr) {
    new (place) ValueHolder<T>(std::move(*const_cast<ValueHolder<T>*>(static_cast<const ValueHolder<T>*>(holder))));
  } else if (instance->owned) {
    new (place) ValueHolder<T>(held.value_ptr<T>());
  } else {
    return;
  }
  held.set_holder_constructed();
}

template <class... T>
void keep_out_of_instance_map() {
  ((const_cast<pybind11::detail::type_info*>(value_class<T>())->init_instance = &init_unmapped_instance<T>), ...);
}

// The pybind11 caster of a value class, which finds the class once
// (value_class) where the generic caster looks it up for every argument and
// every result.
template <class T>
class ValueCaster : public pybind11::detail::type_caster_generic {
  using Policy = pybind11::return_value_policy;

 public:
  static constexpr auto name = pybind11::detail::type_caster_base<T>::name;

  ValueCaster() : type_caster_generic(value_class<T>()) {
    // Not registered (yet): loading fails, as with the generic caster.
    if (typeinfo == nullptr) cpptype = &typeid(T);
  }

  static pybind11::handle cast(const T& value, Policy policy, pybind11::handle parent) {
    if (policy == Policy::automatic || policy == Policy::automatic_reference) policy = Policy::copy;
    return cast(&value, policy, parent);
  }
  static pybind11::handle cast(T&& value, Policy, pybind11::handle parent) {
    return cast(&value, Policy::move, parent);
  }
  static pybind11::handle cast(const T* value, Policy policy, pybind11::handle parent) {
    const pybind11::detail::type_info* type = value_class<T>();
    // The generic path raises the error for a class not registered.
    if (type == nullptr) return pybind11::detail::type_caster_base<T>::cast(value, policy, parent);
    return type_caster_generic::cast(value, policy, parent, type, copy_value, move_value);
  }

  template <class U>
  using cast_op_type = pybind11::detail::cast_op_type<U>;
  operator T*() { return static_cast<T*>(value); }
  operator T&() {
    if (value == nullptr) throw pybind11::reference_cast_error();
    return *static_cast<T*>(value);
  }

 private:
  static void* copy_value(const void* from) { return new T(*static_cast<const T*>(from)); }
  static void* move_value(const void* from) { return new T(std::move(*static_cast<T*>(const_cast<void*>(from)))); }
};

}  // namespace velquorapy

namespace pybind11::detail {

// Every translation unit of the module that casts these sees them:
// checked_arguments.h includes this header.
template <>
class type_caster<velquora::Variable> : public velquorapy::ValueCaster<velquora::Variable> {};
template <>
class type_caster<velquora::LinearExpression> : public velquorapy::ValueCaster<velquora::LinearExpression> {};
template <>
class type_caster<velquora::QuadExpression> : public velquorapy::ValueCaster<velquora::QuadExpression> {};
template <>
class type_caster<velquora::GeneralExpression> : public velquorapy::ValueCaster<velquora::GeneralExpression> {};
template <>
class type_caster<velquora::Constraint> : public velquorapy::ValueCaster<velquora::Constraint> {};
template <>
class type_caster<velquora::GeneralConstraint> : public velquorapy::ValueCaster<velquora::GeneralConstraint> {};
template <>
class type_caster<velquora::SolveResult> : public velquorapy::ValueCaster<velquora::SolveResult> {};
template <>
class type_caster<velquora::MatrixSolveResult> : public velquorapy::ValueCaster<velquora::MatrixSolveResult> {};

}  // namespace pybind11::detail
