// kVelquoraInf and the enumerations. The enumerations are plain C++ enums,
// which pybind11 lets compare equal to ints; members here equal only members
// of the same enumeration.

#include <velquora/base.h>

#include "python/bindings.h"

namespace py = pybind11;

namespace velquorapy {
namespace {

// Two members are equal only if they have the same Python class and the same integer value. A
// member of another enumeration with the same number, or a plain int, compares unequal.
bool same_member(const py::object& a, const py::object& b) {
  // The && short-circuits, so py::int_ is applied only to two objects of the enum's own class. An
  // unrelated operand such as a str is never converted, and so never raises.
  return py::type::handle_of(a).is(py::type::handle_of(b)) && py::int_(a).equal(py::int_(b));
}

// Replaces __eq__ and __ne__; __hash__, which pybind11 set on the class
// itself, stays.
template <typename Enum>
py::enum_<Enum>& same_type_equality(py::enum_<Enum>& e) {
  // Overwrites the __eq__ that pybind11 installed, which accepts ints. is_method makes the first
  // argument the member itself.
  e.attr("__eq__") = py::cpp_function([](const py::object& a, const py::object& b) { return same_member(a, b); },
                                      py::name("__eq__"), py::is_method(e), py::arg("other"));
  // __ne__ is defined as the exact negation, so != always agrees with the new ==.
  e.attr("__ne__") = py::cpp_function([](const py::object& a, const py::object& b) { return !same_member(a, b); },
                                      py::name("__ne__"), py::is_method(e), py::arg("other"));
  // Returned for chaining; the calls below ignore it.
  return e;
}

}  // namespace

void bind_enumerations(py::module_& m) {
  // Exposed as a Python float at module level.
  m.attr("kVelquoraInf") = velquora::kVelquoraInf;

  // Only this enumeration has py::arithmetic, which adds pybind11's integer-style operators. None
  // of the enumerations call export_values, so members are reached only as Class.member.
  py::enum_<velquora::MipStartCompletion> mip_start(m, "MipStartCompletion", py::arithmetic());
  mip_start.value("AUTO", velquora::AUTO)
      .value("FULL_START_ONLY", velquora::FULL_START_ONLY)
      .value("DISABLED", velquora::DISABLED);
  // Applied after all values are added, like every call of this kind below.
  same_type_equality(mip_start);

  // solve_result reports how the remote call ended, as distinct from solution_status, which
  // describes the model's solution.
  py::enum_<velquora::solve_result> result(m, "solve_result");
  result.value("success", velquora::success)
      .value("fail", velquora::fail)
      .value("remote_invalid_api_key", velquora::remote_invalid_api_key)
      .value("remote_api_key_not_set", velquora::remote_api_key_not_set)
      .value("remote_time_amount_is_over", velquora::remote_time_amount_is_over)
      .value("remote_time_per_calc_violated", velquora::remote_time_per_calc_violated)
      .value("remote_fail", velquora::remote_fail);
  same_type_equality(result);

  py::enum_<velquora::solution_status> status(m, "solution_status");
  status.value("invalid_solution", velquora::invalid_solution)
      .value("optimal", velquora::optimal)
      .value("feasible", velquora::feasible)
      .value("infeasible", velquora::infeasible)
      .value("unbounded", velquora::unbounded)
      .value("infeasible_or_unbounded", velquora::infeasible_or_unbounded)
      .value("imprecise", velquora::imprecise);
  // With the replaced equality, solve_result.success and solution_status.optimal compare unequal
  // even if their integer values match.
  same_type_equality(status);

  py::enum_<velquora::variable_type> var_type(m, "variable_type");
  var_type.value("continuous", velquora::continuous)
      .value("binary", velquora::binary)
      .value("integer", velquora::integer)
      .value("semicontinuous", velquora::semicontinuous)
      .value("semiinteger", velquora::semiinteger);
  same_type_equality(var_type);

  py::enum_<velquora::objective_sense> sense(m, "objective_sense");
  sense.value("minimize", velquora::minimize).value("maximize", velquora::maximize);
  same_type_equality(sense);

  py::enum_<velquora::constraint_sense> con_sense(m, "constraint_sense");
  con_sense.value("equal", velquora::equal)
      .value("less_equal", velquora::less_equal)
      .value("greater_equal", velquora::greater_equal);
  same_type_equality(con_sense);

  // Member names here such as plus, minus and multiply stay inside the class, because
  // export_values is not called.
  py::enum_<velquora::gen_expr_type> expr_type(m, "gen_expr_type");
  expr_type.value("constant", velquora::constant)
      .value("variable", velquora::variable)
      .value("minus", velquora::minus)
      .value("plus", velquora::plus)
      .value("divide", velquora::divide)
      .value("multiply", velquora::multiply)
      .value("func_square_root", velquora::func_square_root)
      .value("func_sqr", velquora::func_sqr)
      .value("func_pow", velquora::func_pow)
      .value("func_exp", velquora::func_exp)
      .value("func_log", velquora::func_log)
      .value("func_log2", velquora::func_log2)
      .value("func_log10", velquora::func_log10)
      .value("func_sin", velquora::func_sin)
      .value("func_cos", velquora::func_cos)
      .value("func_tan", velquora::func_tan)
      .value("func_logistic", velquora::func_logistic)
      .value("func_tanh", velquora::func_tanh)
      .value("func_signpow", velquora::func_signpow);
  // Last registration; it leaves kVelquoraInf and all seven enumerations in place for the families
  // bound after it.
  same_type_equality(expr_type);
}

}  // namespace velquorapy
