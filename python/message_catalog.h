#pragma once

// The module's message catalog: the library's catalog type and Russian table
// (both compiled into the module) with English and Chinese tables of the
// module's own. The module reads only entries 141 to 164, the texts of its
// argument errors.

#include "core/message_catalog.h"

namespace velquorapy {

using velquora::cpp_impl::CatalogTable;
using velquora::cpp_impl::kCatalogSize;
using velquora::cpp_impl::MessageCatalog;

extern CatalogTable& kEnglishCatalog;
extern CatalogTable& kChineseCatalog;

}  // namespace velquorapy
