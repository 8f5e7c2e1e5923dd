/*
 * C entry points that build and walk general expression trees. The creators run in c_boundary_free
 * with no handle. Leaves come from a linear or quadratic expression, a variable or a constant.
 * Inner nodes come from an int type code with one or two operand handles. The other functions
 * forward to the node's own method inside c_boundary, with 0, 0.0 or null as the fallback result.
 */
#include "velquora/c/general_expression.h"
#include "core/error_info.h"
#include "velquora/factories.h"

using velquora::gen_expr_type;
using velquora::cpp_impl::c_boundary;
using velquora::cpp_impl::c_boundary_free;
using velquora::cpp_impl::c_error_code;
using velquora::cpp_impl::c_error_text;
using G = VelquoraGeneralExpression;

extern "C" {

// The int is turned into gen_expr_type with a plain cast, so callers pass that enum's numeric
// codes; the unary and binary creators do the same.
G* GeneralExpression_Create(int t) {
  return c_boundary_free(nullptr, [&] { return CreateGeneralExpression(gen_expr_type(t)); });
}
G* GeneralExpression_CreateFromLinear(const VelquoraLinearExpression* e) {
  return c_boundary_free(nullptr, [&] { return CreateGeneralExpression(e); });
}
G* GeneralExpression_CreateFromQuad(const VelquoraQuadExpression* e) {
  return c_boundary_free(nullptr, [&] { return CreateGeneralExpression(e); });
}
G* GeneralExpression_CreateFromVariable(const VelquoraVariable* v) {
  return c_boundary_free(nullptr, [&] { return CreateGeneralExpression(v); });
}
G* GeneralExpression_CreateFromConstant(double value) {
  return c_boundary_free(nullptr, [&] { return CreateGeneralExpression(value); });
}
G* GeneralExpression_CreateUnary(int t, const G* a) {
  return c_boundary_free(nullptr, [&] { return CreateGeneralExpression(gen_expr_type(t), a); });
}
G* GeneralExpression_CreateBinary(int t, const G* a, const G* b) {
  return c_boundary_free(nullptr, [&] { return CreateGeneralExpression(gen_expr_type(t), a, b); });
}
void GeneralExpression_Release(G* g) {
  c_boundary(g, [&] { g->Release(); });
}
int GeneralExpression_GetErrorCode(G* g) { return c_error_code(g); }
const char* GeneralExpression_GetErrorText(G* g) { return c_error_text(g); }
// The enum goes back to C as its int value, with 0 as the fallback given to c_boundary.
int GeneralExpression_GetType(G* g) {
  return c_boundary(g, 0, [&] { return static_cast<int>(g->GetType()); });
}
double GeneralExpression_GetConstant(G* g) {
  return c_boundary(g, 0.0, [&] { return g->GetConstant(); });
}
VelquoraVariable* GeneralExpression_GetVariable(G* g) {
  return c_boundary(g, nullptr, [&] { return g->GetVariable(); });
}
// Child count and arity come from two separate methods, and both pass 0 as the fallback.
int GeneralExpression_GetExprCount(G* g) {
  return c_boundary(g, 0, [&] { return g->GetExprCount(); });
}
int GeneralExpression_GetArity(G* g) {
  return c_boundary(g, 0, [&] { return g->GetArity(); });
}
G* GeneralExpression_GetExpr(G* g, int i) {
  return c_boundary(g, nullptr, [&] { return g->GetExpr(i); });
}
void GeneralExpression_SetExpr(G* g, int i, const G* value) {
  c_boundary(g, [&] { g->SetExpr(i, value); });
}
void GeneralExpression_AddExpr(G* g, const G* value) {
  c_boundary(g, [&] { g->AddExpr(value); });
}
void GeneralExpression_RemoveExpr(G* g, int i) {
  c_boundary(g, [&] { g->RemoveExpr(i); });
}
// The copy is a new handle made by the node's own method, with null as the fallback.
G* GeneralExpression_CreateFreeCopy(G* g) {
  return c_boundary(g, nullptr, [&] { return g->CreateFreeCopy(); });
}

}  // extern "C"
