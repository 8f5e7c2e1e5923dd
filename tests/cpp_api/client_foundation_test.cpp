// What every value class shares: one shared handle released once, empty
// handles that throw instead of being dereferenced, and failures thrown
// with the object's own code and text.

#include <functional>
#include <string>

#include "client_fixture.h"

namespace velquora::test {
namespace {

// A variable of the test's own that counts its releases; a bound below the
// lower one fails with the text it is given.
class CountedVariable final : public IVariable {
 public:
  CountedVariable(int& releases, std::string failure_text) : releases_(releases), failure_(std::move(failure_text)) {}

  void Release() override {
    ++releases_;
    delete this;
  }
  int GetErrorCode() const override { return code_; }
  const char* GetErrorText() const override { return text_.c_str(); }
  const char* GetName() override { return succeed(), "v"; }
  void SetName(const char*) override { succeed(); }
  void SetUpperBound(double value) override {
    if (value < lower_) return fail();
    succeed();
    upper_ = value;
  }
  double GetUpperBound() override { return succeed(), upper_; }
  void SetLowerBound(double value) override { succeed(), lower_ = value; }
  double GetLowerBound() override { return succeed(), lower_; }
  void Remove() override { succeed(); }
  variable_type GetType() override { return succeed(), continuous; }
  void SetType(variable_type) override { succeed(); }

 private:
  ~CountedVariable() override = default;
  void succeed() { code_ = 0, text_.clear(); }
  void fail() { code_ = -1, text_ = failure_; }

  int& releases_;
  std::string failure_;
  int code_ = 0;
  std::string text_;
  double lower_ = 0.0;
  double upper_ = 1.0;
};

TEST(ClientHandle, CopiesShareOneObjectReleasedOnceWhenTheLastGoes) {
  int releases = 0;
  {
    auto first = std::make_unique<Variable>(new CountedVariable(releases, ""));
    Variable second = *first;
    second.set_upper_bound(7.0);
    EXPECT_EQ(first->get_upper_bound(), 7.0);
    EXPECT_EQ(first->get_interface(), second.get_interface());

    first.reset();
    EXPECT_EQ(releases, 0);
    EXPECT_EQ(second.get_upper_bound(), 7.0);

    Variable moved = std::move(second);
    EXPECT_EQ(second.get_interface(), nullptr);
    EXPECT_EQ(moved.get_upper_bound(), 7.0);
    EXPECT_EQ(releases, 0);
  }
  EXPECT_EQ(releases, 1);
}

TEST(ClientHandle, FailureCarriesTheObjectsCodeAndTextEvenWhenEmpty) {
  for (const std::string text : {"ниже нижней границы", ""}) {
    int releases = 0;
    Variable v(new CountedVariable(releases, text));
    const velquora_exception e = thrown([&] { v.set_upper_bound(-1.0); });
    EXPECT_EQ(e.get_code(), -1);
    EXPECT_EQ(e.what(), text);
    EXPECT_EQ(e.get_code(), v.get_interface()->GetErrorCode());
  }
}

TEST(ClientHandle, LibraryFailureIsThrownUnchangedAndTheObjectStaysUsable) {
  ClientModel m;
  m.x.set_lower_bound(2.0);
  const velquora_exception e = thrown([&] { m.x.set_upper_bound(1.0); });
  EXPECT_EQ(e.get_code(), -1);
  EXPECT_EQ(e.get_code(), m.x.get_interface()->GetErrorCode());
  EXPECT_STREQ(e.what(), m.x.get_interface()->GetErrorText());
  EXPECT_STRNE(e.what(), "");

  // The next successful call does not throw the earlier failure.
  EXPECT_STREQ(m.x.get_name(), "x");
  EXPECT_EQ(m.x.get_upper_bound(), 10.0);
}

// Every class built from a null pointer: copies and destruction are fine,
// get_interface is null, and an operation throws instead of crashing.
TEST(ClientHandle, EmptyObjectsThrowOnUse) {
  const Variable v(static_cast<IVariable*>(nullptr));
  const LinearExpression e(static_cast<ILinearExpression*>(nullptr));
  const QuadExpression q(static_cast<IQuadExpression*>(nullptr));
  const Constraint c(static_cast<IConstraint*>(nullptr));
  const GeneralConstraint gc(static_cast<IGeneralConstraint*>(nullptr));
  const GeneralExpression g(static_cast<IGeneralExpression*>(nullptr));
  const Variable v_copy = v;
  EXPECT_EQ(v_copy.get_interface(), nullptr);

  const std::vector<std::pair<const char*, std::function<void()>>> calls = {
      {"variable", [&] { v.get_upper_bound(); }},
      {"linear", [&] { e.get_constant(); }},
      {"linear copy", [&] { e.copy(); }},
      {"linear operator", [&] { e + 1.0; }},
      {"quadratic", [&] { q.get_terms_count(); }},
      {"constraint", [&] { c.get_range(); }},
      {"general constraint", [&] { gc.get_variable(); }},
      {"general expression", [&] { g.get_type(); }},
      {"general expression copy", [&] { g.copy(); }},
  };
  for (const auto& [what, call] : calls) {
    SCOPED_TRACE(what);
    const velquora_exception e = thrown(call);
    EXPECT_EQ(e.get_code(), -1);
    EXPECT_STREQ(e.what(), client_text::kNoObject);
  }
}

}  // namespace
}  // namespace velquora::test
