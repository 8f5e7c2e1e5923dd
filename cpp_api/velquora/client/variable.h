/*
 * Wraps one model column given as an IVariable pointer. Each getter and setter hands a one-call
 * lambda to handle_.call, so the wrapper keeps no copy of the name, type or bounds. It reads them
 * from the interface every time, and a change made through the interface elsewhere shows here at
 * once.
 */
#pragma once

// One column of a model.

#include "velquora/client/handle.h"
#include "velquora/variable.h"

namespace velquora {

class Variable {
 public:
  // Explicit, so a raw IVariable pointer never turns into a Variable unasked.
  explicit Variable(IVariable* handle) : handle_(handle) {}

  IVariable* get_interface() const noexcept { return handle_.get(); }

  const char* get_name() const {
    return handle_.call([](IVariable& v) { return v.GetName(); });
  }
  void set_name(const char* name) {
    handle_.call([&](IVariable& v) { v.SetName(name); });
  }
  variable_type get_type() const {
    return handle_.call([](IVariable& v) { return v.GetType(); });
  }
  void set_type(variable_type type) {
    handle_.call([&](IVariable& v) { v.SetType(type); });
  }
  void set_upper_bound(double value) {
    handle_.call([&](IVariable& v) { v.SetUpperBound(value); });
  }
  double get_upper_bound() const {
    return handle_.call([](IVariable& v) { return v.GetUpperBound(); });
  }
  void set_lower_bound(double value) {
    handle_.call([&](IVariable& v) { v.SetLowerBound(value); });
  }
  double get_lower_bound() const {
    return handle_.call([](IVariable& v) { return v.GetLowerBound(); });
  }
  void remove() {
    handle_.call([](IVariable& v) { v.Remove(); });
  }

 private:
  client_detail::Handle<IVariable> handle_;
};

}  // namespace velquora
