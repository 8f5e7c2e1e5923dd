// Every operation of every object clears that object's error information
// first; only the error getters and Release leave it. Each family's table
// plants a failure, runs one operation that succeeds, and expects code 0 and
// an empty text: a caller reading the error right after a call never sees an
// earlier failure.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include <unistd.h>

#include "builder_fixture.h"
#include "tests/support/scratch_folder.h"
#include "velquora/c/matrix_model.h"
#include "velquora/c/model.h"
#include "velquora/factories.h"
#include "velquora/log_callback.h"

namespace velquora::test {
namespace {

namespace fs = std::filesystem;
// Serves as the lower bound for the one-sided quadratic row in the AddConstraintQuad2 case.
constexpr double kInf = std::numeric_limits<double>::infinity();

// A case pairs the label shown by SCOPED_TRACE with the call run on its own fresh Objects.
template <class Objects>
struct Case {
  const char* operation;
  std::function<void(Objects&)> call;
};

// Checks both halves of the error information; the streamed text makes a non-zero code print its
// message.
void expect_clear(const IErrorInfo& object) {
  EXPECT_EQ(object.GetErrorCode(), 0) << object.GetErrorText();
  EXPECT_STREQ(object.GetErrorText(), "");
}

// Each case on fresh objects: `fail` plants a failure on the subject
// (`errors`), then the operation runs.
template <class Objects>
void expect_each_clears(const std::vector<Case<Objects>>& cases) {
  // Every case builds its own Objects, so an operation such as Clear or Remove in one case cannot
  // change what the next case sees.
  for (const Case<Objects>& c : cases) {
    SCOPED_TRACE(c.operation);
    Objects objects;
    // The ASSERT confirms the planted failure took hold; without it a clear result afterwards
    // would prove nothing.
    objects.fail();
    ASSERT_EQ(objects.errors().GetErrorCode(), -1);
    // Return values are ignored; only the error state the operation leaves behind is checked.
    c.call(objects);
    expect_clear(objects.errors());
  }
}

// A model with variables x, y, a row r: x + y <= 4, a general constraint
// g: x = exp(y), the expressions x + y and x*y, and files to read.
struct ModelObjects {
  // Sink discards every message; it lets SetLogCallback receive an object that lives as long as
  // the other members.
  struct Sink : ILogCallback {
    void Log(const char*) override {}
  };

  // Members are initialised in declaration order before this body runs, so model, the expressions,
  // the scratch folder and the paths all exist here.
  ModelObjects() {
    x = own(model->AddVariable(continuous, "x", 0.0, 10.0, 1.0));
    y = own(model->AddVariable(continuous, "y", 0.0, 10.0, 0.0));
    linear->AddTerm(x.get(), 1.0);
    linear->AddTerm(y.get(), 1.0);
    quad->AddTerm(x.get(), y.get(), 1.0);
    row = own(model->AddConstraintLinear1(linear.get(), less_equal, "r", 4.0));
    // The inner handle from own lives until the end of the full expression, so it is still alive
    // when the outer node is built from it.
    auto exp_y = own(CreateGeneralExpression(func_exp, own(CreateGeneralExpression(y.get())).get()));
    general = own(model->AddGeneralConstraint(exp_y.get(), x.get(), "g"));

    // The folder must exist before WriteLp and WriteMps create the files that the Read cases load.
    fs::create_directories(dir);
    model->WriteLp(lp.c_str());
    model->WriteMps(mps.c_str());
    // A small solution file naming x, read by the AddMipStartValues case.
    std::ofstream(solution) << "# Columns  1\nx 1\n";
    // Setup must leave the model clear, so any failure during construction cannot be mistaken for
    // the planted one.
    expect_clear(*model);
  }
  // A null name is the planted failure for the model; expect_each_clears requires it to leave code
  // -1.
  void fail() { model->SetName(nullptr); }
  IErrorInfo& errors() { return *model; }
  // The matrix operations belong to IMatrixModel; a reference dynamic_cast throws std::bad_cast if
  // the model does not implement it.
  IMatrixModel& matrix() { return dynamic_cast<IMatrixModel&>(*model); }
  std::string path(const char* file) const { return (dir / file).string(); }

  // Declared before model, the sink is destroyed after the model that was given its address.
  Sink sink;
  // Members are destroyed in reverse order, so general, row, the expressions, y and x are all
  // released before the model.
  Owned<IModel> model = own(CreateModel());
  Owned<IVariable> x, y;
  Owned<ILinearExpression> linear = own(CreateLinearExpression());
  Owned<IQuadExpression> quad = own(CreateQuadExpression());
  Owned<IConstraint> row;
  Owned<IGeneralConstraint> general;
  // scratch must come before dir, because dir is initialised from scratch.path().
  ScratchFolder scratch;
  fs::path dir = scratch.path();
  // path() reads dir, which is initialised earlier because it is declared above.
  std::string lp = path("model.lp");
  std::string mps = path("model.mps");
  std::string solution = path("start.sol");
};

// A C callback that ignores every message; its user-data pointer is passed as nullptr.
void quiet_log(const char*, void*) {}

TEST(ClearFirst, ModelOperations) {
  using M = ModelObjects;
  // Two-variable matrix data shared by the matrix cases: a 2x2 q, two linear coefficients, and two
  // row starts for column-compressed sparse input.
  const double q[] = {1.0, 0.0, 0.0, 1.0};
  const double linear[] = {1.0, 2.0};
  const int columns[] = {0, 1};
  const int starts[] = {0, 1, 2};
  const double lower[] = {0.0};
  const double upper[] = {5.0};
  const int types[] = {integer};
  const int senses[] = {less_equal};
  const double rhs[] = {3.0};
  // The [&] lambdas capture these local arrays by reference, which holds because every case runs
  // inside this call while the arrays are still in scope.
  expect_each_clears<M>({
      {"GetName", [](M& o) { o.model->GetName(); }},
      {"SetName", [](M& o) { o.model->SetName("plant"); }},
      {"SetAuxiliaryText", [](M& o) { o.model->SetAuxiliaryText("note"); }},
      {"Read", [](M& o) { o.model->Read(o.lp.c_str()); }},
      {"ReadMps", [](M& o) { o.model->ReadMps(o.mps.c_str()); }},
      {"ReadLp", [](M& o) { o.model->ReadLp(o.lp.c_str()); }},
      {"Write", [](M& o) { o.model->Write(o.path("w.lp").c_str(), nullptr); }},
      {"WriteMps", [](M& o) { o.model->WriteMps(o.path("w.mps").c_str()); }},
      {"WriteLp", [](M& o) { o.model->WriteLp(o.path("w.lp").c_str()); }},
      {"GetIntParam", [](M& o) { o.model->GetIntParam("threads"); }},
      {"GetDblParam", [](M& o) { o.model->GetDblParam("time_limit"); }},
      {"GetStringParam", [](M& o) { o.model->GetStringParam("presolve"); }},
      {"GetBoolParam", [](M& o) { o.model->GetBoolParam("output_flag"); }},
      {"SetIntParam", [](M& o) { o.model->SetIntParam("threads", 2); }},
      {"SetDblParam", [](M& o) { o.model->SetDblParam("time_limit", 5.0); }},
      {"SetStringParam", [](M& o) { o.model->SetStringParam("presolve", "off"); }},
      {"SetBoolParam", [](M& o) { o.model->SetBoolParam("output_flag", false); }},
      {"AddVariable", [](M& o) { own(o.model->AddVariable(integer, "z", 0.0, 5.0, 0.0)); }},
      {"AddConstraintLinear1", [](M& o) { own(o.model->AddConstraintLinear1(o.linear.get(), less_equal, "c", 1.0)); }},
      {"AddConstraintQuad2", [](M& o) { own(o.model->AddConstraintQuad2(o.quad.get(), "c", -kInf, 1.0)); }},
      {"AddConstraintQuad1", [](M& o) { own(o.model->AddConstraintQuad1(o.quad.get(), greater_equal, "c", 1.0)); }},
      {"AddConstraintLinear2", [](M& o) { own(o.model->AddConstraintLinear2(o.linear.get(), "c", 0.0, 1.0)); }},
      {"AddConstraint", [](M& o) { own(o.model->AddConstraint(o.row.get(), "c")); }},
      {"GetVariablesCount", [](M& o) { o.model->GetVariablesCount(); }},
      {"GetVariable", [](M& o) { own(o.model->GetVariable(1)); }},
      {"GetVariableByName", [](M& o) { own(o.model->GetVariableByName("x")); }},
      {"GetConstraintsCount", [](M& o) { o.model->GetConstraintsCount(); }},
      {"GetConstraint", [](M& o) { own(o.model->GetConstraint(0)); }},
      {"GetConstraintByName", [](M& o) { own(o.model->GetConstraintByName("r")); }},
      {"SetObjectiveSense", [](M& o) { o.model->SetObjectiveSense(maximize); }},
      {"GetObjectiveSense", [](M& o) { o.model->GetObjectiveSense(); }},
      {"SetObjectiveOffset", [](M& o) { o.model->SetObjectiveOffset(2.0); }},
      {"SetObjectiveLinear", [](M& o) { o.model->SetObjectiveLinear(o.linear.get(), maximize); }},
      {"SetObjectiveQuad", [](M& o) { o.model->SetObjectiveQuad(o.quad.get(), minimize); }},
      {"ClearObjective", [](M& o) { o.model->ClearObjective(); }},
      {"GetObjective", [](M& o) { own(o.model->GetObjective()); }},
      {"GetQuadObjective", [](M& o) { own(o.model->GetQuadObjective()); }},
      {"RemoveVar", [](M& o) { o.model->RemoveVar(o.y.get()); }},
      {"RemoveConstr", [](M& o) { o.model->RemoveConstr(o.row.get()); }},
      {"Clear", [](M& o) { o.model->Clear(); }},
      {"SetLogFile", [](M& o) { o.model->SetLogFile(o.path("log.txt").c_str()); }},
      {"SetLogCallback", [](M& o) { o.model->SetLogCallback(&o.sink); }},
      {"AddMipStartValueByName", [](M& o) { o.model->AddMipStartValueByName("x", 1.0); }},
      {"AddMipStartValue", [](M& o) { o.model->AddMipStartValue(o.x.get(), 1.0); }},
      {"AddMipStartValues", [](M& o) { o.model->AddMipStartValues(o.solution.c_str()); }},
      {"ClearMipStartValues", [](M& o) { o.model->ClearMipStartValues(); }},
      {"GetCalcUID", [](M& o) { o.model->GetCalcUID(); }},
      {"IsMip", [](M& o) { o.model->IsMip(); }},
      {"IsNonlinear", [](M& o) { o.model->IsNonlinear(); }},
      {"GetGeneralConstraintsCount", [](M& o) { o.model->GetGeneralConstraintsCount(); }},
      {"GetGeneralConstraint", [](M& o) { own(o.model->GetGeneralConstraint(0)); }},
      {"GetGeneralConstraintByName", [](M& o) { own(o.model->GetGeneralConstraintByName("g")); }},
      {"AddGeneralConstraint",
       [](M& o) {
         // Builds the constraint sqrt(x) = y named h; the inner node handle lives until the outer
         // one is created.
         auto sqrt_x = own(CreateGeneralExpression(func_square_root, own(CreateGeneralExpression(o.x.get())).get()));
         own(o.model->AddGeneralConstraint(sqrt_x.get(), o.y.get(), "h"));
       }},
      {"AddGeneralConstraintObject",
       [](M& o) {
         // Renames g to h before adding it again as an object.
         o.general->SetName("h");
         o.model->AddGeneralConstraintObject(o.general.get());
       }},
      {"RemoveGeneralConstraint", [](M& o) { o.model->RemoveGeneralConstraint(o.general.get()); }},
      {"AddVariables", [&](M& o) { o.matrix().AddVariables(2, lower, 1, upper, 1, linear, 2, types, 1); }},
      {"SetObjective", [&](M& o) { o.matrix().SetObjective(q, 2, 2, linear, 2, 0); }},
      {"SetObjectiveSparse", [&](M& o) { o.matrix().SetObjectiveSparse(q, columns, starts, 2, 2, linear, 2, 1); }},
      {"AddConstraint (matrix)", [&](M& o) { o.matrix().AddConstraint(q, 2, 2, linear, 2, 1.0, 1); }},
      {"AddConstraintSparse",
       [&](M& o) { o.matrix().AddConstraintSparse(q, columns, starts, 2, 2, 1.0, linear, 2, 1); }},
      {"AddConstraintLinearSparse", [&](M& o) { o.matrix().AddConstraintLinearSparse(linear, columns, 2, 1, 3.0); }},
      // C functions with a path of their own.
      {"Model_SetLogCallbackFn", [](M& o) { Model_SetLogCallbackFn(o.model.get(), quiet_log, nullptr); }},
      {"MatrixModel_AddConstraintsLinearSparse",
       [&](M& o) { MatrixModel_AddConstraintsLinearSparse(&o.matrix(), linear, columns, 2, senses, rhs, 1); }},
  });
}

// These three operations fail here, so the test checks something weaker than a clear: the code
// stays -1 but the text changes, which shows the planted failure was cleared before the new one
// was set.
TEST(ClearFirst, ModelOperationsThatCannotSucceedHereReportTheirOwnFailure) {
  // No local engine in this build, and no calculation id: these fail, but
  // with their own text, not the planted one.
  const Case<ModelObjects> cases[] = {
      {"Solve", [](ModelObjects& o) { EXPECT_EQ(o.model->Solve(), nullptr); }},
      {"GetRemoteSolveLog", [](ModelObjects& o) { EXPECT_EQ(o.model->GetRemoteSolveLog("calc"), nullptr); }},
      {"ComputeIis", [](ModelObjects& o) { EXPECT_EQ(o.model->ComputeIis(), nullptr); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.operation);
    ModelObjects objects;
    objects.fail();
    // The planted text is copied so it can still be compared after the operation replaces it.
    const std::string planted = objects.model->GetErrorText();
    c.call(objects);
    EXPECT_EQ(objects.model->GetErrorCode(), -1);
    // EXPECT_NE between a std::string and a C string compares contents.
    EXPECT_NE(objects.model->GetErrorText(), planted);
  }
}

// A variable x in [0, 10] of a model.
struct VariableObjects {
  // A lower bound of 20 above the upper bound of 10 is the planted failure for the variable.
  void fail() { x->SetLowerBound(20.0); }
  IErrorInfo& errors() { return *x; }

  Owned<IModel> model = own(CreateModel());
  // model is declared first, so x is released before the model.
  Owned<IVariable> x = own(model->AddVariable(continuous, "x", 0.0, 10.0, 0.0));
};

TEST(ClearFirst, VariableOperations) {
  using V = VariableObjects;
  expect_each_clears<V>({
      {"GetName", [](V& o) { o.x->GetName(); }},
      {"SetName", [](V& o) { o.x->SetName("v"); }},
      {"SetUpperBound", [](V& o) { o.x->SetUpperBound(9.0); }},
      {"GetUpperBound", [](V& o) { o.x->GetUpperBound(); }},
      {"SetLowerBound", [](V& o) { o.x->SetLowerBound(1.0); }},
      {"GetLowerBound", [](V& o) { o.x->GetLowerBound(); }},
      {"Remove", [](V& o) { o.x->Remove(); }},
      {"GetType", [](V& o) { o.x->GetType(); }},
      {"SetType", [](V& o) { o.x->SetType(integer); }},
  });
}

// The row r: x + y <= 4 of a model.
struct ConstraintObjects {
  ConstraintObjects() {
    auto e = own(CreateLinearExpression());
    // The handles for x and y are released at the end of each statement; only model and row are
    // kept as members.
    e->AddTerm(own(model->AddVariable(continuous, "x", 0.0, 10.0, 0.0)).get(), 1.0);
    e->AddTerm(own(model->AddVariable(continuous, "y", 0.0, 10.0, 0.0)).get(), 1.0);
    row = own(model->AddConstraintLinear1(e.get(), less_equal, "r", 4.0));
  }
  // A null name is the planted failure for the row.
  void fail() { row->SetName(nullptr); }
  IErrorInfo& errors() { return *row; }

  Owned<IModel> model = own(CreateModel());
  Owned<IConstraint> row;
};

TEST(ClearFirst, ConstraintOperations) {
  using C = ConstraintObjects;
  expect_each_clears<C>({
      {"Remove", [](C& o) { o.row->Remove(); }},
      {"GetLinearExpression", [](C& o) { own(o.row->GetLinearExpression()); }},
      {"GetQuadExpression", [](C& o) { own(o.row->GetQuadExpression()); }},
      {"SetUpperBound", [](C& o) { o.row->SetUpperBound(5.0); }},
      {"GetUpperBound", [](C& o) { o.row->GetUpperBound(); }},
      {"SetLowerBound", [](C& o) { o.row->SetLowerBound(-1.0); }},
      {"GetLowerBound", [](C& o) { o.row->GetLowerBound(); }},
      {"GetRange", [](C& o) { o.row->GetRange(); }},
      {"SetRange", [](C& o) { o.row->SetRange(2.0); }},
      {"GetName", [](C& o) { o.row->GetName(); }},
      {"SetName", [](C& o) { o.row->SetName("r2"); }},
  });
}

// The general constraint g: x = exp(y) of a model.
struct GeneralConstraintObjects {
  // Only g is kept; the handles for x, y and exp_y are released when the constructor returns.
  GeneralConstraintObjects() {
    auto x = own(model->AddVariable(continuous, "x", 0.0, 10.0, 0.0));
    auto y = own(model->AddVariable(continuous, "y", 0.0, 10.0, 0.0));
    auto exp_y = own(CreateGeneralExpression(func_exp, own(CreateGeneralExpression(y.get())).get()));
    g = own(model->AddGeneralConstraint(exp_y.get(), x.get(), "g"));
  }
  // A null name is the planted failure for the general constraint.
  void fail() { g->SetName(nullptr); }
  IErrorInfo& errors() { return *g; }

  Owned<IModel> model = own(CreateModel());
  Owned<IGeneralConstraint> g;
};

TEST(ClearFirst, GeneralConstraintOperations) {
  using G = GeneralConstraintObjects;
  expect_each_clears<G>({
      {"Remove", [](G& o) { o.g->Remove(); }},
      {"GetExpression", [](G& o) { own(o.g->GetExpression()); }},
      {"GetVariable", [](G& o) { own(o.g->GetVariable()); }},
      {"GetName", [](G& o) { o.g->GetName(); }},
      {"SetName", [](G& o) { o.g->SetName("h"); }},
  });
}

// Free expressions 2x + 3 and x*y over a model's x and y.
struct ExpressionObjects {
  ExpressionObjects() {
    // This gives the linear expression one term (2x) and the quadratic one term (x*y), so index 0
    // is valid for both and index 5 is out of range for both.
    linear->AddTerm(x.get(), 2.0);
    linear->SetConstant(3.0);
    quad->AddTerm(x.get(), y.get(), 1.0);
  }
  // These members are initialised before the constructor body, so x and y exist when the terms are
  // added.
  Owned<IModel> model = own(CreateModel());
  Owned<IVariable> x = own(model->AddVariable(continuous, "x", 0.0, 10.0, 0.0));
  Owned<IVariable> y = own(model->AddVariable(continuous, "y", 0.0, 10.0, 0.0));
  Owned<ILinearExpression> linear = own(CreateLinearExpression());
  Owned<IQuadExpression> quad = own(CreateQuadExpression());
};

struct LinearObjects : ExpressionObjects {
  // Removing term 5 from a one-term expression is the planted failure.
  void fail() { linear->RemoveTerm(5); }
  IErrorInfo& errors() { return *linear; }
};

TEST(ClearFirst, LinearExpressionOperations) {
  using L = LinearObjects;
  expect_each_clears<L>({
      {"GetTermsCount", [](L& o) { o.linear->GetTermsCount(); }},
      {"GetTermVariable", [](L& o) { own(o.linear->GetTermVariable(0)); }},
      {"GetTermVariableIndex", [](L& o) { o.linear->GetTermVariableIndex(0); }},
      {"GetTermCoeff", [](L& o) { o.linear->GetTermCoeff(0); }},
      {"SetTermCoeff", [](L& o) { o.linear->SetTermCoeff(0, 4.0); }},
      {"GetConstant", [](L& o) { o.linear->GetConstant(); }},
      {"SetConstant", [](L& o) { o.linear->SetConstant(1.0); }},
      {"AddConstant", [](L& o) { o.linear->AddConstant(1.0); }},
      {"AddTerm", [](L& o) { o.linear->AddTerm(o.y.get(), 1.0); }},
      {"AddExpression", [](L& o) { o.linear->AddExpression(o.linear.get(), 2.0); }},
      {"RemoveTerm", [](L& o) { o.linear->RemoveTerm(0); }},
      {"RemoveVariable", [](L& o) { o.linear->RemoveVariable(o.x.get()); }},
      {"GetQuadPart", [](L& o) { own(o.linear->GetQuadPart()); }},
      {"CreateFreeCopy", [](L& o) { own(o.linear->CreateFreeCopy()); }},
      {"GetName", [](L& o) { o.linear->GetName(); }},
      {"SetName", [](L& o) { o.linear->SetName("e"); }},
  });
}

struct QuadObjects : ExpressionObjects {
  // Term 5 does not exist in the one-term quadratic expression, so removing it plants the failure.
  void fail() { quad->RemoveTerm(5); }
  IErrorInfo& errors() { return *quad; }
};

TEST(ClearFirst, QuadExpressionOperations) {
  using Q = QuadObjects;
  expect_each_clears<Q>({
      {"GetTermsCount", [](Q& o) { o.quad->GetTermsCount(); }},
      {"GetTermVariable1", [](Q& o) { own(o.quad->GetTermVariable1(0)); }},
      {"GetTermVariable1Index", [](Q& o) { o.quad->GetTermVariable1Index(0); }},
      {"GetTermVariable2", [](Q& o) { own(o.quad->GetTermVariable2(0)); }},
      {"GetTermVariable2Index", [](Q& o) { o.quad->GetTermVariable2Index(0); }},
      {"GetTermCoeff", [](Q& o) { o.quad->GetTermCoeff(0); }},
      {"SetTermCoeff", [](Q& o) { o.quad->SetTermCoeff(0, 2.0); }},
      {"AddTerm", [](Q& o) { o.quad->AddTerm(o.x.get(), o.x.get(), 1.0); }},
      {"AddExpression", [](Q& o) { o.quad->AddExpression(o.quad.get(), 2.0); }},
      {"RemoveTerm", [](Q& o) { o.quad->RemoveTerm(0); }},
      {"GetLinearPart", [](Q& o) { own(o.quad->GetLinearPart()); }},
      {"CreateFreeCopy", [](Q& o) { own(o.quad->CreateFreeCopy()); }},
      {"GetName", [](Q& o) { o.quad->GetName(); }},
      {"SetName", [](Q& o) { o.quad->SetName("q"); }},
  });
}

// One node of each class: the constant 2, the variable x, sqrt(2), pow(2, 2),
// plus[2] and a reference handle onto a plus node inside another tree.
struct GeneralNodes {
  // The enumerator values index the array in node(), so their order must match that array.
  enum Kind { kConstant, kVariable, kUnary, kBinary, kNary, kReference };

  // plus[2] is placed under a multiply node, and reference is the handle GetExpr(0) returns for
  // it; outer's own handle is released when the constructor ends.
  GeneralNodes() {
    nary->AddExpr(two.get());
    auto outer = own(CreateGeneralExpression(multiply));
    outer->AddExpr(nary.get());
    reference = own(outer->GetExpr(0));
  }
  IGeneralExpression& node(Kind kind) {
    // The order here must follow Kind, because node() indexes this array with the kind's value.
    IGeneralExpression* const nodes[] = {two.get(),    x_node.get(), unary.get(),
                                         binary.get(), nary.get(),   reference.get()};
    return *nodes[kind];
  }
  // An operation the node's class does not support.
  static void fail(IGeneralExpression& node) {
    // Constants are asked for a variable and every other kind for a constant, which is an
    // operation the node's class does not support and so plants code -1.
    if (node.GetType() == constant) {
      own(node.GetVariable());
    } else {
      node.GetConstant();
    }
  }

  Owned<IModel> model = own(CreateModel());
  Owned<IVariable> x = own(model->AddVariable(continuous, "x", 0.0, 10.0, 0.0));
  // two is the child of the unary, binary and n-ary nodes, so SetExpr and AddExpr cases can reuse
  // it.
  Owned<IGeneralExpression> two = own(CreateGeneralExpression(2.0));
  Owned<IGeneralExpression> x_node = own(CreateGeneralExpression(x.get()));
  Owned<IGeneralExpression> unary = own(CreateGeneralExpression(func_square_root, two.get()));
  Owned<IGeneralExpression> binary = own(CreateGeneralExpression(func_pow, two.get(), two.get()));
  Owned<IGeneralExpression> nary = own(CreateGeneralExpression(plus));
  Owned<IGeneralExpression> reference;
};

TEST(ClearFirst, GeneralExpressionOperations) {
  using N = GeneralNodes;
  using Call = std::function<void(IGeneralExpression&, N&)>;
  struct NodeCase {
    const char* operation;
    N::Kind kind;
    Call call;
  };
  std::vector<NodeCase> cases;
  // Four operations that apply to every class run on each of the six kinds, giving 24 cases.
  for (N::Kind kind : {N::kConstant, N::kVariable, N::kUnary, N::kBinary, N::kNary, N::kReference}) {
    cases.push_back({"GetType", kind, [](IGeneralExpression& n, N&) { n.GetType(); }});
    cases.push_back({"GetExprCount", kind, [](IGeneralExpression& n, N&) { n.GetExprCount(); }});
    cases.push_back({"GetArity", kind, [](IGeneralExpression& n, N&) { n.GetArity(); }});
    cases.push_back({"CreateFreeCopy", kind, [](IGeneralExpression& n, N&) { own(n.CreateFreeCopy()); }});
  }
  // These calls are shared by the kinds that have children, so each is written only once.
  const Call get_first = [](IGeneralExpression& n, N&) { own(n.GetExpr(0)); };
  const Call set_first = [](IGeneralExpression& n, N& o) { n.SetExpr(0, o.two.get()); };
  const Call add = [](IGeneralExpression& n, N& o) { n.AddExpr(o.two.get()); };
  const Call remove_first = [](IGeneralExpression& n, N&) { n.RemoveExpr(0); };
  // Class-specific cases: GetConstant only on the constant, GetVariable only on the variable,
  // child access on nodes with children, and AddExpr and RemoveExpr only on the n-ary node and the
  // reference to one.
  cases.insert(cases.end(), {
                                {"GetConstant", N::kConstant, [](IGeneralExpression& n, N&) { n.GetConstant(); }},
                                {"GetVariable", N::kVariable, [](IGeneralExpression& n, N&) { own(n.GetVariable()); }},
                                {"GetExpr", N::kUnary, get_first},
                                {"SetExpr", N::kUnary, set_first},
                                {"GetExpr", N::kBinary, get_first},
                                {"SetExpr", N::kBinary, set_first},
                                {"GetExpr", N::kNary, get_first},
                                {"SetExpr", N::kNary, set_first},
                                {"AddExpr", N::kNary, add},
                                {"RemoveExpr", N::kNary, remove_first},
                                {"GetExpr", N::kReference, get_first},
                                {"SetExpr", N::kReference, set_first},
                                {"AddExpr", N::kReference, add},
                                {"RemoveExpr", N::kReference, remove_first},
                            });
  for (const NodeCase& c : cases) {
    // The trace shows the kind as its enumerator number.
    SCOPED_TRACE(std::string(c.operation) + " of node kind " + std::to_string(c.kind));
    // A fresh set of nodes per case, so removing or replacing a child in one case does not reach
    // the next.
    N nodes;
    IGeneralExpression& node = nodes.node(c.kind);
    // fail acts on the chosen node itself, so it is the planted failure of that node's own error
    // information.
    N::fail(node);
    ASSERT_EQ(node.GetErrorCode(), -1);
    c.call(node, nodes);
    expect_clear(node);
  }
}

}  // namespace
}  // namespace velquora::test
