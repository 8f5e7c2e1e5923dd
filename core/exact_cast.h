#pragma once

// The library's own object behind an interface pointer, when it is exactly
// that (final) class. Every term added to an expression and every row added
// to a model passes through this check; comparing the dynamic type is a
// pointer compare, where dynamic_cast walks the class hierarchy.

#include <type_traits>
#include <typeinfo>

namespace velquora::cpp_impl {

template <class Impl, class Interface>
auto exact_cast(Interface* object) -> std::conditional_t<std::is_const_v<Interface>, const Impl*, Impl*> {
  static_assert(std::is_final_v<Impl>, "only a final class can be recognised by its exact type");
  if (object == nullptr || typeid(*object) != typeid(Impl)) return nullptr;
  return static_cast<std::conditional_t<std::is_const_v<Interface>, const Impl*, Impl*>>(object);
}

}  // namespace velquora::cpp_impl
