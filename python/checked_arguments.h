#pragma once

// Argument types that refuse what would quietly give another model:
// Real, a float that is not NaN; Name, a text without an embedded NUL (the
// library would cut it there); FilePath, a path given as str, bytes or
// os.PathLike, without NUL. Each raises ValueError as Python's own functions
// do. Names go back to Python decoded with surrogateescape, so a name that
// is not UTF-8 (read from a file) can be shown and passed back unchanged.
//
// checked<Self>(method) binds a client-API method with Real for each double
// and Name for each const char* parameter, and a returned text as a name.

#include <cmath>
#include <string>
#include <type_traits>

#include <pybind11/pybind11.h>

#include "python/value_holder.h"

namespace velquorapy {

struct Real {
  double value = 0.0;
  operator double() const { return value; }
};

struct Name {
  std::string text;
  operator const char*() const { return text.c_str(); }
};

struct FilePath {
  std::string text;
  operator const char*() const { return text.c_str(); }
};

// A library name as str; null gives "".
pybind11::str name_text(const char* name);

// An item of a container argument as T; TypeError naming the argument and
// the item's type when it is not one (NaN and NUL raise ValueError).
template <class T>
T cast_item(pybind11::handle item, const char* argument, const char* expected) {
  pybind11::detail::make_caster<T> caster;
  if (!caster.load(item, true)) {
    throw pybind11::type_error(std::string(argument) + ": expected " + expected + ", got an item of type '" +
                               Py_TYPE(item.ptr())->tp_name + "'");
  }
  return pybind11::detail::cast_op<T>(std::move(caster));
}

namespace checked_detail {

template <class T, class Text>
struct checked_type {
  using type = T;
};
template <class Text>
struct checked_type<double, Text> {
  using type = Real;
};
template <class Text>
struct checked_type<const char*, Text> {
  using type = Text;
};
template <class T, class Text>
using checked_t = typename checked_type<T, Text>::type;

template <class Call>
auto result_of(Call call) {
  if constexpr (std::is_same_v<decltype(call()), const char*>) {
    return name_text(call());
  } else {
    return call();
  }
}

}  // namespace checked_detail

// Text is Name, or FilePath for methods whose texts are file names. A
// returned text is decoded as a name.
template <class Self, class Text = Name, class R, class C, class... A>
auto checked(R (C::*method)(A...)) {
  return [method](Self& self, checked_detail::checked_t<A, Text>... args) {
    return checked_detail::result_of([&] { return (self.*method)(args...); });
  };
}
template <class Self, class Text = Name, class R, class C, class... A>
auto checked(R (C::*method)(A...) const) {
  return [method](const Self& self, checked_detail::checked_t<A, Text>... args) {
    return checked_detail::result_of([&] { return (self.*method)(args...); });
  };
}

}  // namespace velquorapy

namespace pybind11::detail {

template <>
struct type_caster<velquorapy::Real> {
  PYBIND11_TYPE_CASTER(velquorapy::Real, const_name("float"));
  bool load(handle src, bool convert) {
    make_caster<double> number;
    if (!number.load(src, convert)) return false;
    if (std::isnan(static_cast<double>(number))) throw value_error("NaN is not a valid number here");
    value.value = static_cast<double>(number);
    return true;
  }
  static handle cast(velquorapy::Real src, return_value_policy, handle) { return PyFloat_FromDouble(src.value); }
};

template <>
struct type_caster<velquorapy::Name> {
  PYBIND11_TYPE_CASTER(velquorapy::Name, const_name("str"));
  bool load(handle src, bool convert);
  static handle cast(const velquorapy::Name& src, return_value_policy, handle) {
    return velquorapy::name_text(src).release();
  }
};

template <>
struct type_caster<velquorapy::FilePath> {
  PYBIND11_TYPE_CASTER(velquorapy::FilePath, const_name("os.PathLike"));
  bool load(handle src, bool convert);
  static handle cast(const velquorapy::FilePath& src, return_value_policy, handle) {
    return velquorapy::name_text(src).release();
  }
};

}  // namespace pybind11::detail
