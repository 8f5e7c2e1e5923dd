#include "core/message_catalog.h"

namespace velquora::cpp_impl {

// The library carries the Russian table only: every language reads it.
const CatalogTable& MessageCatalog::table_of(int32_t) { return kRussianCatalog; }

}  // namespace velquora::cpp_impl
