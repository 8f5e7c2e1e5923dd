/*
 * Exposes the quadratic expression to C. Each function runs its member call on the handle inside
 * c_boundary with a fallback of the result's type, and creation uses c_boundary_free because no
 * handle exists yet.
 */
#include "velquora/c/quad_expression.h"
#include "core/error_info.h"
#include "velquora/factories.h"

using velquora::cpp_impl::c_boundary;
using velquora::cpp_impl::c_boundary_free;
using velquora::cpp_impl::c_error_code;
using velquora::cpp_impl::c_error_text;
using Q = VelquoraQuadExpression;
using V = VelquoraVariable;

extern "C" {

Q* QuadExpression_Create(void) {
  return c_boundary_free(nullptr, [] { return CreateQuadExpression(); });
}
void QuadExpression_Release(Q* q) {
  c_boundary(q, [&] { q->Release(); });
}
int QuadExpression_GetErrorCode(Q* q) { return c_error_code(q); }
const char* QuadExpression_GetErrorText(Q* q) { return c_error_text(q); }
int QuadExpression_GetTermsCount(Q* q) {
  return c_boundary(q, 0, [&] { return q->GetTermsCount(); });
}
V* QuadExpression_GetTermVariable1(Q* q, int i) {
  return c_boundary(q, nullptr, [&] { return q->GetTermVariable1(i); });
}
int QuadExpression_GetTermVariable1Index(Q* q, int i) {
  // The variable index getters fall back to -1 rather than 0, so a failure cannot be read as index
  // 0.
  return c_boundary(q, -1, [&] { return q->GetTermVariable1Index(i); });
}
V* QuadExpression_GetTermVariable2(Q* q, int i) {
  return c_boundary(q, nullptr, [&] { return q->GetTermVariable2(i); });
}
int QuadExpression_GetTermVariable2Index(Q* q, int i) {
  return c_boundary(q, -1, [&] { return q->GetTermVariable2Index(i); });
}
double QuadExpression_GetTermCoeff(Q* q, int i) {
  return c_boundary(q, 0.0, [&] { return q->GetTermCoeff(i); });
}
void QuadExpression_SetTermCoeff(Q* q, int i, double c) {
  c_boundary(q, [&] { q->SetTermCoeff(i, c); });
}
void QuadExpression_AddTerm(Q* q, const V* a, const V* b, double c) {
  c_boundary(q, [&] { q->AddTerm(a, b, c); });
}
// other is added scaled by m; here m is a multiplier.
void QuadExpression_AddExpression(Q* q, const Q* other, double m) {
  c_boundary(q, [&] { q->AddExpression(other, m); });
}
void QuadExpression_RemoveTerm(Q* q, int i) {
  c_boundary(q, [&] { q->RemoveTerm(i); });
}
VelquoraLinearExpression* QuadExpression_GetLinearPart(Q* q) {
  return c_boundary(q, nullptr, [&] { return q->GetLinearPart(); });
}
// Returns a new Q handle from CreateFreeCopy rather than q itself.
Q* QuadExpression_CreateFreeCopy(Q* q) {
  return c_boundary(q, nullptr, [&] { return q->CreateFreeCopy(); });
}

}  // extern "C"
