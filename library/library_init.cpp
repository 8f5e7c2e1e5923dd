// What the library keeps for the whole process is in place once it is
// loaded, before any exported function can run. Each piece guards its own
// construction (and registers its destruction at exit); this one
// initialiser only makes sure every piece has been built.

#include "cloud/service/client_state.h"
#include "core/message_catalog.h"
#include "files/lp/lp_keywords.h"
#include "model/model_log_callback.h"
#include "velquora/names_holder.h"

namespace velquora::cpp_impl {

namespace {

struct LibraryInit {
  LibraryInit() {
    // Language 0 with the Russian table; the character-type locale step
    // keeps the process on UTF-8.
    MessageCatalog::instance();
    get_names_holder();
    init_lp_keywords();
    // Starts from the default service address.
    nimbarest::client_state();
    init_log_adapter_map();
  }
};

const LibraryInit library_init;

}  // namespace

}  // namespace velquora::cpp_impl
