// Variables: handles of a model's column that see each other's changes.

#include "client_fixture.h"

namespace velquora::test {
namespace {

TEST(ClientVariable, HandlesOfOneColumnShareItsState) {
  ClientModel m;
  // A second handle to the same column, looked up by name from the library model.
  Variable other(m.model->GetVariableByName("y"));
  m.y.set_upper_bound(4.0);
  m.y.set_lower_bound(1.0);
  m.y.set_type(integer);
  // The rename is stored on the column itself, so the other handle reads "w".
  m.y.set_name("w");
  EXPECT_EQ(other.get_upper_bound(), 4.0);
  EXPECT_EQ(other.get_lower_bound(), 1.0);
  EXPECT_EQ(other.get_type(), integer);
  EXPECT_STREQ(other.get_name(), "w");
}

TEST(ClientVariable, UnnamedVariableHasTheDefaultName) {
  ClientModel m;
  const Variable unnamed = m.add("");
  ASSERT_NE(unnamed.get_name(), nullptr);
  // rfind with position 0 checks for the prefix only: a name given by default starts with "x#".
  EXPECT_EQ(std::string(unnamed.get_name()).rfind("x#", 0), 0u) << unnamed.get_name();
}

TEST(ClientVariable, RefusedChangesThrowAndKeepTheOldValue) {
  ClientModel m;
  // With x now in [3, 10], an upper bound of 2 falls below the lower bound, and a lower bound of
  // 11 rises above the upper bound.
  m.x.set_lower_bound(3.0);
  const std::vector<std::pair<const char*, std::function<void()>>> refused = {
      {"upper below lower", [&] { m.x.set_upper_bound(2.0); }},
      {"lower above upper", [&] { m.x.set_lower_bound(11.0); }},
      {"taken name", [&] { m.x.set_name("y"); }},
  };
  for (const auto& [what, call] : refused) {
    SCOPED_TRACE(what);
    EXPECT_EQ(thrown(call).get_code(), -1);
  }
  // Every refused change left the old value in place.
  EXPECT_EQ(m.x.get_lower_bound(), 3.0);
  EXPECT_EQ(m.x.get_upper_bound(), 10.0);
  EXPECT_STREQ(m.x.get_name(), "x");

  m.z.set_type(integer);
  // An integer column refuses the fractional upper bound 2.5 and keeps 10.
  EXPECT_EQ(thrown([&] { m.z.set_upper_bound(2.5); }).get_code(), -1);
  EXPECT_EQ(m.z.get_upper_bound(), 10.0);
}

TEST(ClientVariable, RemovedColumnFailsThroughEveryHandle) {
  ClientModel m;
  Variable other(m.model->GetVariableByName("x"));
  m.x.remove();
  EXPECT_EQ(thrown([&] { m.x.get_upper_bound(); }).get_code(), -1);
  // The column was removed through m.x, so a separate handle fails too, and its message is the
  // interface's own error text.
  const velquora_exception e = thrown([&] { other.get_upper_bound(); });
  EXPECT_EQ(e.get_code(), -1);
  EXPECT_STREQ(e.what(), other.get_interface()->GetErrorText());
}

}  // namespace
}  // namespace velquora::test
