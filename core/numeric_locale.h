#pragma once

namespace velquora::cpp_impl {

// Once per process: when the C library's decimal point is not ".", switches
// LC_NUMERIC to "C" so that numbers in files read and write the same
// everywhere. Later calls do nothing; a failure of the once mechanism
// propagates as std::system_error.
void ensure_period_decimal_point();

}  // namespace velquora::cpp_impl
