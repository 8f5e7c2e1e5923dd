/*
 * Prints a remote failure through the session printer; only the two API-key failures also set the
 * status text, while any other failure prints the catalog prefix followed by the failure.
 */
#include "cloud/remote_error.h"

#include "cloud/session_log.h"
#include "core/catalog_ids.h"
#include "core/message_catalog.h"

namespace velquora::cpp_impl {

void report_remote_error(const std::string& failure, std::string& status) {
  if (failure == "invalid_api_key") {
    status = failure;
    session_log_catalog_message(kInvalidApiKeyMessage);
  } else if (failure == "api_key_not_set") {
    status = failure;
    session_log_catalog_message(kApiKeyNotSetMessage);
  } else {
    session_log_write(MessageCatalog::get_message(kRemoteErrorPrefixMessage) + failure + "\n");
  }
}

}  // namespace velquora::cpp_impl
