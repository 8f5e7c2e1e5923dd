#pragma once

// What the remote client shows before it asks for a calculation, through
// its printer (cloud/session_log.h).

namespace velquora::cpp_impl {

// "Запуск Nimbarest" and an empty line.
void print_start_banner();

// The client's settings as "name : value" lines, in the maps' order: the
// strings but the solver and the service address, then the doubles and the
// ints as "%g" gives them in the C locale. The proxy is shown without its
// user information.
void print_launch_parameters();

}  // namespace velquora::cpp_impl
