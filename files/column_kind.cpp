/*
 * Maps a record's variable type to the writers' ColumnKind, folding binary into integer and
 * sending any unlisted type to continuous.
 */
#include "files/column_kind.h"

#include "velquora/base.h"

namespace velquora::cpp_impl {

ColumnKind column_kind(std::int32_t type) {
  switch (type) {
    case binary:
    case integer: return ColumnKind::integer;
    case semicontinuous: return ColumnKind::semicontinuous;
    case semiinteger: return ColumnKind::semiinteger;
    default: return ColumnKind::continuous;
  }
}

}  // namespace velquora::cpp_impl
