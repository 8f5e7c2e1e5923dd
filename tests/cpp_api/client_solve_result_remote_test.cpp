// Results of the client API rebuilt from a calculation id against the
// stand-in of the service: a model written under neutral names, solved there
// and read back by name and by object with its names mapped back; the arrays
// such a result offers; an id the service does not know.

#include <cstdio>
#include <string>

#include "../cloud/stand_in_fixture.h"
#include "client_fixture.h"

namespace velquora::test {
namespace {

class ClientSolveResultRemoteTest : public velquora_test::StandInTest {
 protected:
  // Writes the model under neutral names, runs it through the stand-in and
  // returns the calculation id.
  std::string solved_calculation() {
    const std::string model_file = folder() + "/plan.mps";
    model.write(model_file.c_str(), mapping().c_str());
    const std::string command = "/usr/bin/python3 '" + std::string(VELQUORA_STAND_IN_DIR) +
                                "/make_calculation.py' --ca '" + velquora_test::test_ca_file("ca.crt") + "' '" +
                                model_file + "'";
    FILE* out = popen(command.c_str(), "r");
    std::string uid;
    for (int c; (c = std::fgetc(out)) != EOF && c != '\n';) uid += static_cast<char>(c);
    EXPECT_EQ(pclose(out), 0);
    return uid;
  }

  std::string mapping() { return folder() + "/names.map"; }

  // min 2x + 3y + 5z  s.t.  c1: x + y + z >= 4,  c2: x <= 3: x = 3, y = 1,
  // z = 0; duals 3 and -1, z's reduced cost 2.
  Model model{"plan"};
  Variable x = model.add_variable(0.0, kInf, 2.0, continuous, "x");
  Variable y = model.add_variable(0.0, kInf, 3.0, continuous, "y");
  Variable z = model.add_variable(0.0, kInf, 5.0, continuous, "z");
  Constraint c1 = model.add_constraint(x + y + z, greater_equal, 4.0, "c1");
  Constraint c2 = model.add_constraint(LinearExpression(x, 1.0), less_equal, 3.0, "c2");
};

TEST_F(ClientSolveResultRemoteTest, ACalculationReadBackByNameAndByObject) {
  start_stand_in();
  const std::string uid = solved_calculation();
  ::testing::internal::CaptureStdout();
  const SolveResult result(uid.c_str(), mapping().c_str());
  ::testing::internal::GetCapturedStdout();

  EXPECT_EQ(result.get_solve_result(), success);
  EXPECT_EQ(result.get_solution_status(), optimal);
  EXPECT_EQ(result.get_objective_value(), 9.0);
  EXPECT_EQ(result.get_best_bound(), 9.0);
  EXPECT_EQ(result.get_relative_gap(), 0.0);
  EXPECT_EQ(result.get_nodes_count(), 0);
  EXPECT_GE(result.get_iterations_count(), 0);
  EXPECT_GE(result.get_solve_time(), 0.0);

  EXPECT_EQ(result.get_variable_value("x"), 3.0);
  EXPECT_EQ(result.get_variable_value(y), 1.0);
  EXPECT_EQ(result.get_variable_value(z), 0.0);
  EXPECT_EQ(result.get_dual_value("c1"), 3.0);
  EXPECT_EQ(result.get_dual_value(c1), 3.0);
  EXPECT_EQ(result.get_dual_value("c2"), -1.0);
  EXPECT_EQ(result.get_dual_value(c2), -1.0);
  EXPECT_EQ(result.get_reduced_cost("z"), 2.0);
  EXPECT_EQ(result.get_reduced_cost(z), 2.0);
  EXPECT_EQ(result.get_reduced_cost(x), 0.0);
  EXPECT_EQ(result.get_expression_value(x + 2.0 * y), 5.0);
  // A name the result does not hold gives 0 without an exception.
  EXPECT_EQ(result.get_variable_value("no_such_variable"), 0.0);

  // Without the mapping only the neutral names the service saw are known.
  ::testing::internal::CaptureStdout();
  const SolveResult unmapped(uid.c_str(), "");
  ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(unmapped.get_objective_value(), 9.0);
  EXPECT_EQ(unmapped.get_variable_value(x), 0.0);
}

TEST_F(ClientSolveResultRemoteTest, AMatrixResultFromAnIdHasNoArrays) {
  start_stand_in();
  const std::string uid = solved_calculation();
  ::testing::internal::CaptureStdout();
  MatrixSolveResult result(uid.c_str(), mapping().c_str());
  ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(result.get_objective_value(), 9.0);
  EXPECT_EQ(result.get_variable_value("y"), 1.0);
  // Without a model there is no variable order to lay the values out in.
  std::size_t count = 7;
  EXPECT_EQ(result.get_solution_vector(&count), nullptr);
  EXPECT_EQ(count, 0u);
  count = 7;
  EXPECT_EQ(result.get_dual_values_vector(&count), nullptr);
  EXPECT_EQ(count, 0u);
  count = 7;
  EXPECT_EQ(result.get_reduced_costs_vector(&count), nullptr);
  EXPECT_EQ(count, 0u);
}

TEST_F(ClientSolveResultRemoteTest, AnUnknownIdStillGivesAResult) {
  start_stand_in();
  ::testing::internal::CaptureStdout();
  const SolveResult result("no-such-calculation", "");
  const std::string printed = ::testing::internal::GetCapturedStdout();
  EXPECT_NE(printed.find("404"), std::string::npos) << printed;
  EXPECT_EQ(result.get_solve_result(), fail);
  EXPECT_EQ(result.get_variable_value(x), 0.0);
  // The copy shares the library result.
  const SolveResult copy = result;
  EXPECT_EQ(copy.get_solve_result(), fail);
}

}  // namespace
}  // namespace velquora::test
