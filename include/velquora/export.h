#pragma once

/* The library is built with hidden visibility; only what carries this mark is
   reachable from the programs and the Python module that load it. C89 and
   C++ both read this header, so it keeps to C comments. */
#define VELQUORA_API __attribute__((visibility("default")))
