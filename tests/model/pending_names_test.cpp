// Unnamed elements take their default names ("x#n", "C#n") from the names
// holder only when a name is asked for, looked up or written; until then the
// model must behave exactly as if the names were there.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "builder_fixture.h"
#include "tests/support/file_text.h"
#include "tests/support/scratch_folder.h"
#include "velquora/constraint.h"
#include "velquora/factories.h"
#include "velquora/linear_expression.h"
#include "velquora/model.h"
#include "velquora/names_holder.h"
#include "velquora/variable.h"

namespace velquora {
namespace {

using test::own;

constexpr int kVariables = 40;
constexpr int kRows = 30;

// Builds the same model one element at a time or in bulk; `touch` runs after
// every add (asking names there enters them at once).
void build(IModel* model, bool bulk, const std::function<void(IModel*)>& touch) {
  auto* matrix = static_cast<IMatrixModel*>(model);
  const double lower = 0.0, upper = 5.0;
  const int type = 0;
  for (int i = 0; i < kVariables; ++i) {
    if (bulk)
      matrix->AddVariables(1, &lower, 1, &upper, 1, nullptr, 0, &type, 1);
    else
      own(model->AddVariable(continuous, nullptr, lower, upper, 1.0 + i));
    touch(model);
  }
  for (int r = 0; r < kRows; ++r) {
    const int columns[2] = {r, (r * 7 + 3) % kVariables};
    const double values[2] = {1.0, -2.5};
    if (bulk) {
      matrix->AddConstraintLinearSparse(values, columns, 2, less_equal, 4.0 + r);
    } else {
      auto row = own(CreateLinearExpression());
      for (int k = 0; k < 2; ++k) row->AddTerm(own(model->GetVariable(columns[k])).get(), values[k]);
      own(model->AddConstraintLinear1(row.get(), less_equal, nullptr, 4.0 + r));
    }
    touch(model);
  }
  ASSERT_EQ(model->GetErrorCode(), 0) << model->GetErrorText();
}

void ask_every_name(IModel* model) {
  for (int i = 0; i < model->GetVariablesCount(); ++i) own(model->GetVariable(i))->GetName();
  for (int i = 0; i < model->GetConstraintsCount(); ++i) own(model->GetConstraint(i))->GetName();
}

std::string written(IModel* model, const std::string& path) {
  model->Write(path.c_str(), nullptr);
  EXPECT_EQ(model->GetErrorCode(), 0) << model->GetErrorText();
  return test::read_text(path);
}

std::string name_of(IVariable* variable) { return variable->GetName(); }
std::string name_of(IConstraint* constraint) { return constraint->GetName(); }

// The name of the element found by name, or "(none)" when the model finds none.
std::string found_variable(IModel* model, const char* name) {
  auto variable = own(model->GetVariableByName(name));
  return model->GetErrorCode() == 0 ? name_of(variable.get()) : "(none)";
}
std::string found_constraint(IModel* model, const char* name) {
  auto constraint = own(model->GetConstraintByName(name));
  return model->GetErrorCode() == 0 ? name_of(constraint.get()) : "(none)";
}

TEST(PendingNames, UnnamedElementsBehaveAsNamedAndEnterTheHolderOnlyWhenUsed) {
  VelquoraNamesHolder& holder = *get_names_holder();
  for (const bool bulk : {false, true}) {
    SCOPED_TRACE(bulk ? "bulk" : "one by one");
    auto lazy = own(CreateModel());
    const std::size_t before = holder.index.size();
    build(lazy.get(), bulk, [](IModel*) {});
    if (!bulk) {
      EXPECT_EQ(holder.index.size(), before);  // nothing entered yet (bulk runs second)
    }

    // Look-ups by a pending name find the element without entering it.
    EXPECT_EQ(found_variable(lazy.get(), "x#7"), "x#7");
    EXPECT_EQ(found_constraint(lazy.get(), "C#12"), "C#12");
    EXPECT_EQ(found_variable(lazy.get(), "x#40"), "(none)");
    EXPECT_EQ(name_of(own(lazy->GetVariable(39)).get()), "x#39");

    // Removing and renaming free the default names as before.
    lazy->RemoveVar(own(lazy->GetVariable(5)).get());
    EXPECT_EQ(found_variable(lazy.get(), "x#5"), "(none)");
    own(lazy->GetConstraint(3))->SetName("renamed");
    EXPECT_EQ(found_constraint(lazy.get(), "C#3"), "(none)");
    EXPECT_EQ(found_constraint(lazy.get(), "renamed"), "renamed");
    // A removed row keeps its name.
    auto row = own(lazy->GetConstraint(8));
    lazy->RemoveConstr(row.get());
    EXPECT_EQ(name_of(row.get()), "C#8");

    // The same model with every name asked as it was added writes the same text.
    auto eager = own(CreateModel());
    build(eager.get(), bulk, ask_every_name);
    eager->RemoveVar(own(eager->GetVariable(5)).get());
    own(eager->GetConstraint(3))->SetName("renamed");
    eager->RemoveConstr(own(eager->GetConstraint(8)).get());
    for (const char* extension : {".lp", ".mps"}) {
      const std::string path = test::process_scratch().file(std::string("pending_names") + extension);
      EXPECT_EQ(written(lazy.get(), path), written(eager.get(), path)) << extension;
    }
    // Unnamed adds after a write continue the numbering.
    own(lazy->AddVariable(continuous, nullptr, 0.0, 1.0, 0.0));
    EXPECT_EQ(name_of(own(lazy->GetVariable(lazy->GetVariablesCount() - 1)).get()), "x#40");
  }
}

}  // namespace
}  // namespace velquora
