#pragma once

#include <cstdint>
#include <string>

#include "cloud/service/remote_result_data.h"

namespace nimbarest {

// Downloads the result text (into data.solution) and the details of a
// calculation that is done. When either fails, the state text is cleared
// before the failure leaves, so the result reads as failed, never as a
// success with values missing.
void download_result(RemoteResultData& data, const std::string& calc_uid, std::int32_t timeout);

}  // namespace nimbarest
