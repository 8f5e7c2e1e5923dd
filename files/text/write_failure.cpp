/*
 * Logs the writers' two failure reports as errors from the message catalog, with a null path shown
 * as empty text; both return false, so a writer can return the report itself as its result.
 */
#include "files/text/write_failure.h"

#include "core/catalog_ids.h"
#include "core/format.h"
#include "core/message_catalog.h"

namespace velquora::cpp_impl {

namespace {
const char* shown_path(const char* path) { return path == nullptr ? "" : path; }
}  // namespace

bool report_unopenable_file(const VelquoraLogOptions& log, const char* path) {
  log_catalog_message(log, LogMessageType::error, kCannotOpenFileMessage, shown_path(path));
  return false;
}

bool report_unwritable_file(const VelquoraLogOptions& log, const char* path) {
  log_message(log, LogMessageType::error, "%s\n",
              format_string(MessageCatalog::get_message(kUnwritableFileMessage), shown_path(path)).c_str());
  return false;
}

}  // namespace velquora::cpp_impl
