/*
 * C entry points for general constraints, each binding a variable to a general expression.
 * Creation runs in c_boundary_free with no handle. Every other function forwards to the handle's
 * method inside c_boundary, with null as the fallback where a result is returned.
 */
#include "velquora/c/general_constraint.h"
#include "core/error_info.h"
#include "velquora/factories.h"

using velquora::cpp_impl::c_boundary;
using velquora::cpp_impl::c_boundary_free;
using velquora::cpp_impl::c_error_code;
using velquora::cpp_impl::c_error_text;
using C = VelquoraGeneralConstraint;

extern "C" {

// The expression, variable and name go through unchanged, and the new constraint handle goes back
// to the C caller.
C* GeneralConstraint_Create(const VelquoraGeneralExpression* e, const VelquoraVariable* v, const char* name) {
  return c_boundary_free(nullptr, [&] { return CreateGeneralConstraint(e, v, name); });
}
void GeneralConstraint_Release(C* c) {
  c_boundary(c, [&] { c->Release(); });
}
int GeneralConstraint_GetErrorCode(C* c) { return c_error_code(c); }
const char* GeneralConstraint_GetErrorText(C* c) { return c_error_text(c); }
const char* GeneralConstraint_GetName(C* c) {
  return c_boundary(c, nullptr, [&] { return c->GetName(); });
}
void GeneralConstraint_SetName(C* c, const char* name) {
  c_boundary(c, [&] { c->SetName(name); });
}
VelquoraGeneralExpression* GeneralConstraint_GetExpression(C* c) {
  return c_boundary(c, nullptr, [&] { return c->GetExpression(); });
}
VelquoraVariable* GeneralConstraint_GetVariable(C* c) {
  return c_boundary(c, nullptr, [&] { return c->GetVariable(); });
}
void GeneralConstraint_Remove(C* c) {
  c_boundary(c, [&] { c->Remove(); });
}

}  // extern "C"
