#pragma once

#include <cstddef>
#include <cstdint>

#include "velquora/base.h"

namespace velquora {

class IVariable;
class IConstraint;
class ILinearExpression;
class IQuadExpression;

// The result of a solve: codes, counts, objective, values, duals and reduced
// costs by object or by name.
class ISolveResult : public IReleasable, public IErrorInfo {
 public:
  virtual solve_result GetSolveResult() = 0;
  virtual solution_status GetSolutionStatus() = 0;
  virtual double GetRelativeGap() = 0;
  virtual int GetIterationsCount() = 0;
  virtual std::int64_t GetProcessedNodesCount() = 0;
  virtual double GetObjectiveFunctionValue() = 0;
  virtual double GetBestBoundValue() = 0;
  virtual double GetSolveTime() = 0;
  virtual double GetVariableValue(const IVariable* variable) = 0;
  virtual double GetVariableValueByName(const char* name) = 0;
  virtual double GetDualValue(const IConstraint* constraint) = 0;
  virtual double GetDualValueByName(const char* name) = 0;
  virtual double GetReducedCost(const IVariable* variable) = 0;
  virtual double GetReducedCostByName(const char* name) = 0;
  virtual double GetExpressionValueLinear(const ILinearExpression* expression) = 0;
  virtual double GetExpressionValueQuad(const IQuadExpression* expression) = 0;
  virtual void WriteSolution(const char* file_name) = 0;

 protected:
  ~ISolveResult() override = default;
};

// Whole arrays of a result. Each stores the number of entries through count
// (when not null) and returns an array owned by the result.
class ISolveResultEx : public ISolveResult {
 public:
  virtual const double* GetValuesArray(std::size_t* count) = 0;
  virtual const double* GetDualValuesArray(std::size_t* count) = 0;
  virtual const double* GetReducedCostsArray(std::size_t* count) = 0;

 protected:
  ~ISolveResultEx() override = default;
};

// The result of an irreducible infeasible subsystem computation.
class IComputeIisResult : public IReleasable, public IErrorInfo {
 public:
  virtual int GetComputeIisResult() = 0;
  virtual int GetModelStatus() = 0;
  virtual bool GetMinimal() = 0;
  virtual int GetNumConstraints() = 0;
  virtual int GetNumBounds() = 0;
  virtual double GetComputeIisTime() = 0;
  virtual void WriteIis(const char* file_name) = 0;

 protected:
  ~IComputeIisResult() override = default;
};

}  // namespace velquora
