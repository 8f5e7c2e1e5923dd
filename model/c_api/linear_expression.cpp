/*
 * C entry points for linear expressions. LinearExpression_Create builds one through
 * c_boundary_free without a handle. Every other function calls the handle's method of the same
 * name inside c_boundary. Getters pass a fallback for the C result: 0 or 0.0 for counts and
 * values, null for handles and names.
 */
#include "velquora/c/linear_expression.h"
#include "core/error_info.h"
#include "velquora/factories.h"

using velquora::cpp_impl::c_boundary;
using velquora::cpp_impl::c_boundary_free;
using velquora::cpp_impl::c_error_code;
using velquora::cpp_impl::c_error_text;
using E = VelquoraLinearExpression;
using V = VelquoraVariable;

extern "C" {

// Nothing to capture, since the creator takes no arguments.
E* LinearExpression_Create(void) {
  return c_boundary_free(nullptr, [] { return CreateLinearExpression(); });
}
void LinearExpression_Release(E* e) {
  c_boundary(e, [&] { e->Release(); });
}
int LinearExpression_GetErrorCode(E* e) { return c_error_code(e); }
const char* LinearExpression_GetErrorText(E* e) { return c_error_text(e); }
int LinearExpression_GetTermsCount(E* e) {
  return c_boundary(e, 0, [&] { return e->GetTermsCount(); });
}
V* LinearExpression_GetTermVariable(E* e, int i) {
  return c_boundary(e, nullptr, [&] { return e->GetTermVariable(i); });
}
// The fallback is -1 rather than 0, because 0 is the first variable position and a caller must be
// able to tell the two apart.
int LinearExpression_GetTermVariableIndex(E* e, int i) {
  return c_boundary(e, -1, [&] { return e->GetTermVariableIndex(i); });
}
double LinearExpression_GetTermCoeff(E* e, int i) {
  return c_boundary(e, 0.0, [&] { return e->GetTermCoeff(i); });
}
void LinearExpression_SetTermCoeff(E* e, int i, double c) {
  c_boundary(e, [&] { e->SetTermCoeff(i, c); });
}
double LinearExpression_GetConstant(E* e) {
  return c_boundary(e, 0.0, [&] { return e->GetConstant(); });
}
void LinearExpression_SetConstant(E* e, double value) {
  c_boundary(e, [&] { e->SetConstant(value); });
}
void LinearExpression_AddConstant(E* e, double value) {
  c_boundary(e, [&] { e->AddConstant(value); });
}
// Terms are added by variable handle, but RemoveTerm takes a term position and RemoveVariable a
// handle.
void LinearExpression_AddTerm(E* e, const V* v, double c) {
  c_boundary(e, [&] { e->AddTerm(v, c); });
}
void LinearExpression_AddExpression(E* e, const E* other, double m) {
  c_boundary(e, [&] { e->AddExpression(other, m); });
}
void LinearExpression_RemoveTerm(E* e, int i) {
  c_boundary(e, [&] { e->RemoveTerm(i); });
}
void LinearExpression_RemoveVariable(E* e, const V* v) {
  c_boundary(e, [&] { e->RemoveVariable(v); });
}
// Hands back a quadratic expression handle from the expression's own method, with null as the
// fallback.
VelquoraQuadExpression* LinearExpression_GetQuadPart(E* e) {
  return c_boundary(e, nullptr, [&] { return e->GetQuadPart(); });
}
E* LinearExpression_CreateFreeCopy(E* e) {
  return c_boundary(e, nullptr, [&] { return e->CreateFreeCopy(); });
}
const char* LinearExpression_GetName(E* e) {
  return c_boundary(e, nullptr, [&] { return e->GetName(); });
}
void LinearExpression_SetName(E* e, const char* name) {
  c_boundary(e, [&] { e->SetName(name); });
}

}  // extern "C"
