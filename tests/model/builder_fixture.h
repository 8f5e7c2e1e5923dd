#pragma once

// Small models built straight on a builder, for the handle and expression
// tests.

#include <cstdint>
#include <limits>
#include <memory>
#include <string>

#include "model/model_builder.h"
#include "velquora/base.h"
#include "velquora/names_holder.h"

namespace velquora::test {

using cpp_impl::ModelBuilder;

inline std::shared_ptr<ModelBuilder> new_builder() { return std::make_shared<ModelBuilder>(); }

// Adds a variable named `name` (a default name when empty); returns its
// record position.
inline std::int32_t add_variable(ModelBuilder& builder, const std::string& name = "", double lower = 0.0,
                                 double upper = std::numeric_limits<double>::infinity(),
                                 variable_type type = continuous) {
  record::Variable record;
  record.type = type;
  record.lower = lower;
  record.upper = upper;
  const std::int32_t id =
      name.empty() ? builder.variables.default_name_id("x") : get_names_holder()->get_or_add_name(name);
  return builder.add_variable_record(record, id);
}

inline std::string name_of_variable(ModelBuilder& builder, std::int32_t position) {
  const char* name = builder.get_variable_name(position);
  return name != nullptr ? name : "";
}

}  // namespace velquora::test

namespace velquora::test {

// Owns a handle the library gave out; releases it as callers must.
struct Releaser {
  template <class T>
  void operator()(T* object) const {
    object->Release();
  }
};
template <class T>
using Owned = std::unique_ptr<T, Releaser>;

template <class T>
Owned<T> own(T* object) {
  return Owned<T>(object);
}

}  // namespace velquora::test
