#pragma once

// The library is built with hidden visibility; only what carries this mark is
// reachable from the programs and the Python module that load it.
#define VELQUORA_API __attribute__((visibility("default")))
