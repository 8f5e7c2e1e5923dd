#pragma once

// The text of an object's last failure, in one pointer. Every library object
// carries one and few ever fail, so no text costs nothing but the pointer.
// The pointer addresses a flag byte followed by the text: the flag tells an
// owned copy from a fixed text, which is set without allocating (when memory
// is exhausted) and never freed. The flag travels with the text, so a text
// set in one module is released correctly in another.

#include <cstring>
#include <string_view>

namespace velquora::cpp_impl {

class ErrorText {
 public:
  ErrorText() noexcept = default;
  ErrorText(const ErrorText& other) { *this = other; }
  ErrorText& operator=(const ErrorText& other) {
    if (this != &other) {
      if (other.stored_ != nullptr && other.stored_[0] == kFixed) {
        set_fixed(other.stored_);
      } else {
        assign(other.c_str());
      }
    }
    return *this;
  }
  ~ErrorText() { clear(); }

  const char* c_str() const noexcept { return stored_ != nullptr ? stored_ + 1 : ""; }

  void clear() noexcept {
    if (stored_ != nullptr && stored_[0] == kOwned) delete[] stored_;
    stored_ = nullptr;
  }

  // A copy of `text`; an empty text takes no storage. The former text stays
  // when the copy cannot be made.
  void assign(std::string_view text) {
    char* copy = nullptr;
    if (!text.empty()) {
      copy = new char[text.size() + 2];
      copy[0] = kOwned;
      std::memcpy(copy + 1, text.data(), text.size());
      copy[text.size() + 1] = '\0';
    }
    clear();
    stored_ = copy;
  }

  // The fixed texts, set without allocating.
  void set_out_of_memory() noexcept { set_fixed(kOutOfMemory); }
  void set_unknown_failure() noexcept { set_fixed(kUnknownFailure); }

  static constexpr const char* out_of_memory_text() { return kOutOfMemory + 1; }
  static constexpr const char* unknown_failure_text() { return kUnknownFailure + 1; }

 private:
  static constexpr char kOwned = 1;
  static constexpr char kFixed = 0;
  static constexpr char kOutOfMemory[] = "\0Out of memory";
  static constexpr char kUnknownFailure[] = "\0Unknown failure";

  void set_fixed(const char* fixed) noexcept {
    clear();
    stored_ = fixed;
  }

  const char* stored_ = nullptr;
};

}  // namespace velquora::cpp_impl
