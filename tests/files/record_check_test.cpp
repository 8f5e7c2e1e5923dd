#include "files/record_check.h"

#include <gtest/gtest.h>

#include "tests/files/writer_test_support.h"

namespace velquora::cpp_impl {
namespace {

using namespace writer_test;

// Such a record cannot be written so that it reads back: the writers refuse it.
TEST(RecordCheck, RefusesReferencesToMissingColumns) {
  std::vector<Model> models(5);
  for (Model& m : models) add_variable(m, "x");
  models[0].objective.linear = {{1, 1}};
  models[1].objective.quadratic = {{0, -1, 1}};
  add_row(models[2], "r", 0, kInf).indicator_variable = 3;
  GeneralConstraintItem item;
  item.variable = 0;
  item.nodes = {GenExprItem::make_variable(-1, 7)};
  models[3].general_constraints = {item};
  item.nodes = {GenExprItem::make_operation(19, -1)};
  models[4].general_constraints = {item};
  for (std::size_t i = 0; i < models.size(); ++i) EXPECT_FALSE(record_indexes_valid(models[i])) << i;
}

}  // namespace
}  // namespace velquora::cpp_impl
