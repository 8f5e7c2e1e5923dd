#pragma once

/* C interface: functions named by object family (Model_, Variable_, ...) that
   take the object's handle first. Failures never leave as exceptions: each
   family's GetErrorCode / GetErrorText report the last operation's outcome.
   Every function except those two and Release clears the handle's error
   first: read it right after the call, as with errno.
   Enumerations travel as int; velquora/c/enumerations.h names their values.
   A handle a function returns is the caller's, released with its family's
   Release, unless the function says otherwise; texts returned belong to the
   object. */

#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>

#include "velquora/c/enumerations.h"
#include "velquora/export.h"

/* An opaque handle in C is the library's interface pointer in C++, so the
   same declarations serve both languages and the C++ definitions forward
   without casts. */
#ifdef __cplusplus
#define VELQUORA_C_HANDLE(cpp_interface, c_name) \
  namespace velquora {                           \
  class cpp_interface;                           \
  }                                              \
  typedef velquora::cpp_interface c_name;
#else
#define VELQUORA_C_HANDLE(cpp_interface, c_name) typedef struct c_name c_name;
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Positive infinity: the value of an absent bound. */
VELQUORA_API double Velquora_Inf(void);

#ifdef __cplusplus
}
#endif
