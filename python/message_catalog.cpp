#include "python/message_catalog.h"

namespace velquora::cpp_impl {

// The module's tables by language; the instance and its locale step are the
// library's code, compiled into the module (core/message_catalog.cpp).
const CatalogTable& MessageCatalog::table_of(int32_t language) {
  switch (language) {
    case 1: return velquorapy::kEnglishCatalog;
    case 2: return velquorapy::kChineseCatalog;
    default: return kRussianCatalog;
  }
}

}  // namespace velquora::cpp_impl
