// Filling a model: variables with their checks and adjustments, constraints
// from expressions and from constraint objects, MIP start values.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "builder_fixture.h"
#include "core/format.h"
#include "core/message_catalog.h"
#include "files/solution_file.h"
#include "model/model_impl.h"
#include "tests/support/catalog_text.h"
#include "tests/support/scratch_folder.h"
#include "velquora/c/model.h"
#include "velquora/factories.h"

namespace velquora::test {
namespace {

using cpp_impl::ModelImpl;

// Turns a null C string into <null> so expectations can compare text even when nothing was
// returned.
std::string text_of(const char* text) { return text != nullptr ? text : "<null>"; }

struct ContentsTest : ::testing::Test {
  // Each test gets a fresh model owned by the fixture.
  Owned<IModel> model = own(CreateModel());

  // Reads the model's last error, empty when the code is 0, so each expectation sees the outcome
  // of the most recent call.
  std::string error() { return model->GetErrorCode() == 0 ? "" : text_of(model->GetErrorText()); }
  // Reaches past the interface to the implementation's map from name to MIP start value;
  // dynamic_cast throws std::bad_cast if the model is of another type.
  const std::unordered_map<std::string, double>& starts() { return dynamic_cast<ModelImpl&>(*model).mip_start_values; }
  // x + y as a new expression.
  Owned<ILinearExpression> sum(IVariable& x, IVariable& y) {
    auto e = own(CreateLinearExpression());
    e->AddTerm(&x, 1.0);
    e->AddTerm(&y, 1.0);
    return e;
  }
};

TEST_F(ContentsTest, AddVariableChecksAndAdjusts) {
  struct Case {
    const char* what;
    int type;
    const char* name;
    double lower, upper;
    // What is stored, or the failure.
    int stored_type;
    double stored_lower, stored_upper;
    std::string failure;
  };
  const double inf = kVelquoraInf;
  // Each case gives the stored type and bounds after adjustment, or a catalog failure text; on
  // failure the stored fields are not read.
  const std::vector<Case> cases = {
      {"unknown type", 7, "t7", 1.0, 2.0, continuous, 1.0, 2.0, ""},
      {"binary rounded", binary, "b1", 0.3, 1.7, binary, 0.0, 1.0, ""},
      {"binary clamped", binary, "b2", -2.0, 5.0, binary, 0.0, 1.0, ""},
      {"binary half away", binary, "b3", 0.5, 0.5, binary, 1.0, 1.0, ""},
      {"integer infinite", integer, "i1", -inf, inf, integer, -inf, inf, ""},
      {"integer fractional lower", integer, "i2", 0.5, 3.0, 0, 0, 0, catalog(113, 0.5)},
      {"semiinteger fractional upper", semiinteger, "i3", 0.0, 2.5, 0, 0, 0, catalog(114, 2.5)},
      {"semicontinuous kept", semicontinuous, "s1", 0.25, 0.75, semicontinuous, 0.25, 0.75, ""},
      {"crossed bounds", continuous, "c1", 5.0, 1.0, 0, 0, 0, catalog(115, 1.0, 5.0)},
      {"leading blank", continuous, " c2", 0.0, 1.0, 0, 0, 0, catalog(126, ' ')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int before = model->GetVariablesCount();
    // AddVariable returns a handle even on failure, so the handle itself is checked below.
    auto v = own(model->AddVariable(static_cast<variable_type>(c.type), c.name, c.lower, c.upper, 0.0));
    ASSERT_TRUE(v);
    EXPECT_EQ(error(), c.failure);
    if (!c.failure.empty()) {
      EXPECT_EQ(model->GetVariablesCount(), before);
      EXPECT_EQ(v->GetName(), nullptr);  // the handle names nothing
      // On failure the variable count is unchanged and the returned handle is detached: it has no
      // name and carries its own error text built with -1.
      EXPECT_EQ(text_of(v->GetErrorText()), catalog(110, -1));
      continue;
    }
    EXPECT_EQ(model->GetVariablesCount(), before + 1);
    EXPECT_STREQ(v->GetName(), c.name);
    // Binary bounds are rounded and clamped to 0..1 (0.3 and 1.7 become 0 and 1, and 0.5 rounds up
    // to 1), and the unknown type 7 is stored as continuous.
    EXPECT_EQ(v->GetType(), c.stored_type);
    EXPECT_EQ(v->GetLowerBound(), c.stored_lower);
    EXPECT_EQ(v->GetUpperBound(), c.stored_upper);
  }
}

TEST_F(ContentsTest, UnnamedVariablesGetFreeDefaultNames) {
  auto a = own(model->AddVariable(continuous, nullptr, 0, 1, 0));
  auto b = own(model->AddVariable(continuous, "", 0, 1, 0));
  EXPECT_STREQ(a->GetName(), "x#0");
  EXPECT_STREQ(b->GetName(), "x#1");
  auto taken = own(model->AddVariable(continuous, "x#3", 0, 1, 0));
  auto c = own(model->AddVariable(continuous, nullptr, 0, 1, 0));
  // The count is 3 when c is added and x#3 is taken by name, so the probe moves on to x#4.
  EXPECT_STREQ(c->GetName(), "x#4");
  model->RemoveVar(a.get());
  // Removing a drops the count back to 3.
  auto d = own(model->AddVariable(continuous, nullptr, 0, 1, 0));
  EXPECT_STREQ(d->GetName(), "x#5");  // x#3 and x#4 are still taken
}

TEST_F(ContentsTest, ObjectiveCoefficientsBelowTheThresholdAddNoTerm) {
  // A coefficient of magnitude 1e-15 is dropped while 1e-13 becomes a term, so the cut-off lies
  // between them.
  own(model->AddVariable(continuous, "tiny", 0, 1, 1e-15));
  own(model->AddVariable(continuous, "small", 0, 1, -1e-13));
  auto objective = own(model->GetObjective());
  ASSERT_EQ(objective->GetTermsCount(), 1);
  EXPECT_EQ(objective->GetTermCoeff(0), -1e-13);
}

TEST_F(ContentsTest, AddingAnExistingNameRedefinesThatVariable) {
  auto a = own(model->AddVariable(continuous, "a", 0, 1, 3.0));
  auto b = own(model->AddVariable(continuous, "b", 0, 1, 0.0));

  // No checks of the type's bounds on this path: 2.5 stays for an integer.
  auto again = own(model->AddVariable(integer, "a", 2.0, 4.5, 7.0));
  EXPECT_EQ(error(), "");
  EXPECT_EQ(model->GetVariablesCount(), 2);
  // The earlier handle a sees the new type and bounds, because the same variable was redefined in
  // place.
  EXPECT_EQ(a->GetType(), integer);
  EXPECT_EQ(a->GetLowerBound(), 2.0);
  EXPECT_EQ(a->GetUpperBound(), 4.5);
  again->SetUpperBound(6.0);
  EXPECT_EQ(a->GetUpperBound(), 6.0);  // the same variable

  own(model->AddVariable(continuous, "b", 0, 1, 5.0));
  auto objective = own(model->GetObjective());
  ASSERT_EQ(objective->GetTermsCount(), 1);
  // The objective holds a single term whose coefficient is 7.0, the value given in a's
  // redefinition, not its first 3.0.
  EXPECT_EQ(objective->GetTermCoeff(0), 7.0);

  // Crossed bounds are refused before the redefinition.
  own(model->AddVariable(continuous, "a", 3.0, 1.0, 0.0));
  // The bounds check runs before the redefinition, so a keeps its integer type.
  EXPECT_EQ(error(), catalog(115, 1.0, 3.0));
  EXPECT_EQ(a->GetType(), integer);
}

TEST_F(ContentsTest, SensesGiveBounds) {
  auto x = own(model->AddVariable(continuous, "x", 0, 1, 0));
  auto y = own(model->AddVariable(continuous, "y", 0, 1, 0));
  auto e = sum(*x, *y);
  const double inf = kVelquoraInf;
  struct Case {
    int sense;
    double lower, upper;
  };
  // The sense maps one right-hand side to bounds: equal fixes both at 4, less_equal leaves the
  // lower bound at -inf, and greater_equal leaves the upper at +inf.
  for (const Case& c : {Case{equal, 4, 4}, Case{less_equal, -inf, 4}, Case{greater_equal, 4, inf}}) {
    SCOPED_TRACE(c.sense);
    auto row = own(model->AddConstraintLinear1(e.get(), static_cast<constraint_sense>(c.sense), nullptr, 4.0));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->GetLowerBound(), c.lower);
    EXPECT_EQ(row->GetUpperBound(), c.upper);
    EXPECT_EQ(own(row->GetLinearExpression())->GetTermsCount(), 2);
  }
  // A mistyped sense would make "x + y <= 4" the equation x + y = 0.
  for (const int sense : {99, -1, 3}) {
    SCOPED_TRACE(sense);
    // Each invalid sense returns null with catalog(152) and leaves the three rows alone.
    EXPECT_EQ(own(model->AddConstraintLinear1(e.get(), static_cast<constraint_sense>(sense), "typo", 4.0)), nullptr);
    EXPECT_EQ(error(), catalog(152));
    EXPECT_EQ(model->GetConstraintsCount(), 3);
  }
  // Given bounds are taken as they are, even crossed.
  auto crossed = own(model->AddConstraintLinear2(e.get(), "crossed", 3.0, 1.0));
  EXPECT_EQ(crossed->GetLowerBound(), 3.0);
  EXPECT_EQ(crossed->GetUpperBound(), 1.0);
  EXPECT_EQ(model->GetConstraintsCount(), 4);

  // The row copied the terms: changing the expression leaves it alone.
  e->AddTerm(x.get(), 1.0);
  // The row's coefficient for x stays 1 even though the expression now holds 2.
  EXPECT_EQ(own(crossed->GetLinearExpression())->GetTermCoeff(0), 1.0);
}

TEST_F(ContentsTest, ConstraintWithoutTermsIsDroppedOnlyWhenItHolds) {
  auto x = own(model->AddVariable(continuous, "x", 0, 1, 0));
  auto cancelled = own(CreateLinearExpression());
  cancelled->AddTerm(x.get(), 1.0);
  cancelled->AddTerm(x.get(), -1.0);  // x - x: no terms, constant 0
  struct Case {
    const char* what;
    int sense;
    double rhs;
    bool holds;
  };
  // Every case has a constant left side of 0; NaN compares false with 0, so it never holds.
  const Case cases[] = {
      {"0 >= 1", greater_equal, 1.0, false}, {"0 <= 1", less_equal, 1.0, true},   {"0 == 0", equal, 0.0, true},
      {"0 == 2", equal, 2.0, false},         {"NaN", equal, std::nan(""), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto row = own(model->AddConstraintLinear1(cancelled.get(), static_cast<constraint_sense>(c.sense), "r", c.rhs));
    const std::string failure = error();
    // No row is stored in any case: a constraint that holds is dropped, and one that fails is
    // refused.
    EXPECT_EQ(model->GetConstraintsCount(), 0);
    if (c.holds) {
      ASSERT_TRUE(row);
      EXPECT_EQ(failure, "");
      // A free-standing constraint: no bounds, no name, no terms.
      EXPECT_EQ(row->GetLowerBound(), -kVelquoraInf);
      EXPECT_EQ(row->GetUpperBound(), kVelquoraInf);
      EXPECT_EQ(row->GetName(), nullptr);
    } else {
      EXPECT_FALSE(row);
      // Every constraint that cannot hold gives this same failure text.
      EXPECT_EQ(failure, catalog(403));
    }
  }
  // The constant counts.
  cancelled->SetConstant(2.0);
  // With constant 2, the range [0,1] excludes it and is refused, while [1,3] contains it and
  // returns a handle.
  EXPECT_FALSE(own(model->AddConstraintLinear2(cancelled.get(), "r", 0.0, 1.0)));
  EXPECT_TRUE(own(model->AddConstraintLinear2(cancelled.get(), "r", 1.0, 3.0)));
}

TEST_F(ContentsTest, EitherKindOfTermMakesARow) {
  auto x = own(model->AddVariable(continuous, "x", 0, 1, 0));
  auto linear_only = own(CreateQuadExpression());
  // Only the linear part of a quadratic expression is filled, and that alone makes a row.
  own(linear_only->GetLinearPart())->AddTerm(x.get(), 2.0);
  auto row = own(model->AddConstraintQuad1(linear_only.get(), less_equal, "lin", 1.0));
  ASSERT_TRUE(row);
  EXPECT_EQ(model->GetConstraintsCount(), 1);

  auto quad_only = own(CreateLinearExpression());
  // A linear expression with only a quadratic part also gives a row, which keeps its quadratic
  // term.
  own(quad_only->GetQuadPart())->AddTerm(x.get(), x.get(), 1.0);
  auto quad_row = own(model->AddConstraintLinear2(quad_only.get(), "sq", 0.0, 1.0));
  ASSERT_TRUE(quad_row);
  EXPECT_EQ(own(quad_row->GetQuadExpression())->GetTermsCount(), 1);
  EXPECT_EQ(model->GetConstraintsCount(), 2);
}

TEST_F(ContentsTest, ConstraintNamesAndRefusals) {
  auto x = own(model->AddVariable(continuous, "x", 0, 1, 0));
  auto y = own(model->AddVariable(continuous, "y", 0, 1, 0));
  auto e = sum(*x, *y);
  // Four unnamed rows get C#0 to C#3.
  for (int i = 0; i < 4; ++i) own(model->AddConstraintLinear1(e.get(), less_equal, nullptr, 1.0));
  EXPECT_STREQ(own(model->GetConstraint(3))->GetName(), "C#3");

  EXPECT_STREQ(own(model->AddConstraintLinear1(e.get(), less_equal, "c", 1.0))->GetName(), "c");
  // The second c is already taken, so it gets #count appended with count 5.
  EXPECT_STREQ(own(model->AddConstraintLinear1(e.get(), less_equal, "c", 1.0))->GetName(), "c#5");

  struct Case {
    const char* what;
    std::function<IConstraint*()> add;
    std::string failure;
  };
  auto other = own(CreateModel());
  // Expressions over a variable of another model, used to check that rows refuse foreign terms.
  auto u = own(other->AddVariable(continuous, "u", 0, 1, 0));
  auto foreign = own(CreateLinearExpression());
  foreign->AddTerm(u.get(), 1.0);
  auto foreign_quad = own(CreateQuadExpression());
  foreign_quad->AddTerm(u.get(), u.get(), 1.0);
  const std::vector<Case> cases = {
      {"blank name", [&] { return model->AddConstraintLinear1(e.get(), less_equal, " c", 1.0); }, catalog(137)},
      {"null linear", [&] { return model->AddConstraintLinear2(nullptr, "n", 0, 1); }, catalog(391)},
      {"null quadratic", [&] { return model->AddConstraintQuad1(nullptr, equal, "n", 0); }, catalog(391)},
      {"other model", [&] { return model->AddConstraintLinear1(foreign.get(), equal, "f", 0); }, catalog(405)},
      {"other model quad", [&] { return model->AddConstraintQuad2(foreign_quad.get(), "f", 0, 1); }, catalog(405)},
  };
  // The count before the refusals; each refusal must leave it unchanged.
  const int rows = model->GetConstraintsCount();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.add(), nullptr);
    EXPECT_EQ(error(), c.failure);
    EXPECT_EQ(model->GetConstraintsCount(), rows);
    // A success afterwards starts from a clean slate.
    own(model->AddConstraintLinear1(e.get(), less_equal, nullptr, 1.0));
    EXPECT_EQ(error(), "");
    // Removes the helper row again so the next case starts from the same count.
    own(model->GetConstraint(model->GetConstraintsCount() - 1))->Remove();
  }
}

TEST_F(ContentsTest, ConstraintObjectsAreCopiedIn) {
  auto x = own(model->AddVariable(continuous, "x", 0, 1, 0));
  auto y = own(model->AddVariable(continuous, "y", 0, 1, 0));
  auto e = sum(*x, *y);
  // A nonzero constant shows that copying keeps the constant as well as the terms.
  e->SetConstant(0.5);
  auto attached = own(model->AddConstraintLinear2(e.get(), "a", 1.0, 2.0));

  // An attached constraint of this model gives a second row like it.
  auto copy = own(model->AddConstraint(attached.get(), nullptr));
  ASSERT_TRUE(copy);
  EXPECT_EQ(model->GetConstraintsCount(), 2);
  EXPECT_EQ(copy->GetLowerBound(), 1.0);
  EXPECT_EQ(copy->GetUpperBound(), 2.0);
  auto copied = own(copy->GetLinearExpression());
  EXPECT_EQ(copied->GetTermsCount(), 2);
  EXPECT_EQ(copied->GetConstant(), 0.5);

  // A free-standing one stays free-standing; the model gets a new row.
  auto loose = own(CreateConstraint(e.get(), greater_equal, 3.0));
  auto added = own(model->AddConstraint(loose.get(), "loose"));
  ASSERT_TRUE(added);
  EXPECT_STREQ(added->GetName(), "loose");
  EXPECT_EQ(added->GetLowerBound(), 3.0);
  EXPECT_EQ(model->GetConstraintsCount(), 3);
  // Changing the loose constraint afterwards leaves the model's row alone, so the row holds a
  // copy.
  loose->SetLowerBound(9.0);
  EXPECT_EQ(added->GetLowerBound(), 3.0);

  // A row removed through its handle can be put back.
  attached->Remove();
  EXPECT_EQ(model->GetConstraintsCount(), 2);
  // The removed row can be put back under its old name, since removal freed that name.
  auto back = own(model->AddConstraint(attached.get(), "a"));
  ASSERT_TRUE(back);
  EXPECT_EQ(model->GetConstraintsCount(), 3);
  EXPECT_STREQ(back->GetName(), "a");
}

TEST_F(ContentsTest, ConstraintObjectRefusals) {
  auto x = own(model->AddVariable(continuous, "x", 0, 1, 0));
  auto y = own(model->AddVariable(continuous, "y", 0, 1, 0));
  auto e = sum(*x, *y);
  auto row = own(model->AddConstraintLinear2(e.get(), "r", 0.0, 1.0));
  // A second handle to the same row, left stale by the removal through row.
  auto stale = own(model->GetConstraint(0));
  model->RemoveConstr(row.get());

  // Null, stale, foreign attached and foreign loose constraints all give the same refusal text.
  EXPECT_EQ(model->AddConstraint(nullptr, "n"), nullptr);
  EXPECT_EQ(error(), catalog(402));

  // The removed row's other handle cannot be read: it says why itself.
  EXPECT_EQ(model->AddConstraint(stale.get(), "n"), nullptr);
  EXPECT_EQ(error(), catalog(402));
  EXPECT_EQ(text_of(stale->GetErrorText()), catalog(111, 0));

  auto other = own(CreateModel());
  auto u = own(other->AddVariable(continuous, "u", 0, 1, 0));
  auto foreign = own(CreateLinearExpression());
  foreign->AddTerm(u.get(), 1.0);
  auto foreign_row = own(other->AddConstraintLinear1(foreign.get(), less_equal, "f", 1.0));
  // A loose constraint built over a variable of the other model.
  auto foreign_loose = own(CreateConstraint(foreign.get(), less_equal, 1.0));
  for (IConstraint* c : {foreign_row.get(), foreign_loose.get()}) {
    EXPECT_EQ(model->AddConstraint(c, "f"), nullptr);
    EXPECT_EQ(error(), catalog(402));
  }

  // Without terms: dropped when it holds, refused when it cannot.
  auto empty = own(CreateConstraint(own(CreateLinearExpression()).get(), greater_equal, 1.0));
  EXPECT_EQ(model->AddConstraint(empty.get(), "e"), nullptr);
  EXPECT_EQ(error(), catalog(403));
  // A lower bound of -1 lets 0 satisfy the bounds, so the add succeeds but stores no row.
  empty->SetLowerBound(-1.0);
  EXPECT_NE(own(model->AddConstraint(empty.get(), "e")), nullptr);
  EXPECT_EQ(error(), "");
  EXPECT_EQ(model->GetConstraintsCount(), 0);
}

TEST_F(ContentsTest, MipStartsByNameAndHandle) {
  // The second value for x replaces the first, and a null name is ignored without an error.
  model->AddMipStartValueByName("x", 1.0);
  model->AddMipStartValueByName("x", 2.0);
  model->AddMipStartValueByName(nullptr, 3.0);
  EXPECT_EQ(error(), "");
  // Names containing a line feed or carriage return are refused and add nothing.
  model->AddMipStartValueByName("forged\n# Columns  1\nz", 4.0);
  EXPECT_EQ(error(), catalog(125, "forged\n# Columns  1\nz"));
  model->AddMipStartValueByName("cr\rname", 4.0);
  EXPECT_NE(error(), "");
  // Only x remains, with its last value.
  EXPECT_EQ(starts(), (std::unordered_map<std::string, double>{{"x", 2.0}}));

  auto y = own(model->AddVariable(integer, "y", 0, 5, 0));
  auto gone = own(model->AddVariable(integer, "gone", 0, 5, 0));
  // Added by handle, the entry is keyed by the variable's name.
  model->AddMipStartValue(y.get(), 4.0);
  EXPECT_EQ(error(), "");
  EXPECT_EQ(starts().at("y"), 4.0);

  model->RemoveVar(gone.get());
  // A removed variable's handle fails with its position 1 and adds nothing.
  model->AddMipStartValue(gone.get(), 1.0);
  EXPECT_EQ(error(), catalog(111, 1));
  EXPECT_EQ(starts().count("gone"), 0u);

  auto other = own(CreateModel());
  auto foreign = own(other->AddVariable(integer, "w", 0, 5, 0));
  // A variable of another model and a null handle are both refused; the map still holds x and y.
  model->AddMipStartValue(foreign.get(), 1.0);
  EXPECT_EQ(error(), catalog(394));
  model->AddMipStartValue(nullptr, 1.0);
  EXPECT_EQ(error(), catalog(394));
  EXPECT_EQ(starts().size(), 2u);

  // Through the C functions.
  auto* c_model = model.get();
  Model_AddMipStartValueByName(c_model, "z", 0.0);
  EXPECT_EQ(starts().at("z"), 0.0);
  Model_ClearMipStartValues(c_model);
  EXPECT_TRUE(starts().empty());
}

std::string write_text(const std::string& name, const std::string& text) {
  const std::string path = process_scratch().file(name);
  // Binary mode writes the text byte for byte, so the \r\n line ending reaches the file unchanged.
  std::ofstream(path, std::ios::binary) << text;
  return path;
}

TEST_F(ContentsTest, MipStartsFromASolutionFile) {
  // The x 9 under Dual Solution is ignored; x appears twice under Columns and the first value 1 is
  // kept, and the trailing \r on the y line still yields 3.
  const std::string path = write_text("model_contents_start.sol",
                                      "# Velquora Solution File Version 1.1\n\n"
                                      "# Dual Solution\nx 9\n"
                                      "# Columns  3\nx 1\nx 2\ny 3\r\n");
  model->AddMipStartValueByName("kept", 5.0);
  model->AddMipStartValues(path.c_str());
  EXPECT_EQ(error(), "");
  // Entries from the file are merged with the earlier kept entry rather than replacing the map.
  EXPECT_EQ(starts(), (std::unordered_map<std::string, double>{{"kept", 5.0}, {"x", 1.0}, {"y", 3.0}}));
  std::remove(path.c_str());

  // A missing file is reported and adds nothing.
  model->ClearMipStartValues();
  const std::string missing = process_scratch().file("model_contents_missing.sol");
  model->AddMipStartValues(missing.c_str());
  // A missing path reports catalog(117) with that path, and a null path reports it with the text
  // null.
  EXPECT_EQ(error(), catalog(117, missing.c_str()));
  model->AddMipStartValues(nullptr);
  EXPECT_EQ(error(), catalog(117, "null"));
  EXPECT_TRUE(starts().empty());

  // A name that would forge a line refuses the whole file.
  const std::string forged = write_text("model_contents_forged.sol", "# Columns  2\nok 1\nbad\rname 2\n");
  // One bad name refuses the whole file, so even ok 1 is not added.
  model->AddMipStartValues(forged.c_str());
  EXPECT_NE(error(), "");
  EXPECT_TRUE(starts().empty());
  std::remove(forged.c_str());
}

TEST_F(ContentsTest, SolutionFileRoundTripKeepsNamesWithBlanks) {
  cpp_impl::UniversalSolution written;
  // write_zeroes makes the zero entry appear in the file, so the round trip can compare every
  // value.
  written.write_zeroes = true;
  written.values = {{"plain", 1.5}, {"with blanks inside", -2.25}, {"zero", 0.0}, {"tiny", 1e-300}};
  const std::string path = process_scratch().file("model_contents_roundtrip.sol");
  ASSERT_TRUE(cpp_impl::write_solution_file(written, path));

  model->AddMipStartValues(path.c_str());
  EXPECT_EQ(error(), "");
  // Names with blanks and tiny values such as 1e-300 come back exactly equal.
  EXPECT_EQ(starts(), written.values);
  std::remove(path.c_str());
}

}  // namespace
}  // namespace velquora::test
