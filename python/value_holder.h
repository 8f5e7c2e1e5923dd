#pragma once

// The holder of the module's value classes (variables, expressions,
// constraints, results), and their casters, which make the checks of
// model_use.h on every object a binding is given.

#include <memory>
#include <new>
#include <type_traits>
#include <typeinfo>
#include <utility>

#include <pybind11/pybind11.h>

#include "python/model_use.h"
#include "velquora/client/client.h"

namespace velquorapy {

template <class T>
using ValueHolder = std::unique_ptr<T>;

template <class T>
using ValueClass = pybind11::class_<T, ValueHolder<T>>;

// Whether T's objects belong to a model (results belong to none).
template <class T, class = void>
struct belongs_to_model : std::false_type {};
template <class T>
struct belongs_to_model<T, std::void_t<decltype(velquora::model_key(std::declval<const T&>().get_interface()))>>
    : std::true_type {};

// The value of an instance of T's class, checked as the casters check it.
template <class T>
const T& checked_value(const pybind11::detail::value_and_holder& held) {
  if (!held.holder_constructed()) never_initialised(reinterpret_cast<PyObject*>(held.inst));
  const T& value = *held.template value_ptr<T>();
  if constexpr (belongs_to_model<T>::value) check_model_free(value);
  return value;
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
// isinstance and a cast tell, with the casters' checks. An object that only
// claims the class through __class__ raises as the cast does. The module's
// own objects are told by their class alone.
template <class T>
const T* value_if(pybind11::handle item) {
  const pybind11::detail::type_info* type = value_class<T>();
  if (type == nullptr) return nullptr;
  if (PyObject_TypeCheck(item.ptr(), type->type)) {
    auto* instance = reinterpret_cast<pybind11::detail::instance*>(item.ptr());
    return &checked_value<T>(instance->get_value_and_holder(type));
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
// every result, and checks each object it loads.
template <class T>
class ValueCaster : public pybind11::detail::type_caster_generic {
  using Policy = pybind11::return_value_policy;

 public:
  static constexpr auto name = pybind11::detail::type_caster_base<T>::name;

  ValueCaster() : type_caster_generic(value_class<T>()) {
    // Not registered (yet): loading fails, as with the generic caster.
    if (typeinfo == nullptr) cpptype = &typeid(T);
  }

  bool load(pybind11::handle source, bool convert) { return load_impl<ValueCaster>(source, convert); }
  // Called by load_impl for an instance of T's class: one never initialised
  // raises instead of being handed over as raw memory.
  void load_value(pybind11::detail::value_and_holder&& held) { value = const_cast<T*>(&checked_value<T>(held)); }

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
