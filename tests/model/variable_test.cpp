/*
 * Tests VariableImpl handles over a ModelBuilder from the fixture. Each test makes a fresh
 * builder, adds a variable with add_variable and wraps the returned position in a Handle. It then
 * drives the handle's methods and checks the error code and text the handle keeps after each call,
 * together with the values stored in the model. The cases cover bound checks per type, type
 * changes, removal, bad positions, names, the builder's lifetime and the C functions.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "builder_fixture.h"
#include "model/variable_impl.h"
#include "velquora/c/variable.h"

namespace velquora::test {
namespace {

using cpp_impl::VariableImpl;

// Handles are ended through Release, not delete, so the unique_ptr below calls Release when a
// Handle goes out of scope.
struct HandleDeleter {
  void operator()(IVariable* v) const { v->Release(); }
};
using Handle = std::unique_ptr<VariableImpl, HandleDeleter>;

// The position is not checked here: tests pass -1, 1000 and a null builder on purpose.
Handle handle(const std::shared_ptr<ModelBuilder>& builder, std::int32_t position) {
  return Handle(new VariableImpl(builder, position));
}

// Each case starts from a new variable with the given type and bounds and sets one bound. An
// accepted value gives code 0, an empty text and the new bound. A refused one gives code -1, the
// message, and both bounds unchanged. For integers, 2 + 1e-15 passes while 2 - 1e-13 is refused.
// Its message shows 2.000000 because only six decimals are printed.
TEST(Variable, BoundChecksByType) {
  const double inf = kVelquoraInf;
  enum Bound { upper, lower };
  struct Case {
    variable_type type;
    double lower, upper;  // bounds before
    Bound which;
    double value;
    const char* text;  // "" when accepted
  };
  const Case cases[] = {
      {integer, 0, 10, upper, 2, ""},
      {integer, 0, 10, upper, 2.5, "Недопустимая верхняя граница для INTEGER переменной [2.500000]"},
      {integer, 0, 10, upper, 2 + 1e-15, ""},
      {integer, 0, 10, upper, 2 - 1e-13, "Недопустимая верхняя граница для INTEGER переменной [2.000000]"},
      {integer, 0, 10, upper, inf, ""},
      {semiinteger, 0, 10, lower, 0.5, "Недопустимая нижняя граница для INTEGER переменной [0.500000]"},
      {binary, 0, 1, upper, 0, ""},
      {binary, 0, 1, upper, 0.5, "Недопустимая верхняя граница для BINARY переменной [0.500000]"},
      {binary, 0, 1, lower, 1, ""},
      {binary, 0, 1, lower, -1, "Недопустимая нижняя граница для BINARY переменной [-1.000000]"},
      {continuous, 0, 10, upper, -1, "Верхняя граница [-1.000000] не может быть меньше нижней [0.000000]"},
      {continuous, 0, 10, lower, 11, "Нижняя граница [11.000000] не может быть больше верхней [10.000000]"},
      {semicontinuous, 0, 10, upper, 2.5, ""},
  };
  for (const Case& c : cases) {
    auto builder = new_builder();
    Handle v = handle(builder, add_variable(*builder, "", c.lower, c.upper, c.type));
    if (c.which == upper) {
      v->SetUpperBound(c.value);
    } else {
      v->SetLowerBound(c.value);
    }
    // Whether a case is accepted is read from its expected text: an empty text means code 0.
    const bool accepted = c.text[0] == '\0';
    EXPECT_EQ(v->GetErrorText(), std::string(c.text)) << c.value;
    EXPECT_EQ(v->GetErrorCode(), accepted ? 0 : -1);
    // A refused value leaves the old bound, so the expected value falls back to the case's
    // starting bound.
    const double expected_upper = c.which == upper && accepted ? c.value : c.upper;
    const double expected_lower = c.which == lower && accepted ? c.value : c.lower;
    EXPECT_EQ(v->GetUpperBound(), expected_upper) << c.value;
    EXPECT_EQ(v->GetLowerBound(), expected_lower) << c.value;
  }
}

// Type 9 is written straight into the record. GetType then reports continuous, and
// SetUpperBound(5) reports no error but leaves the upper bound at 10.
TEST(Variable, UnknownTypeKeepsItsBounds) {
  auto builder = new_builder();
  const std::int32_t p = add_variable(*builder, "", 0, 10);
  builder->get_variable_record(p).type = 9;
  Handle v = handle(builder, p);
  EXPECT_EQ(v->GetType(), continuous);
  v->SetUpperBound(5);
  EXPECT_EQ(v->GetErrorCode(), 0);
  EXPECT_EQ(v->GetUpperBound(), 10);
}

// Setting a type rounds or clamps the existing bounds. With integer, 0.5 and 2.5 become 0 and 2.
// With semiinteger, -0.5 becomes -1. With binary, the bounds become 0 and 1. Semicontinuous and an
// unknown type keep 0.5 and 2.5, and the unknown type is stored as continuous.
TEST(Variable, SetTypeAdjustsBounds) {
  struct Case {
    int type;
    double lower, upper;
    variable_type stored;
    double new_lower, new_upper;
  };
  const Case cases[] = {
      {integer, 0.5, 2.5, integer, 0, 2},  {semiinteger, -0.5, 1e300, semiinteger, -1, 1e300},
      {binary, 0.5, 2.5, binary, 0, 1},    {semicontinuous, 0.5, 2.5, semicontinuous, 0.5, 2.5},
      {9, 0.5, 2.5, continuous, 0.5, 2.5},
  };
  for (const Case& c : cases) {
    auto builder = new_builder();
    Handle v = handle(builder, add_variable(*builder, "", c.lower, c.upper));
    v->SetType(static_cast<variable_type>(c.type));
    EXPECT_EQ(v->GetErrorCode(), 0);
    EXPECT_EQ(v->GetType(), c.stored) << c.type;
    EXPECT_EQ(v->GetLowerBound(), c.new_lower) << c.type;
    EXPECT_EQ(v->GetUpperBound(), c.new_upper) << c.type;
  }
}

// Two handles share one position. After one removes the variable, every getter on the other fails
// with code -1. A second Remove is not an error and clears the text.
TEST(Variable, RemovedVariableFailsEveryOperation) {
  auto builder = new_builder();
  const std::int32_t p = add_variable(*builder, "gone");
  Handle v = handle(builder, p);
  Handle other = handle(builder, p);
  v->Remove();
  EXPECT_EQ(v->GetErrorCode(), 0);
  EXPECT_EQ(builder->variables.count(), 0);

  EXPECT_EQ(other->GetUpperBound(), 0.0);
  EXPECT_STREQ(other->GetErrorText(), "Объект с индексом [0] удален");
  EXPECT_EQ(other->GetName(), nullptr);
  EXPECT_EQ(other->GetType(), continuous);
  EXPECT_EQ(other->GetErrorCode(), -1);
  other->Remove();  // already removed: nothing to report
  EXPECT_EQ(other->GetErrorCode(), 0);
  EXPECT_STREQ(other->GetErrorText(), "");
}

// Only position 0 exists, so -1, 1 and 1000 are all bad indexes. A handle with a null builder
// fails with the same message.
TEST(Variable, BadPositionsAndMissingModelFailWith110) {
  auto builder = new_builder();
  add_variable(*builder);
  for (std::int32_t position : {-1, 1, 1000}) {
    Handle v = handle(builder, position);
    v->Remove();
    EXPECT_EQ(v->GetErrorText(), "Неверный индекс объекта [" + std::to_string(position) + "]");
  }
  Handle orphan = handle(nullptr, 0);
  orphan->SetUpperBound(1);
  EXPECT_EQ(orphan->GetErrorCode(), -1);
  EXPECT_STREQ(orphan->GetErrorText(), "Неверный индекс объекта [0]");
}

// An unnamed variable at position 1 reads back as "x#1". A rename to a taken name fails, and a
// successful rename is visible through the builder's name lookup.
TEST(Variable, NamesGoThroughTheBuilder) {
  auto builder = new_builder();
  add_variable(*builder, "taken");
  Handle v = handle(builder, add_variable(*builder));
  EXPECT_STREQ(v->GetName(), "x#1");
  v->SetName("taken");
  EXPECT_STREQ(v->GetErrorText(), "Переменная с именем [taken] уже существует");
  v->SetName("mine");
  EXPECT_EQ(v->GetErrorCode(), 0);
  EXPECT_STREQ(v->GetName(), "mine");
  EXPECT_EQ(builder->get_variable_index("mine"), 1);
}

// The handle holds shared ownership: once the test drops its own pointer, the builder lives until
// the handle is reset.
TEST(Variable, HandleKeepsItsBuilderAlive) {
  auto builder = new_builder();
  Handle v = handle(builder, add_variable(*builder, "kept", 0, 3));
  std::weak_ptr<ModelBuilder> watch = builder;
  builder.reset();
  ASSERT_FALSE(watch.expired());
  EXPECT_EQ(v->GetUpperBound(), 3);
  EXPECT_STREQ(v->GetName(), "kept");
  v.reset();
  EXPECT_TRUE(watch.expired());
}

// The C functions work on a raw VelquoraVariable and end with Variable_Release instead of a
// Handle. A failed call's code -1 is cleared by the next successful call.
TEST(Variable, CFunctionsForwardToTheHandle) {
  auto builder = new_builder();
  VelquoraVariable* v = new VariableImpl(builder, add_variable(*builder, "", 0, 10));
  Variable_SetType(v, integer);
  EXPECT_EQ(Variable_GetType(v), integer);
  Variable_SetUpperBound(v, 2.5);
  EXPECT_EQ(Variable_GetErrorCode(v), -1);
  EXPECT_STREQ(Variable_GetErrorText(v), "Недопустимая верхняя граница для INTEGER переменной [2.500000]");
  Variable_SetLowerBound(v, 3);
  EXPECT_EQ(Variable_GetErrorCode(v), 0);
  EXPECT_EQ(Variable_GetLowerBound(v), 3);
  EXPECT_EQ(Variable_GetUpperBound(v), 10);
  Variable_SetName(v, "c_name");
  EXPECT_STREQ(Variable_GetName(v), "c_name");
  Variable_Remove(v);
  EXPECT_EQ(Variable_GetUpperBound(v), 0.0);
  EXPECT_STREQ(Variable_GetErrorText(v), "Объект с индексом [0] удален");
  Variable_Release(v);
}

}  // namespace
}  // namespace velquora::test
