// Programs built apart from the library call every interface through its
// virtual tables, so the place of each operation and of each base part is
// fixed. A pointer to a virtual member encodes (on this ABI) the byte offset
// of its slot plus one, and the offset of the base part that holds it.

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include "velquora/velquora.h"

namespace {

using namespace velquora;

// Where an operation sits: its entry number and the part of the object whose table holds it.
struct Slot {
  std::ptrdiff_t index;        // entry in the virtual table of the part
  std::ptrdiff_t part_offset;  // byte offset of the part within the object
};

// On this ABI a pointer to a virtual member is two words. The first is the slot's byte offset plus
// one, and the second is the adjustment to the part. For example, with 8-byte pointers slot 2
// gives 17 in the first word, and (17 - 1) / 8 = 2.
template <class Pmf>
Slot decode(Pmf pmf) {
  // Fails the build on an ABI whose member pointers have another size, where the two-word reading
  // would be meaningless.
  static_assert(sizeof(Pmf) == 2 * sizeof(std::ptrdiff_t), "two-word member pointers");
  std::ptrdiff_t words[2];
  std::memcpy(words, &pmf, sizeof words);
  // A pointer to a non-virtual member holds an aligned function address, which is even, so an odd
  // first word marks a virtual one.
  EXPECT_EQ(words[0] % 2, 1) << "not a virtual member";
  // The integer division is exact because the first word minus one is a whole number of table
  // entries.
  return {(words[0] - 1) / static_cast<std::ptrdiff_t>(sizeof(void*)), words[1]};
}

// The slot of an operation as seen through a pointer to interface I.
template <class I, class B, class R, class... A>
Slot slot_in(R (B::*pmf)(A...)) {
  R (I::*through_i)(A...) = pmf;
  return decode(through_i);
}
template <class I, class B, class R, class... A>
Slot slot_in(R (B::*pmf)(A...) const) {
  R (I::*through_i)(A...) const = pmf;
  return decode(through_i);
}

struct Op {
  const char* name;
  Slot slot;
};
// Stringizes the operation name for failure messages. An overloaded name cannot go through this
// macro, so AddConstraint is written out with a static_cast to pick one overload.
#define OP(I, name) \
  Op { #name, slot_in < I>(&I::name) }

// Operations listed in their contractual order must fill consecutive slots
// from `first` in the part at `part_offset`.
void expect_order(const std::vector<Op>& ops, std::ptrdiff_t first, std::ptrdiff_t part_offset = 0) {
  // Entry i must sit at first + i and in the same part as every other entry in the list.
  for (std::size_t i = 0; i < ops.size(); ++i) {
    EXPECT_EQ(ops[i].slot.index, first + static_cast<std::ptrdiff_t>(i)) << ops[i].name;
    EXPECT_EQ(ops[i].slot.part_offset, part_offset) << ops[i].name;
  }
}

// The size of one table pointer. The tests expect the base parts at multiples of it.
constexpr std::ptrdiff_t kPtr = sizeof(void*);
// Slots 0 and 1 of every table hold the two destructor entries.
constexpr std::ptrdiff_t kAfterDtor = 2;

// The error part holds GetErrorCode and GetErrorText, and the releasable part holds Release. Each
// part's operations come straight after its destructor entries.
template <class I>
void expect_base_parts(std::ptrdiff_t error, std::ptrdiff_t releasable) {
  expect_order({OP(I, GetErrorCode), OP(I, GetErrorText)}, kAfterDtor, error);
  expect_order({OP(I, Release)}, kAfterDtor, releasable);
}

template <class I>
void expect_named_part(std::ptrdiff_t named) {
  expect_order({OP(I, GetName), OP(I, SetName)}, kAfterDtor, named);
}

TEST(InterfaceLayout, BasePartsSitInTheirOrder) {
  // Primary part first; each further part follows one table pointer later.
  expect_named_part<IModel>(0);
  // For IModel the named part is the primary one at 0, with the error part at kPtr and the
  // releasable part at 2 * kPtr.
  expect_base_parts<IModel>(kPtr, 2 * kPtr);
  expect_named_part<IMatrixModel>(0);
  expect_base_parts<IMatrixModel>(kPtr, 2 * kPtr);
  expect_named_part<IVariable>(0);
  expect_base_parts<IVariable>(kPtr, 2 * kPtr);
  // IConstraint and IGeneralConstraint put the error part first, then the releasable part, then
  // the named part at 2 * kPtr.
  expect_named_part<IConstraint>(2 * kPtr);
  expect_base_parts<IConstraint>(0, kPtr);
  expect_named_part<IGeneralConstraint>(2 * kPtr);
  expect_base_parts<IGeneralConstraint>(0, kPtr);
  expect_named_part<ILinearExpression>(2 * kPtr);
  // For expressions the releasable part is primary at 0. The Expressions test therefore starts its
  // lists with Release.
  expect_base_parts<ILinearExpression>(kPtr, 0);
  expect_named_part<IQuadExpression>(2 * kPtr);
  expect_base_parts<IQuadExpression>(kPtr, 0);
  expect_base_parts<IGeneralExpression>(kPtr, 0);
  expect_base_parts<ISolveResult>(kPtr, 0);
  expect_base_parts<ISolveResultEx>(kPtr, 0);
  expect_base_parts<IComputeIisResult>(kPtr, 0);
}

TEST(InterfaceLayout, ModelAndMatrixModel) {
  // Own operations follow GetName and SetName of the primary part.
  using M = IMatrixModel;
  // Every entry must be in the primary part at offset 0. IModel's operations therefore run on
  // without a gap into IMatrixModel's own, so AddVariables comes directly after
  // RemoveGeneralConstraint.
  expect_order(
      {OP(M, GetName),
       OP(M, SetName),
       OP(M, SetAuxiliaryText),
       OP(M, Read),
       OP(M, ReadMps),
       OP(M, ReadLp),
       OP(M, Write),
       OP(M, WriteMps),
       OP(M, WriteLp),
       OP(M, GetIntParam),
       OP(M, GetDblParam),
       OP(M, GetStringParam),
       OP(M, GetBoolParam),
       OP(M, SetIntParam),
       OP(M, SetDblParam),
       OP(M, SetStringParam),
       OP(M, SetBoolParam),
       OP(M, AddVariable),
       OP(M, AddConstraintLinear1),
       OP(M, AddConstraintQuad2),
       OP(M, AddConstraintQuad1),
       OP(M, AddConstraintLinear2),
       Op{"IModel::AddConstraint",
          slot_in<M>(static_cast<IConstraint* (IModel::*)(const IConstraint*, const char*)>(&IModel::AddConstraint))},
       OP(M, GetVariablesCount),
       OP(M, GetVariable),
       OP(M, GetVariableByName),
       OP(M, GetConstraintsCount),
       OP(M, GetConstraint),
       OP(M, GetConstraintByName),
       OP(M, SetObjectiveSense),
       OP(M, GetObjectiveSense),
       OP(M, SetObjectiveOffset),
       OP(M, SetObjectiveLinear),
       OP(M, SetObjectiveQuad),
       OP(M, ClearObjective),
       OP(M, GetObjective),
       OP(M, GetQuadObjective),
       OP(M, Solve),
       OP(M, SolveRemote),
       OP(M, SolveRemoteAsync),
       OP(M, GetRemoteSolveLog),
       OP(M, ComputeIis),
       OP(M, RemoveVar),
       OP(M, RemoveConstr),
       OP(M, Clear),
       OP(M, SetLogFile),
       OP(M, SetLogCallback),
       OP(M, AddMipStartValueByName),
       OP(M, AddMipStartValue),
       OP(M, AddMipStartValues),
       OP(M, ClearMipStartValues),
       OP(M, GetCalcUID),
       OP(M, IsMip),
       OP(M, IsNonlinear),
       OP(M, GetGeneralConstraintsCount),
       OP(M, GetGeneralConstraint),
       OP(M, GetGeneralConstraintByName),
       OP(M, AddGeneralConstraint),
       OP(M, AddGeneralConstraintObject),
       OP(M, RemoveGeneralConstraint),
       OP(M, AddVariables),
       OP(M, SetObjective),
       OP(M, SetObjectiveSparse),
       Op{"IMatrixModel::AddConstraint",
          slot_in<M>(static_cast<std::int32_t (M::*)(const double*, std::size_t, std::size_t, const double*,
                                                     std::size_t, double, int)>(&M::AddConstraint))},
       OP(M, AddConstraintSparse),
       OP(M, AddConstraintLinearSparse)},
      kAfterDtor);
  // The model's own operations are reached through an IModel pointer too.
  EXPECT_EQ(slot_in<IModel>(&IModel::RemoveGeneralConstraint).index, slot_in<M>(&M::RemoveGeneralConstraint).index);
}

TEST(InterfaceLayout, Handles) {
  // IVariable's own list starts with GetName because its primary part is the named one.
  expect_order({OP(IVariable, GetName), OP(IVariable, SetName), OP(IVariable, SetUpperBound),
                OP(IVariable, GetUpperBound), OP(IVariable, SetLowerBound), OP(IVariable, GetLowerBound),
                OP(IVariable, Remove), OP(IVariable, GetType), OP(IVariable, SetType)},
               kAfterDtor);
  // IConstraint starts with GetErrorCode because its error part is primary. Its own operations
  // follow from Remove onward.
  expect_order({OP(IConstraint, GetErrorCode), OP(IConstraint, GetErrorText), OP(IConstraint, Remove),
                OP(IConstraint, GetLinearExpression), OP(IConstraint, GetQuadExpression),
                OP(IConstraint, SetUpperBound), OP(IConstraint, GetUpperBound), OP(IConstraint, SetLowerBound),
                OP(IConstraint, GetLowerBound), OP(IConstraint, GetRange), OP(IConstraint, SetRange)},
               kAfterDtor);
  expect_order(
      {OP(IGeneralConstraint, GetErrorCode), OP(IGeneralConstraint, GetErrorText), OP(IGeneralConstraint, Remove),
       OP(IGeneralConstraint, GetExpression), OP(IGeneralConstraint, GetVariable)},
      kAfterDtor);
}

TEST(InterfaceLayout, Expressions) {
  using L = ILinearExpression;
  // Release at kAfterDtor in part 0 confirms that the releasable part is primary here, as in
  // BasePartsSitInTheirOrder.
  expect_order(
      {OP(L, Release), OP(L, GetTermsCount), OP(L, GetTermVariable), OP(L, GetTermVariableIndex), OP(L, GetTermCoeff),
       OP(L, SetTermCoeff), OP(L, GetConstant), OP(L, SetConstant), OP(L, AddConstant), OP(L, AddTerm),
       OP(L, AddExpression), OP(L, RemoveTerm), OP(L, RemoveVariable), OP(L, GetQuadPart), OP(L, CreateFreeCopy)},
      kAfterDtor);
  using Q = IQuadExpression;
  expect_order({OP(Q, Release), OP(Q, GetTermsCount), OP(Q, GetTermVariable1), OP(Q, GetTermVariable1Index),
                OP(Q, GetTermVariable2), OP(Q, GetTermVariable2Index), OP(Q, GetTermCoeff), OP(Q, SetTermCoeff),
                OP(Q, AddTerm), OP(Q, AddExpression), OP(Q, RemoveTerm), OP(Q, GetLinearPart), OP(Q, CreateFreeCopy)},
               kAfterDtor);
  using G = IGeneralExpression;
  expect_order(
      {OP(G, Release), OP(G, GetType), OP(G, GetConstant), OP(G, GetVariable), OP(G, GetExprCount), OP(G, GetArity),
       OP(G, GetExpr), OP(G, SetExpr), OP(G, AddExpr), OP(G, RemoveExpr), OP(G, CreateFreeCopy)},
      kAfterDtor);
}

TEST(InterfaceLayout, Results) {
  using R = ISolveResultEx;
  // The list is checked through ISolveResultEx, so the three array getters after WriteSolution
  // must extend the base result's table at its end.
  expect_order({OP(R, Release),
                OP(R, GetSolveResult),
                OP(R, GetSolutionStatus),
                OP(R, GetRelativeGap),
                OP(R, GetIterationsCount),
                OP(R, GetProcessedNodesCount),
                OP(R, GetObjectiveFunctionValue),
                OP(R, GetBestBoundValue),
                OP(R, GetSolveTime),
                OP(R, GetVariableValue),
                OP(R, GetVariableValueByName),
                OP(R, GetDualValue),
                OP(R, GetDualValueByName),
                OP(R, GetReducedCost),
                OP(R, GetReducedCostByName),
                OP(R, GetExpressionValueLinear),
                OP(R, GetExpressionValueQuad),
                OP(R, WriteSolution),
                OP(R, GetValuesArray),
                OP(R, GetDualValuesArray),
                OP(R, GetReducedCostsArray)},
               kAfterDtor);
  using I = IComputeIisResult;
  expect_order({OP(I, Release), OP(I, GetComputeIisResult), OP(I, GetModelStatus), OP(I, GetMinimal),
                OP(I, GetNumConstraints), OP(I, GetNumBounds), OP(I, GetComputeIisTime), OP(I, WriteIis)},
               kAfterDtor);
}

TEST(InterfaceLayout, CallbacksAndImportExport) {
  // A single operation after the destructor entries.
  expect_order({OP(ILogCallback, Log)}, kAfterDtor);
  // The reporter's operations come before its destructor.
  expect_order({OP(IProgressReporter, Start), OP(IProgressReporter, Report), OP(IProgressReporter, IsFinished),
                OP(IProgressReporter, SetTotal)},
               0);
  // Release comes last in this table, after the three model operations.
  expect_order({OP(IModelImportExport, ReadModel), OP(IModelImportExport, GetModel), OP(IModelImportExport, WriteModel),
                OP(IModelImportExport, Release)},
               kAfterDtor);
}

// Enumerations cross the interfaces as 32-bit ints with these values.
TEST(InterfaceLayout, EnumerationValues) {
  // Both fields are int, so each enumerator is converted before it is compared.
  struct Case {
    int value;
    int expected;
  };
  const Case cases[] = {
      {continuous, 0},
      {binary, 1},
      {integer, 2},
      {semicontinuous, 3},
      {semiinteger, 4},
      {equal, 0},
      {less_equal, 1},
      {greater_equal, 2},
      {minimize, 0},
      {maximize, 1},
      {invalid_solution, 0},
      {optimal, 1},
      {feasible, 2},
      {infeasible, 3},
      {unbounded, 4},
      {infeasible_or_unbounded, 5},
      {imprecise, 6},
      {success, 0},
      {fail, 1},
      {remote_invalid_api_key, 2},
      {remote_api_key_not_set, 3},
      {remote_time_amount_is_over, 4},
      {remote_time_per_calc_violated, 5},
      {remote_fail, 6},
      {constant, 0},
      {variable, 1},
      {minus, 2},
      {plus, 3},
      {divide, 4},
      {multiply, 5},
      {func_square_root, 6},
      {func_sqr, 7},
      {func_pow, 8},
      {func_exp, 9},
      {func_log, 10},
      {func_log2, 11},
      {func_log10, 12},
      {func_sin, 13},
      {func_cos, 14},
      {func_tan, 15},
      {func_logistic, 16},
      {func_tanh, 17},
      {func_signpow, 18},
      {AUTO, -1},
      {FULL_START_ONLY, -2},
      {DISABLED, -3},
  };
  // Each expected value is fixed, so renumbering any enumerator fails here.
  for (const Case& c : cases) EXPECT_EQ(c.value, c.expected);
  // Checked at compile time: each enumeration must be 4 bytes to match the 32-bit ints that cross
  // the interfaces.
  static_assert(sizeof(variable_type) == 4 && sizeof(constraint_sense) == 4 && sizeof(objective_sense) == 4 &&
                    sizeof(solution_status) == 4 && sizeof(solve_result) == 4 && sizeof(gen_expr_type) == 4 &&
                    sizeof(MipStartCompletion) == 4,
                "enumerations are int-sized");
}

}  // namespace
