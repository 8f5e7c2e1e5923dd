// The client headers and every public header of the library in one
// translation unit: the record types and the value classes of the same names
// live in different namespaces.

#include "velquora/client/client.h"
#include "velquora/velquora.h"

#include <gtest/gtest.h>

namespace {

TEST(ClientHeaders, ValueClassesAndRecordTypesCoexist) {
  static_assert(!std::is_same_v<velquora::Variable, velquora::record::Variable>);
  velquora::LinearExpression constant(2.5);
  EXPECT_EQ(constant.get_constant(), 2.5);
  EXPECT_TRUE(constant.empty());
}

}  // namespace
