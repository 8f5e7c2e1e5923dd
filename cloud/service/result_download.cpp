/*
 * Fetches a finished calculation's solution and then its details, each with retries, filling
 * `data` in place.
 */
#include "cloud/service/result_download.h"

#include "cloud/service/service_requests.h"

namespace nimbarest {

void download_result(RemoteResultData& data, const std::string& calc_uid, std::int32_t timeout) {
  try {
    // A failure reading the details leaves the solution already stored.
    velquora::cpp_impl::read_solution_text(data.solution, get_with_retries(calc_uid, "result", timeout));
    read_details(data, get_with_retries(calc_uid, "details", timeout));
  } catch (...) {
    data.state_text.clear();
    throw;
  }
}

}  // namespace nimbarest
