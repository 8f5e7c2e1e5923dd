#pragma once

// What every value class of the client API shares: the release deleter, the
// shared handle and the error test after each call.
//
// A value object holds one shared pointer to a library object. Copies share
// it; the object is released once, when the last copy goes. After each
// operation the object's own error information is asked, and a failure is
// thrown as velquora_exception with the object's code and text. An object
// the failing call returned is wrapped first, so it is released while the
// exception propagates.

#include <memory>
#include <type_traits>

#include "velquora/base.h"
#include "velquora/client/texts.h"

namespace velquora {

inline void release_interface(IReleasable* object) {
  if (object != nullptr) object->Release();
}

namespace client_detail {

// Throws the object's failure, if its last operation failed.
inline void check(const IErrorInfo& object) {
  if (object.GetErrorCode() != 0) {
    const char* text = object.GetErrorText();
    throw velquora_exception(object.GetErrorCode(), text);
  }
}

template <class Interface>
class Handle {
 public:
  // Takes over the reference the library handed out; null gives an empty handle.
  explicit Handle(Interface* object) : object_(object, release_interface) {}

  Interface* get() const noexcept { return object_.get(); }

  // The object; an empty handle throws instead of being dereferenced.
  Interface& object() const {
    if (!object_) throw velquora_exception(-1, client_text::kNoObject);
    return *object_;
  }

  // One operation on the object, then the error test. An operation that
  // returns a library object wraps it into its value class inside `op`.
  template <class Op>
  auto call(Op op) const {
    Interface& target = object();
    if constexpr (std::is_void_v<decltype(op(target))>) {
      op(target);
      check(target);
    } else {
      auto result = op(target);
      check(target);
      return result;
    }
  }

  // Only the handle changes: other copies keep the former object.
  void reset(Interface* object) { object_.reset(object, release_interface); }

 private:
  std::shared_ptr<Interface> object_;
};

}  // namespace client_detail
}  // namespace velquora
