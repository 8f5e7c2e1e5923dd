/*
 * Exposes a model variable to C. Each function runs its member call on the handle inside
 * c_boundary, and the type crosses as an int cast to and from velquora::variable_type with no
 * check here.
 */
#include "velquora/c/variable.h"
#include "core/error_info.h"
#include "velquora/variable.h"

using velquora::cpp_impl::c_boundary;
using velquora::cpp_impl::c_error_code;
using velquora::cpp_impl::c_error_text;

extern "C" {

const char* Variable_GetName(VelquoraVariable* v) {
  return c_boundary(v, nullptr, [&] { return v->GetName(); });
}
void Variable_SetName(VelquoraVariable* v, const char* name) {
  c_boundary(v, [&] { v->SetName(name); });
}
void Variable_Release(VelquoraVariable* v) {
  c_boundary(v, [&] { v->Release(); });
}
int Variable_GetErrorCode(VelquoraVariable* v) { return c_error_code(v); }
const char* Variable_GetErrorText(VelquoraVariable* v) { return c_error_text(v); }
void Variable_SetUpperBound(VelquoraVariable* v, double value) {
  c_boundary(v, [&] { v->SetUpperBound(value); });
}
double Variable_GetUpperBound(VelquoraVariable* v) {
  // Both bound getters fall back to 0.0, which is also a valid bound.
  return c_boundary(v, 0.0, [&] { return v->GetUpperBound(); });
}
void Variable_SetLowerBound(VelquoraVariable* v, double value) {
  c_boundary(v, [&] { v->SetLowerBound(value); });
}
double Variable_GetLowerBound(VelquoraVariable* v) {
  return c_boundary(v, 0.0, [&] { return v->GetLowerBound(); });
}
void Variable_Remove(VelquoraVariable* v) {
  c_boundary(v, [&] { v->Remove(); });
}
// 0 is both the fallback and a possible cast type value.
int Variable_GetType(VelquoraVariable* v) {
  return c_boundary(v, 0, [&] { return static_cast<int>(v->GetType()); });
}
void Variable_SetType(VelquoraVariable* v, int type) {
  c_boundary(v, [&] { v->SetType(static_cast<velquora::variable_type>(type)); });
}

}  // extern "C"
