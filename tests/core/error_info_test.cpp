#include "core/error_info.h"

#include <gtest/gtest.h>

#include <cstring>
#include <new>
#include <stdexcept>
#include <string>

#include "velquora/variable.h"

namespace {

using velquora::IVariable;
using velquora::velquora_exception;
using namespace velquora::cpp_impl;

// A library object with one operation that fails or succeeds on demand.
class Probe : public ErrorInfoBase<IVariable> {
 public:
  void Release() override { delete this; }
  const char* GetName() override { return nullptr; }
  void SetName(const char*) override {}
  void SetUpperBound(double) override {}
  double GetUpperBound() override {
    return guarded(this, -1.0, [&] {
      if (fail_next) throw_catalog_error(110, 5);
      return 2.5;
    });
  }
  void SetLowerBound(double) override {}
  double GetLowerBound() override { return 0.0; }
  void Remove() override {
    guarded(this, [&] {
      if (fail_next) throw_error("removed %s", "twice");
    });
  }
  velquora::variable_type GetType() override { return velquora::continuous; }
  void SetType(velquora::variable_type) override {}

  bool fail_next = false;
};

TEST(ErrorInfo, NewObjectReportsNoFailureWithEmptyText) {
  Probe probe;
  EXPECT_EQ(probe.GetErrorCode(), 0);
  ASSERT_NE(probe.GetErrorText(), nullptr);
  EXPECT_STREQ(probe.GetErrorText(), "");
}

TEST(ErrorInfo, FailureIsRecordedAndClearedByTheNextSuccess) {
  Probe probe;
  probe.fail_next = true;
  EXPECT_EQ(probe.GetUpperBound(), -1.0);  // the neutral result
  EXPECT_EQ(probe.GetErrorCode(), -1);
  EXPECT_STREQ(probe.GetErrorText(), "Неверный индекс объекта [5]");

  probe.Remove();  // another operation that fails replaces the text
  EXPECT_EQ(probe.GetErrorCode(), -1);
  EXPECT_STREQ(probe.GetErrorText(), "removed twice");

  probe.fail_next = false;
  EXPECT_EQ(probe.GetUpperBound(), 2.5);
  EXPECT_EQ(probe.GetErrorCode(), 0);
  EXPECT_STREQ(probe.GetErrorText(), "");
}

TEST(ErrorInfo, TakeCopyAndSet) {
  Probe source;
  source.take_error(velquora_exception(-7, "seven"));
  EXPECT_EQ(source.GetErrorCode(), -7);
  EXPECT_STREQ(source.GetErrorText(), "seven");

  Probe copy;
  const velquora::IErrorInfo& part = source;  // read through the interface part
  copy.copy_error(part);
  EXPECT_EQ(copy.GetErrorCode(), -7);
  EXPECT_STREQ(copy.GetErrorText(), "seven");

  copy.set_error(-1, "direct");
  EXPECT_STREQ(copy.GetErrorText(), "direct");
  copy.clear_error();
  EXPECT_EQ(copy.GetErrorCode(), 0);
  EXPECT_STREQ(copy.GetErrorText(), "");
}

TEST(ErrorInfo, ExceptionWithNullMessageHasEmptyText) {
  velquora_exception e(-1, nullptr);
  EXPECT_STREQ(e.what(), "");
  EXPECT_EQ(e.get_code(), -1);
}

TEST(ErrorInfo, OperationBoundaryLetsOnlyItsOwnExceptionTypeIn) {
  Probe probe;
  EXPECT_THROW(guarded(&probe, 0, []() -> int { throw std::bad_alloc(); }), std::bad_alloc);
  EXPECT_EQ(probe.GetErrorCode(), 0);
}

TEST(ErrorInfo, CBoundaryTurnsEveryExceptionIntoTheHandlesErrorInformation) {
  struct Case {
    const char* name;
    void (*thrower)();
    const char* text;
  };
  const Case cases[] = {
      {"library failure", [] { throw velquora_exception(-1, "bad index"); }, "bad index"},
      {"exhausted memory", [] { throw std::bad_alloc(); }, kOutOfMemoryText},
      {"standard exception", [] { throw std::runtime_error("lock failed"); }, "lock failed"},
      {"anything else", [] { throw 42; }, kUnknownFailureText},
  };
  for (const Case& c : cases) {
    Probe* probe = new Probe;
    IVariable* handle = probe;  // C callers hold the interface pointer
    const double result = c_boundary(handle, 0.0, [&]() -> double {
      c.thrower();
      return 1.0;
    });
    EXPECT_EQ(result, 0.0) << c.name;
    EXPECT_EQ(probe->GetErrorCode(), -1) << c.name;
    EXPECT_STREQ(probe->GetErrorText(), c.text) << c.name;
    handle->Release();
  }
}

TEST(ErrorInfo, CBoundaryLeavesClearingToTheForwardedOperation) {
  Probe probe;
  probe.set_error(-1, "earlier");
  IVariable* handle = &probe;
  // The boundary writes nothing on success: this probe's GetName skips the
  // clearing every library operation starts with, so the earlier outcome
  // shows through.
  EXPECT_EQ(c_boundary(handle, nullptr, [&] { return handle->GetName(); }), nullptr);
  EXPECT_STREQ(probe.GetErrorText(), "earlier");
  c_boundary(handle, [&] { handle->Remove(); });
  EXPECT_EQ(probe.GetErrorCode(), 0);
  EXPECT_STREQ(probe.GetErrorText(), "");
}

TEST(ErrorInfo, CBoundaryGivesTheNeutralResultForANullHandle) {
  IVariable* none = nullptr;
  bool ran = false;
  EXPECT_EQ(c_boundary(none, -1,
                       [&] {
                         ran = true;
                         return none->GetErrorCode();
                       }),
            -1);
  c_boundary(none, [&] {
    ran = true;
    none->Remove();
  });
  EXPECT_FALSE(ran);
  EXPECT_EQ(c_boundary_free(nullptr, []() -> IVariable* { throw std::bad_alloc(); }), nullptr);
}

}  // namespace
