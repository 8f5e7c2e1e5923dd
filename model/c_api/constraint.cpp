/*
 * Exposes constraint handles to C. Each function forwards to the handle's C++ method inside
 * c_boundary. The two creators have no handle yet, so they run inside c_boundary_free with null in
 * its place. Getters hand c_boundary a fallback value along with the call, and the error code and
 * text are read through c_error_code and c_error_text.
 */
#include <limits>

#include "core/error_info.h"
#include "velquora/c/constraint.h"
#include "velquora/factories.h"

using velquora::constraint_sense;
using velquora::cpp_impl::c_boundary;
using velquora::cpp_impl::c_boundary_free;
using velquora::cpp_impl::c_error_code;
using velquora::cpp_impl::c_error_text;
using C = VelquoraConstraint;

namespace {
// The fallback for Constraint_GetRange, unlike the 0.0 the bound getters pass.
constexpr double kInf = std::numeric_limits<double>::infinity();
}  // namespace

extern "C" {

// The int sense is cast straight to constraint_sense, so C callers pass that enum's numeric
// values; the quadratic creator does the same.
C* Constraint_CreateFromLinear(VelquoraLinearExpression* e, int sense, double rhs) {
  return c_boundary_free(nullptr, [&] { return CreateConstraint(e, static_cast<constraint_sense>(sense), rhs); });
}
C* Constraint_CreateFromQuad(VelquoraQuadExpression* e, int sense, double rhs) {
  return c_boundary_free(nullptr, [&] { return CreateConstraint(e, static_cast<constraint_sense>(sense), rhs); });
}
void Constraint_Release(C* c) {
  c_boundary(c, [&] { c->Release(); });
}
// The error state is read straight from the handle, outside c_boundary.
int Constraint_GetErrorCode(C* c) { return c_error_code(c); }
const char* Constraint_GetErrorText(C* c) { return c_error_text(c); }
void Constraint_Remove(C* c) {
  c_boundary(c, [&] { c->Remove(); });
}
VelquoraLinearExpression* Constraint_GetLinearExpression(C* c) {
  return c_boundary(c, nullptr, [&] { return c->GetLinearExpression(); });
}
VelquoraQuadExpression* Constraint_GetQuadExpression(C* c) {
  return c_boundary(c, nullptr, [&] { return c->GetQuadExpression(); });
}
void Constraint_SetUpperBound(C* c, double value) {
  c_boundary(c, [&] { c->SetUpperBound(value); });
}
double Constraint_GetUpperBound(C* c) {
  return c_boundary(c, 0.0, [&] { return c->GetUpperBound(); });
}
void Constraint_SetLowerBound(C* c, double value) {
  c_boundary(c, [&] { c->SetLowerBound(value); });
}
double Constraint_GetLowerBound(C* c) {
  return c_boundary(c, 0.0, [&] { return c->GetLowerBound(); });
}
double Constraint_GetRange(C* c) {
  return c_boundary(c, kInf, [&] { return c->GetRange(); });
}
void Constraint_SetRange(C* c, double range) {
  c_boundary(c, [&] { c->SetRange(range); });
}
const char* Constraint_GetName(C* c) {
  return c_boundary(c, nullptr, [&] { return c->GetName(); });
}
void Constraint_SetName(C* c, const char* name) {
  c_boundary(c, [&] { c->SetName(name); });
}

}  // extern "C"
