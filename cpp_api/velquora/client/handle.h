#pragma once

// What every value class of the client API shares: the release deleter, the
// shared handle and the error test after each call.
//
// A value object holds one shared handle of a library object. Copies share
// it; the object is released once, when the last copy goes. After each
// operation the object's own error information is asked, and a failure is
// thrown as velquora_exception with the object's code and text. An object
// the failing call returned is wrapped first, so it is released while the
// exception propagates.

#include <atomic>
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
  explicit Handle(Interface* object) noexcept : object_(object) {}
  Handle(const Handle& other) : object_(other.object_), count_(other.share()) {}
  Handle(Handle&& other) noexcept : object_(other.object_), count_(other.count_.load(std::memory_order_relaxed)) {
    other.object_ = nullptr;
    other.count_.store(nullptr, std::memory_order_relaxed);
  }
  Handle& operator=(const Handle& other) {
    if (this != &other) *this = Handle(other);
    return *this;
  }
  Handle& operator=(Handle&& other) noexcept {
    if (this != &other) {
      drop();
      object_ = other.object_;
      count_.store(other.count_.load(std::memory_order_relaxed), std::memory_order_relaxed);
      other.object_ = nullptr;
      other.count_.store(nullptr, std::memory_order_relaxed);
    }
    return *this;
  }
  ~Handle() { drop(); }

  Interface* get() const noexcept { return object_; }

  // The object; an empty handle throws instead of being dereferenced.
  Interface& object() const {
    if (object_ == nullptr) throw velquora_exception(-1, client_text::kNoObject);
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
  void reset(Interface* object) noexcept {
    drop();
    object_ = object;
    count_.store(nullptr, std::memory_order_relaxed);
  }

 private:
  using Count = std::atomic<long>;

  // The count of the handles sharing the object, one more for the copy
  // being made. It is made by the first copy: most values are never copied
  // (a result is moved out), and they need no count. Concurrent first
  // copies agree on one count through the exchange.
  Count* share() const {
    if (object_ == nullptr) return nullptr;
    Count* count = count_.load(std::memory_order_acquire);
    if (count == nullptr) {
      auto made = std::make_unique<Count>(1);
      if (count_.compare_exchange_strong(count, made.get(), std::memory_order_acq_rel, std::memory_order_acquire)) {
        count = made.release();
      }
    }
    count->fetch_add(1, std::memory_order_relaxed);
    return count;
  }

  // Gives up this handle's share; the last one releases the object.
  void drop() noexcept {
    Count* count = count_.load(std::memory_order_relaxed);
    if (count != nullptr) {
      if (count->fetch_sub(1, std::memory_order_acq_rel) != 1) return;
      delete count;
    }
    release_interface(object_);
  }

  Interface* object_;
  // Null while this handle alone holds the object.
  mutable std::atomic<Count*> count_{nullptr};
};

}  // namespace client_detail
}  // namespace velquora
