#pragma once

// The one error convention of the library. Every object keeps the outcome of
// its last operation (ErrorInfoBase). Every operation except the error getters
// and Release clears that outcome first, so it always tells how the last call
// went. Operations run their body through `guarded`, which clears, runs the
// body and turns a velquora_exception into the object's error information and
// the operation's neutral result; a few accessors that cannot fail call
// `clear_error` themselves. Code inside a body fails by `throw_error` or
// `throw_catalog_error`. Exported C functions wrap their forward in
// `c_boundary`, which lets no exception at all reach the C caller.

#include <cstdint>
#include <new>
#include <string_view>
#include <type_traits>
#include <utility>

#include "core/error_text.h"
#include "velquora/base.h"

namespace velquora {
class IModel;
class IMatrixModel;
class ISolveResult;
class ISolveResultEx;
}  // namespace velquora

namespace velquora::cpp_impl {

template <class T>
class ErrorInfoBase : public T {
 public:
  int GetErrorCode() const override { return error_code; }
  const char* GetErrorText() const override { return error_text.c_str(); }

  void clear_error() noexcept {
    error_code = 0;
    error_text.clear();
  }
  void set_error(int code, std::string_view text) {
    error_text.assign(text);
    error_code = code;
  }
  void take_error(const velquora_exception& e) {
    const char* text = e.what();
    error_text.assign(text != nullptr ? text : "");
    error_code = e.code;
  }
  void copy_error(const IErrorInfo& other) {
    const char* text = other.GetErrorText();
    error_text.assign(text != nullptr ? text : "");
    error_code = other.GetErrorCode();
  }

  ErrorText error_text;
  std::int32_t error_code = 0;
};

// Failure inside an operation: code -1 and a printf-formatted text.
[[noreturn]] void throw_error(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The same with the catalog text of `index` as the format.
[[noreturn]] void throw_catalog_error(int index, ...);

// Runs `body` as an operation of `self`: clears the error information first; a
// velquora_exception becomes the error information and `neutral` is returned.
template <class Object, class Neutral, class Body>
auto guarded(Object* self, Neutral&& neutral, Body&& body) -> std::invoke_result_t<Body&> {
  self->clear_error();
  try {
    return body();
  } catch (const velquora_exception& e) {
    self->take_error(e);
    return std::forward<Neutral>(neutral);
  }
}

// The same for operations without a result.
template <class Object, class Body>
void guarded(Object* self, Body&& body) {
  self->clear_error();
  try {
    body();
  } catch (const velquora_exception& e) {
    self->take_error(e);
  }
}

// Which ErrorInfoBase instance stands behind a C handle of interface I.
template <class I>
struct error_base_of {
  using type = ErrorInfoBase<I>;
};
template <>
struct error_base_of<IModel> {
  using type = ErrorInfoBase<IMatrixModel>;
};
template <>
struct error_base_of<ISolveResult> {
  using type = ErrorInfoBase<ISolveResultEx>;
};

inline constexpr const char* kOutOfMemoryText = ErrorText::out_of_memory_text();
inline constexpr const char* kUnknownFailureText = ErrorText::unknown_failure_text();

// Records an exception that escaped an operation into the handle's error
// information, when the handle is one of the library's objects. Call only
// from inside a catch block.
template <class I>
void record_escaped_exception(I* handle) noexcept {
  using Base = typename error_base_of<std::remove_const_t<I>>::type;
  auto* info = dynamic_cast<Base*>(const_cast<std::remove_const_t<I>*>(handle));
  if (info == nullptr) return;
  try {
    throw;
  } catch (const velquora_exception& e) {
    try {
      info->take_error(e);
    } catch (...) {
      info->error_code = -1;
    }
  } catch (const std::bad_alloc&) {
    info->error_code = -1;
    info->error_text.set_out_of_memory();
  } catch (const std::exception& e) {
    try {
      info->set_error(-1, e.what());
    } catch (...) {
      info->error_code = -1;
    }
  } catch (...) {
    info->error_code = -1;
    info->error_text.set_unknown_failure();
  }
}

// The boundary of an exported C function that forwards to an operation of
// `handle`: any exception becomes the handle's error information (code -1)
// and the neutral result. On success the boundary writes nothing: the
// forwarded operation has already cleared the error information as its first
// step.
template <class I, class Neutral, class Body>
auto c_boundary(I* handle, Neutral&& neutral, Body&& body) noexcept -> std::invoke_result_t<Body&> {
  // A C caller may pass a null handle; there is no object to report to.
  if (handle == nullptr) return std::forward<Neutral>(neutral);
  try {
    return body();
  } catch (...) {
    record_escaped_exception(handle);
    return std::forward<Neutral>(neutral);
  }
}

template <class I, class Body>
void c_boundary(I* handle, Body&& body) noexcept {
  if (handle == nullptr) return;
  try {
    body();
  } catch (...) {
    record_escaped_exception(handle);
  }
}

// The error getters of the C families: a null handle reads as a failure
// instead of crashing the caller.
inline constexpr const char* kNullHandleText = "Null object handle";

inline int c_error_code(const IErrorInfo* handle) noexcept { return handle == nullptr ? -1 : handle->GetErrorCode(); }

inline const char* c_error_text(const IErrorInfo* handle) noexcept {
  return handle == nullptr ? kNullHandleText : handle->GetErrorText();
}

// The boundary of an exported C function without an object to report to
// (the creating functions): any exception gives the neutral result.
template <class Neutral, class Body>
auto c_boundary_free(Neutral&& neutral, Body&& body) noexcept -> std::invoke_result_t<Body&> {
  try {
    return body();
  } catch (...) {
    return std::forward<Neutral>(neutral);
  }
}

}  // namespace velquora::cpp_impl
