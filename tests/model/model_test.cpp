// The model object: creation, look-ups, removal, clearing, release, the
// objective, the option operations as C callers reach them, and the slots
// whose machinery this build does not carry.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "builder_fixture.h"
#include "core/format.h"
#include "core/message_catalog.h"
#include "model/model_builder.h"
#include "model/model_impl.h"
#include "tests/support/catalog_text.h"
#include "tests/support/file_text.h"
#include "tests/support/scratch_folder.h"
#include "velquora/c/model.h"
#include "velquora/factories.h"
#include "velquora/log_callback.h"

namespace velquora::test {
namespace {

using cpp_impl::ModelImpl;

// Expected text of a logged option failure: catalog message 72 as a prefix, then the message at
// `index` filled with the option name. The C option cases below compare each captured log line
// with this.
std::string error_line(int index, const char* name) { return catalog(72) + catalog(index, name); }

// Turns a possibly null C string into a std::string so that EXPECT_EQ can compare it. A null
// pointer becomes "<null>", so it fails the comparison visibly instead of crashing the std::string
// constructor.
std::string text_of(const char* text) { return text != nullptr ? text : "<null>"; }

// The reference dynamic_cast throws std::bad_cast when the object is not a ModelImpl. A test that
// reads internal fields therefore fails loudly instead of reading the wrong object.
ModelImpl& impl_of(IModel& model) { return dynamic_cast<ModelImpl&>(model); }

// Each test gets its own fresh model in an Owned wrapper. The tests may reset the wrapper early to
// drop the model while element handles stay alive.
struct ModelTest : ::testing::Test {
  Owned<IModel> model = own(CreateModel());

  // Every variable gets bounds 0 to 10. The objective coefficient defaults to 0, so a variable
  // only enters the objective when a test passes a nonzero value, as with 2.0 or 1.0 below.
  Owned<IVariable> add(const char* name, variable_type type = continuous, double objective = 0.0) {
    return own(model->AddVariable(type, name, 0.0, 10.0, objective));
  }

  // A row x + y >= 1 named `name`.
  Owned<IConstraint> add_row(IVariable& x, IVariable& y, const char* name) {
    // The expression is a temporary that this helper owns. The tests later read the row's two
    // terms after the helper has returned, and even after the model is gone.
    auto e = own(CreateLinearExpression());
    e->AddTerm(&x, 1.0);
    e->AddTerm(&y, 1.0);
    // A greater_equal row with right-hand side 1.0 gets lower bound 1 and an infinite upper bound.
    // The lookup test checks the upper bound against kVelquoraInf, and the release test checks the
    // lower bound 1.0.
    return own(model->AddConstraintLinear1(e.get(), greater_equal, name, 1.0));
  }

  // A failure shows as code -1 plus the exact catalog text. `index` is only printed to say which
  // case failed; `args_text` carries the full expected message.
  void expect_error(int index, const std::string& args_text) {
    EXPECT_EQ(model->GetErrorCode(), -1);
    EXPECT_EQ(text_of(model->GetErrorText()), args_text) << "catalog " << index;
  }
  // Success means code 0 and an empty string, not a null pointer. EXPECT_STREQ treats null and ""
  // differently.
  void expect_clear() {
    EXPECT_EQ(model->GetErrorCode(), 0);
    EXPECT_STREQ(model->GetErrorText(), "");
  }
};

// A fresh model has no elements, minimizes, and has no name or calc UID. Both output options start
// switched on.
TEST_F(ModelTest, NewModelIsEmptyAndSeeded) {
  EXPECT_EQ(model->GetVariablesCount(), 0);
  EXPECT_EQ(model->GetConstraintsCount(), 0);
  EXPECT_EQ(model->GetObjectiveSense(), minimize);
  EXPECT_STREQ(model->GetName(), "");
  EXPECT_STREQ(model->GetCalcUID(), "");
  EXPECT_FALSE(model->IsMip());
  EXPECT_FALSE(model->IsNonlinear());
  expect_clear();
  EXPECT_TRUE(model->GetBoolParam("output_flag"));
  EXPECT_TRUE(model->GetBoolParam("log_to_console"));

  // Only the path suffix of the remote address is checked, so the test does not depend on the host
  // part.
  const auto& address = impl_of(*model).remote_settings.string_settings.at("remote_solver_address");
  const std::string path = "/api/v1/calculations/";
  ASSERT_GE(address.size(), path.size());
  EXPECT_EQ(address.substr(address.size() - path.size()), path);

  model->SetName("plant");
  EXPECT_STREQ(model->GetName(), "plant");
  model->SetAuxiliaryText("note");
  // A null auxiliary text leaves the previous text in place, as the field read on the next line
  // shows.
  model->SetAuxiliaryText(nullptr);
  EXPECT_EQ(impl_of(*model).auxiliary_text, "note");
}

// A null name is refused with an error, and the earlier name survives. A null look-up still
// returns a handle, and `own` releases it.
TEST_F(ModelTest, NullNameIsRefusedWithoutCrashing) {
  model->SetName("kept");
  model->SetName(nullptr);
  expect_error(125, catalog(125, "null"));
  EXPECT_STREQ(model->GetName(), "kept");
  auto v = own(model->GetVariableByName(nullptr));
  expect_error(136, catalog(136, "null"));
  auto c = own(model->GetConstraintByName(nullptr));
  expect_error(135, catalog(135, "null"));
}

TEST_F(ModelTest, LookupsByIndexAndNameFollowRemovalsAndRenames) {
  auto x = add("x");
  auto y = add("y");
  auto z = add("z");

  // Indexes follow insertion order: x, y, z are at 0, 1, 2.
  auto second = own(model->GetVariable(1));
  EXPECT_STREQ(second->GetName(), "y");
  expect_clear();

  // A bad index still hands out a handle, on record position 0.
  auto bad = own(model->GetVariable(5));
  expect_error(110, catalog(110, 5));
  // A caller that ignores the error code therefore silently reads the first variable.
  EXPECT_STREQ(bad->GetName(), "x");

  auto unknown = own(model->GetVariableByName("w"));
  expect_error(136, catalog(136, "w"));
  // A handle from a failed name look-up points at no record. Reads return 0, and the handle's own
  // error uses catalog 110 with index -1.
  EXPECT_EQ(unknown->GetUpperBound(), 0.0);
  EXPECT_EQ(text_of(unknown->GetErrorText()), catalog(110, -1));

  // Removing x moves the last variable into index 0.
  model->RemoveVar(x.get());
  expect_clear();
  EXPECT_EQ(model->GetVariablesCount(), 2);
  // With x, y, z at 0, 1, 2, removing x fills slot 0 with z from slot 2, giving z, y rather than
  // y, z. Indexes cached across a removal are not stable.
  EXPECT_STREQ(own(model->GetVariable(0))->GetName(), "z");
  EXPECT_STREQ(own(model->GetVariable(1))->GetName(), "y");
  // The removed variable's name is gone from the name look-up.
  own(model->GetVariableByName("x"));
  expect_error(136, catalog(136, "x"));

  // Renaming through a handle updates the name look-up both ways: the new name is found and the
  // old one is not.
  y->SetName("yy");
  EXPECT_STREQ(own(model->GetVariableByName("yy"))->GetName(), "yy");
  expect_clear();
  own(model->GetVariableByName("y"));
  expect_error(136, catalog(136, "y"));

  // The same for rows.
  auto r0 = add_row(*y, *z, "r0");
  auto r1 = add_row(*y, *z, "r1");
  auto r2 = add_row(*y, *z, "r2");
  EXPECT_STREQ(own(model->GetConstraint(2))->GetName(), "r2");
  own(model->GetConstraint(3));
  expect_error(110, catalog(110, 3));
  // Rows follow the same swap rule: with r0, r1, r2, removing r0 moves r2 into slot 0.
  model->RemoveConstr(r0.get());
  expect_clear();
  EXPECT_EQ(model->GetConstraintsCount(), 2);
  EXPECT_STREQ(own(model->GetConstraint(0))->GetName(), "r2");
  own(model->GetConstraintByName("r0"));
  expect_error(135, catalog(135, "r0"));
  r1->SetName("first");
  // An infinite upper bound confirms the renamed row is still the x + y >= 1 row from add_row.
  EXPECT_EQ(own(model->GetConstraintByName("first"))->GetUpperBound(), kVelquoraInf);
  expect_clear();
}

// Two look-ups of one index give distinct handles onto the same record. Releasing one leaves the
// other usable, and edits go to the shared record.
TEST_F(ModelTest, EachLookupIsANewHandle) {
  add("x");
  IVariable* a = model->GetVariable(0);
  IVariable* b = model->GetVariable(0);
  EXPECT_NE(a, b);
  a->Release();
  b->SetUpperBound(4.0);
  EXPECT_EQ(b->GetUpperBound(), 4.0);
  b->Release();
}

TEST_F(ModelTest, RemovalRefusesWhatIsNotThisModels) {
  auto x = add("x");
  auto y = add("y");
  auto other = own(CreateModel());
  auto foreign = own(other->AddVariable(continuous, "x", 0, 1, 0));

  // A null variable gives 396, and a variable of another model gives 394. The other model keeps
  // its variable.
  model->RemoveVar(nullptr);
  expect_error(396, catalog(396));
  model->RemoveVar(foreign.get());
  expect_error(394, catalog(394));
  EXPECT_EQ(other->GetVariablesCount(), 1);

  model->RemoveVar(x.get());
  model->RemoveVar(x.get());  // already removed: no failure
  expect_clear();

  auto row = add_row(*x, *y, "r");
  // The null and foreign-row cases mirror the variable ones, with 398 and 397.
  model->RemoveConstr(nullptr);
  expect_error(398, catalog(398));
  auto other_terms = own(CreateLinearExpression());
  other_terms->AddTerm(foreign.get(), 1.0);
  auto other_row = own(other->AddConstraintLinear1(other_terms.get(), less_equal, "r", 1.0));
  ASSERT_TRUE(other_row);
  model->RemoveConstr(other_row.get());
  expect_error(397, catalog(397));
  EXPECT_EQ(other->GetConstraintsCount(), 1);

  // A free-standing constraint is no row of anyone: nothing to do, and the
  // earlier failure is cleared like by every reporting operation.
  auto loose = own(CreateConstraint(own(CreateLinearExpression()).get(), less_equal, 1.0));
  model->RemoveConstr(loose.get());
  expect_clear();

  // Removing one of this model's rows succeeds and leaves the handle readable.
  model->RemoveConstr(row.get());
  expect_clear();
  EXPECT_EQ(model->GetConstraintsCount(), 0);
  // The handle became free-standing with a copy of the row.
  EXPECT_STREQ(row->GetName(), "r");
}

// Clear empties the contents but keeps options, MIP start values and the calc UID. Handles taken
// before Clear now read as removed elements.
TEST_F(ModelTest, ClearLeavesOldHandlesOnTheRetiredContents) {
  auto x = add("x", binary, 2.0);
  auto y = add("y");
  auto row = add_row(*x, *y, "r");
  auto objective = own(model->GetObjective());
  model->SetName("before");
  model->SetIntParam("threads", 3);
  model->AddMipStartValueByName("x", 1.0);
  // The calc UID is written straight into the implementation, so Clear can be shown to keep it.
  impl_of(*model).calc_uid = "calc-1";

  model->Clear();
  expect_clear();

  EXPECT_EQ(model->GetVariablesCount(), 0);
  EXPECT_EQ(model->GetConstraintsCount(), 0);
  EXPECT_STREQ(model->GetName(), "");
  EXPECT_FALSE(model->IsMip());
  EXPECT_EQ(own(model->GetObjective())->GetTermsCount(), 0);
  // Options, MIP start values and the calc UID survive Clear; the name and the elements do not.
  EXPECT_EQ(model->GetIntParam("threads"), 3);
  EXPECT_EQ(impl_of(*model).mip_start_values.size(), 1u);
  EXPECT_STREQ(model->GetCalcUID(), "calc-1");

  // Every element of the retired builder reads as removed.
  EXPECT_EQ(x->GetUpperBound(), 0.0);
  // Catalog 111 with index 0 is the error a handle reports when its element was removed.
  EXPECT_EQ(text_of(x->GetErrorText()), catalog(111, 0));
  EXPECT_EQ(row->GetLowerBound(), 0.0);
  EXPECT_EQ(text_of(row->GetErrorText()), catalog(111, 0));
  // The old objective view still holds the old terms.
  EXPECT_EQ(objective->GetTermsCount(), 1);

  // The new contents start over, and old handles cannot reach them.
  auto fresh = add("x");
  EXPECT_STREQ(fresh->GetName(), "x");
  // y belongs to the retired contents, so removing it is refused with the same 394 as a variable
  // of another model.
  model->RemoveVar(y.get());
  expect_error(394, catalog(394));
}

// Handles stay usable after the model is dropped. They keep reading and writing their records, and
// the objective view still accepts terms.
TEST_F(ModelTest, HandlesOutliveTheModel) {
  auto x = add("x", continuous, 1.0);
  auto y = add("y");
  auto row = add_row(*x, *y, "r");
  auto objective = own(model->GetObjective());
  model.reset();

  x->SetUpperBound(7.0);
  EXPECT_EQ(x->GetUpperBound(), 7.0);
  EXPECT_STREQ(y->GetName(), "y");
  EXPECT_EQ(row->GetLowerBound(), 1.0);
  EXPECT_EQ(own(row->GetLinearExpression())->GetTermsCount(), 2);
  objective->AddTerm(y.get(), 3.0);
  EXPECT_EQ(objective->GetTermsCount(), 2);
  EXPECT_EQ(x->GetErrorCode(), 0);
}

TEST_F(ModelTest, ObjectiveSenseOffsetAndClear) {
  // An out-of-range sense value such as 7 reads back as maximize.
  model->SetObjectiveSense(static_cast<objective_sense>(7));
  EXPECT_EQ(model->GetObjectiveSense(), maximize);

  auto x = add("x");
  auto e = own(CreateLinearExpression());
  e->AddTerm(x.get(), 2.0);
  e->AddConstant(3.0);

  // A null objective expression is refused with 391.
  model->SetObjectiveLinear(nullptr, maximize);
  expect_error(391, catalog(391));
  // Every reporting operation starts from a clean slate.
  model->SetObjectiveLinear(e.get(), maximize);
  expect_clear();

  auto objective = own(model->GetObjective());
  EXPECT_EQ(objective->GetTermsCount(), 1);
  EXPECT_EQ(objective->GetConstant(), 3.0);
  EXPECT_EQ(model->GetObjectiveSense(), maximize);

  // The offset replaces the objective constant, 3 becoming 5. The view taken earlier shows this,
  // so views are live rather than snapshots.
  model->SetObjectiveOffset(5.0);
  EXPECT_EQ(objective->GetConstant(), 5.0);

  // ClearObjective zeroes the terms and the constant but keeps the sense.
  model->ClearObjective();
  EXPECT_EQ(objective->GetTermsCount(), 0);
  EXPECT_EQ(objective->GetConstant(), 0.0);
  EXPECT_EQ(model->GetObjectiveSense(), maximize);
}

TEST_F(ModelTest, ObjectiveViewsEditTheModelInPlace) {
  auto x = add("x", continuous, 1.0);
  auto y = add("y");
  auto view = own(model->GetObjective());
  // x already has coefficient 1 from add, so y's new term sits at index 1 with coefficient 4.
  view->AddTerm(y.get(), 4.0);
  view->SetConstant(2.0);

  auto again = own(model->GetObjective());
  EXPECT_EQ(again->GetTermsCount(), 2);
  EXPECT_EQ(again->GetTermCoeff(1), 4.0);
  EXPECT_EQ(again->GetConstant(), 2.0);

  // The quadratic view shares the same objective.
  auto quad = own(model->GetQuadObjective());
  quad->AddTerm(x.get(), y.get(), 1.5);
  EXPECT_EQ(own(view->GetQuadPart())->GetTermsCount(), 1);
  // A quadratic term in the objective is enough to make the model nonlinear.
  EXPECT_TRUE(model->IsNonlinear());

  // Setting the objective from its own view changes nothing but the sense.
  model->SetObjectiveLinear(view.get(), maximize);
  expect_clear();
  EXPECT_EQ(own(model->GetObjective())->GetTermsCount(), 2);
  EXPECT_EQ(model->GetObjectiveSense(), maximize);
}

TEST_F(ModelTest, QuadraticObjectiveBringsItsLinearPart) {
  auto x = add("x");
  auto q = own(CreateQuadExpression());
  q->AddTerm(x.get(), x.get(), 1.0);
  auto linear = own(q->GetLinearPart());
  linear->AddTerm(x.get(), -2.0);
  linear->SetName("cost");

  model->SetObjectiveQuad(q.get(), minimize);
  expect_clear();
  auto objective = own(model->GetObjective());
  EXPECT_EQ(objective->GetTermsCount(), 1);
  // The linear part brings its -2 coefficient and its name "cost" into the objective, next to the
  // single quadratic term.
  EXPECT_EQ(objective->GetTermCoeff(0), -2.0);
  EXPECT_STREQ(objective->GetName(), "cost");
  EXPECT_EQ(own(model->GetQuadObjective())->GetTermsCount(), 1);

  // The quadratic setter refuses null with the same 391 as the linear one.
  model->SetObjectiveQuad(nullptr, minimize);
  expect_error(391, catalog(391));
}

TEST_F(ModelTest, FailedObjectiveKeepsThePreviousOne) {
  auto x = add("x", continuous, 1.0);
  auto other = own(CreateModel());
  auto foreign = own(other->AddVariable(continuous, "u", 0, 1, 0));
  auto e = own(CreateLinearExpression());
  e->AddTerm(foreign.get(), 9.0);

  // The foreign term makes the call fail with 405. Nothing is applied: x keeps coefficient 1, and
  // the sense stays minimize although maximize was asked for.
  model->SetObjectiveLinear(e.get(), maximize);
  expect_error(405, catalog(405));
  auto objective = own(model->GetObjective());
  ASSERT_EQ(objective->GetTermsCount(), 1);
  EXPECT_EQ(objective->GetTermCoeff(0), 1.0);
  EXPECT_EQ(model->GetObjectiveSense(), minimize);

  // A view of a removed row has no terms to give.
  auto y = add("y");
  auto row = add_row(*x, *y, "r");
  auto row_view = own(row->GetLinearExpression());
  model->RemoveConstr(row.get());
  model->SetObjectiveLinear(row_view.get(), maximize);
  // The view of the removed row reports catalog 111 with index 0, and the objective keeps x's
  // coefficient 1.
  expect_error(111, catalog(111, 0));
  EXPECT_EQ(own(model->GetObjective())->GetTermCoeff(0), 1.0);

  // An expression of another model that holds only a constant is fine.
  auto constant = own(CreateLinearExpression());
  // Only a zero-coefficient term refers to the other model's variable. The call below is accepted
  // without 405 and takes the constant 6.
  constant->AddTerm(foreign.get(), 0.0);
  constant->SetConstant(6.0);
  model->SetObjectiveLinear(constant.get(), minimize);
  expect_clear();
  EXPECT_EQ(own(model->GetObjective())->GetConstant(), 6.0);
}

// IsMip and IsNonlinear stay true after the binary variable or quadratic row that set them is
// removed.
TEST_F(ModelTest, MipAndNonlinearityCountRemovedElements) {
  auto x = add("x");
  EXPECT_FALSE(model->IsMip());
  auto b = add("b", binary);
  EXPECT_TRUE(model->IsMip());
  model->RemoveVar(b.get());
  EXPECT_TRUE(model->IsMip());

  auto q = own(CreateQuadExpression());
  q->AddTerm(x.get(), x.get(), 1.0);
  // The quadratic row is bounded 0 to 4, which makes the model nonlinear at once.
  auto row = own(model->AddConstraintQuad2(q.get(), "q", 0.0, 4.0));
  EXPECT_TRUE(model->IsNonlinear());
  model->RemoveConstr(row.get());
  EXPECT_TRUE(model->IsNonlinear());
}

TEST_F(ModelTest, SlotsWithoutMachineryFailCleanly) {
  // Solve and ComputeIis must both report exactly this catalog text. The remote log case only
  // needs some nonempty text.
  const std::string local = catalog(367);
  struct Case {
    const char* what;
    std::function<bool(IMatrixModel&)> call;  // true when the neutral result came back
    std::string text;                         // empty: any text
  };
  const std::vector<Case> cases = {
      {"Solve", [](IMatrixModel& m) { return m.Solve() == nullptr; }, local},
      {"ComputeIis", [](IMatrixModel& m) { return m.ComputeIis() == nullptr; }, local},
      {"GetRemoteSolveLog", [](IMatrixModel& m) { return m.GetRemoteSolveLog("id") == nullptr; }, ""},
  };
  // The reference dynamic_cast throws if the model does not also implement IMatrixModel.
  auto& matrix = dynamic_cast<IMatrixModel&>(*model);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_TRUE(c.call(matrix));
    EXPECT_EQ(model->GetErrorCode(), -1);
    if (c.text.empty()) {
      EXPECT_STRNE(model->GetErrorText(), "");
    } else {
      EXPECT_EQ(text_of(model->GetErrorText()), c.text);
    }
    model->GetVariablesCount();  // clears
  }
  // The general-constraint count is 0, and as a reporting call it also leaves the error state
  // clear.
  EXPECT_EQ(model->GetGeneralConstraintsCount(), 0);
  expect_clear();
}

// --- options through the C functions -------------------------------------

struct Captured : ILogCallback {
  // Each line is copied into a std::string at once, so the test keeps no pointer the library
  // passed in.
  void Log(const char* text) override { lines.emplace_back(text); }
  std::vector<std::string> lines;
};

// The C model is created per test and gets the capturing callback in SetUp. `log` is a member, so
// it is still alive when TearDown releases the model.
struct ModelParamTest : ::testing::Test {
  VelquoraModel* model = Model_Create();
  Captured log;

  void SetUp() override { Model_SetLogCallback(model, &log); }
  void TearDown() override { Model_Release(model); }

  std::string error_text() { return text_of(Model_GetErrorText(model)); }
};

TEST_F(ModelParamTest, TypeRangeAndNameFailuresLogAndReportExactly) {
  struct Case {
    const char* what;
    std::function<void(VelquoraModel*)> call;
    std::string logged;  // empty: nothing logged
    std::string error;
  };
  // The reported error text names the option through catalog 408 for reads and 409 for writes. The
  // more detailed reason goes only to the log.
  const auto got = [](const char* n) { return catalog(408, n); };
  const auto set = [](const char* n) { return catalog(409, n); };
  // Wrong-type, out-of-range and unparsable values each log one line. Unknown and null names log
  // nothing but still fail, and a null name is reported as an empty name. "4294967304" is 2^32 +
  // 8, which would wrap to 8 if cut to 32 bits, so the case expects a range failure instead.
  // "-1.000000" shows doubles printed with six decimals.
  const std::vector<Case> cases = {
      {"int of bool", [](VelquoraModel* m) { EXPECT_EQ(Model_GetIntParam(m, "output_flag"), 0); },
       error_line(106, "output_flag"), got("output_flag")},
      {"double of int", [](VelquoraModel* m) { EXPECT_EQ(Model_GetDblParam(m, "threads"), 0.0); },
       error_line(107, "threads"), got("threads")},
      {"string of double", [](VelquoraModel* m) { EXPECT_EQ(Model_GetStringParam(m, "time_limit"), nullptr); },
       error_line(108, "time_limit"), got("time_limit")},
      {"bool of string", [](VelquoraModel* m) { EXPECT_FALSE(Model_GetBoolParam(m, "presolve")); },
       error_line(105, "presolve"), got("presolve")},
      {"double to bool", [](VelquoraModel* m) { Model_SetDblParam(m, "output_flag", 1.0); },
       error_line(100, "output_flag"), set("output_flag")},
      {"int to double", [](VelquoraModel* m) { Model_SetIntParam(m, "time_limit", 1); }, error_line(101, "time_limit"),
       set("time_limit")},
      {"double to int", [](VelquoraModel* m) { Model_SetDblParam(m, "threads", 2.0); }, error_line(103, "threads"),
       set("threads")},
      {"bool to string", [](VelquoraModel* m) { Model_SetBoolParam(m, "presolve", true); }, error_line(104, "presolve"),
       set("presolve")},
      {"int out of range", [](VelquoraModel* m) { Model_SetIntParam(m, "remote_timeout", 5); },
       catalog(72) + catalog(102, "remote_timeout", "5"), set("remote_timeout")},
      {"double out of range", [](VelquoraModel* m) { Model_SetDblParam(m, "mip_rel_gap", -1.0); },
       catalog(72) + catalog(102, "mip_rel_gap", "-1.000000"), set("mip_rel_gap")},
      {"text not bool", [](VelquoraModel* m) { Model_SetStringParam(m, "output_flag", "no"); },
       catalog(72) + catalog(99, "no", "output_flag"), set("output_flag")},
      {"text not int", [](VelquoraModel* m) { Model_SetStringParam(m, "threads", "8x"); }, error_line(103, "threads"),
       set("threads")},
      {"text int out of 32 bits", [](VelquoraModel* m) { Model_SetStringParam(m, "threads", "4294967304"); },
       catalog(72) + catalog(102, "threads", "4294967304"), set("threads")},
      {"text not double", [](VelquoraModel* m) { Model_SetStringParam(m, "time_limit", "12x"); },
       catalog(72) + catalog(102, "time_limit", "12x"), set("time_limit")},
      {"text not allowed", [](VelquoraModel* m) { Model_SetStringParam(m, "presolve", "medium"); },
       catalog(72) + catalog(102, "presolve", "medium"), set("presolve")},
      {"unknown get", [](VelquoraModel* m) { EXPECT_EQ(Model_GetIntParam(m, "Threads"), 0); }, "", got("Threads")},
      {"unknown set", [](VelquoraModel* m) { Model_SetStringParam(m, "nope", "1"); }, "", set("nope")},
      {"null name", [](VelquoraModel* m) { Model_SetIntParam(m, nullptr, 1); }, "", set("")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The capture is emptied per case, so each case is compared only with its own lines.
    log.lines.clear();
    c.call(model);
    EXPECT_EQ(Model_GetErrorCode(model), -1);
    EXPECT_EQ(error_text(), c.error);
    if (c.logged.empty()) {
      EXPECT_TRUE(log.lines.empty());
    } else {
      EXPECT_EQ(log.lines, std::vector<std::string>{c.logged});
    }
  }
  // Failed sets kept the old values.
  EXPECT_EQ(Model_GetIntParam(model, "remote_timeout"), 300);
  EXPECT_STREQ(Model_GetStringParam(model, "presolve"), "on");
  EXPECT_EQ(Model_GetErrorCode(model), 0);
}

TEST_F(ModelParamTest, ValuesSetByTypeAndFromText) {
  // Conversions that are accepted: int 2 reads as true, bool true reads as int 1, and an int
  // option can be read as a bool.
  Model_SetIntParam(model, "output_flag", 2);
  EXPECT_TRUE(Model_GetBoolParam(model, "output_flag"));
  Model_SetBoolParam(model, "keep_n_rows", true);
  EXPECT_EQ(Model_GetIntParam(model, "keep_n_rows"), 1);
  Model_SetDblParam(model, "time_limit", 12.5);
  EXPECT_EQ(Model_GetDblParam(model, "time_limit"), 12.5);
  EXPECT_TRUE(Model_GetBoolParam(model, "remote_timeout"));  // an int reads as bool

  // Text parsing ignores case for bools ("Off"), trims spaces around ints (" 8 "), and accepts
  // exponents ("1e3"). A string option keeps the text exactly as given ("STRONG").
  Model_SetStringParam(model, "log_to_console", "Off");
  EXPECT_FALSE(Model_GetBoolParam(model, "log_to_console"));
  Model_SetStringParam(model, "threads", " 8 ");
  EXPECT_EQ(Model_GetIntParam(model, "threads"), 8);
  Model_SetStringParam(model, "time_limit", "1e3");
  EXPECT_EQ(Model_GetDblParam(model, "time_limit"), 1000.0);
  Model_SetStringParam(model, "presolve", "STRONG");
  EXPECT_STREQ(Model_GetStringParam(model, "presolve"), "STRONG");
  EXPECT_EQ(Model_GetErrorCode(model), 0);
  EXPECT_TRUE(log.lines.empty());

  auto& remote = impl_of(*model);
  EXPECT_EQ(remote.get_option_double("time_limit"), 1000.0);
  EXPECT_EQ(remote.get_option_string("presolve"), "STRONG");
  // Reading an int option as a string through the implementation gives an empty string and sets
  // the error code to -1.
  EXPECT_EQ(remote.get_option_string("threads"), "");
  EXPECT_EQ(Model_GetErrorCode(model), -1);
}

TEST_F(ModelParamTest, InstallingACallbackSwitchesOutputOn) {
  // Installing a callback, even a null one, switches output_flag back on.
  Model_SetBoolParam(model, "output_flag", false);
  Model_SetLogCallback(model, nullptr);
  EXPECT_TRUE(Model_GetBoolParam(model, "output_flag"));
  Model_SetBoolParam(model, "output_flag", false);
  Model_SetLogCallback(model, &log);
  EXPECT_TRUE(Model_GetBoolParam(model, "output_flag"));
}

TEST_F(ModelParamTest, LogFileSwitchesFiles) {
  const velquora::test::ScratchFolder scratch;
  const std::string first = scratch.file("first.log");
  const std::string second = scratch.file("second.log");

  // Setting the log file is visible as the "log_file" option.
  Model_SetLogFile(model, first.c_str());
  EXPECT_EQ(Model_GetErrorCode(model), 0);
  EXPECT_STREQ(Model_GetStringParam(model, "log_file"), first.c_str());
  // This read fails on the bool option, so its log line goes to the first file.
  Model_GetIntParam(model, "output_flag");

  // Setting the option switches files, so the next failure is logged to the second file.
  Model_SetStringParam(model, "log_file", second.c_str());
  EXPECT_EQ(Model_GetErrorCode(model), 0);
  Model_GetDblParam(model, "threads");

  // Each file holds only its own single line, so nothing reached the first file after the switch.
  EXPECT_EQ(velquora::test::read_text(first), error_line(106, "output_flag"));
  EXPECT_EQ(velquora::test::read_text(second), error_line(107, "threads"));

  // A file that cannot be opened is reported, and the current one stays.
  const std::string bad = scratch.file("no/such/dir/x.log");
  Model_SetLogFile(model, bad.c_str());
  EXPECT_EQ(Model_GetErrorCode(model), -1);
  // Catalog 69 names the path that could not be opened.
  EXPECT_EQ(error_text(), catalog(69, bad.c_str()));
  EXPECT_STREQ(Model_GetStringParam(model, "log_file"), second.c_str());

  Model_GetErrorCode(model);
  // An empty "log_file" stops file logging. The later failure does not reach the second file,
  // which still holds only its one line.
  Model_SetStringParam(model, "log_file", "");
  EXPECT_EQ(Model_GetErrorCode(model), 0);
  EXPECT_STREQ(Model_GetStringParam(model, "log_file"), "");
  Model_GetDblParam(model, "threads");
  EXPECT_EQ(velquora::test::read_text(second), error_line(107, "threads"));
}

// Each C function forwards to the same model operations as the C++ interface and reports through
// the same error state.
TEST(ModelCApi, ForwardsToTheModel) {
  VelquoraModel* model = Model_Create();
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(Model_GetErrorCode(model), 0);
  EXPECT_STREQ(Model_GetErrorText(model), "");
  Model_SetName(model, "m");
  EXPECT_STREQ(Model_GetName(model), "m");

  // The raw type value 2 makes the model a MIP, as IsMip confirms.
  VelquoraVariable* x = Model_AddVariable(model, 2, "x", 0.0, 5.0, 1.0);
  EXPECT_EQ(Model_GetVariablesCount(model), 1);
  EXPECT_TRUE(Model_IsMip(model));
  // Index 3 is out of range with one variable, yet a handle comes back and must still be released.
  VelquoraVariable* bad = Model_GetVariable(model, 3);
  EXPECT_EQ(Model_GetErrorCode(model), -1);
  Variable_Release(bad);

  // Solve fails through the C function with the same catalog 367 text as in the C++ test.
  EXPECT_EQ(Model_Solve(model), nullptr);
  EXPECT_EQ(text_of(Model_GetErrorText(model)), catalog(367));

  // x is removed first and released afterwards, so a handle stays releasable after its element is
  // removed. The model is released last.
  Model_RemoveVar(model, x);
  EXPECT_EQ(Model_GetVariablesCount(model), 0);
  Variable_Release(x);
  Model_Release(model);
}

}  // namespace
}  // namespace velquora::test
