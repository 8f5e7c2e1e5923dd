#include "files/names/reserved_words.h"

namespace velquora::cpp_impl {

// LP keywords (the two-word ones by their first word) and the words read as
// "free" or as infinity.
const std::string_view kLpReservedWordList[29] = {
    "minimize", "min",   "minimum", "maximize", "max",  "maximum", "subject",  "such",     "st",   "s.t.",
    "bounds",   "bound", "binary",  "binaries", "bin",  "general", "generals", "integers", "gen",  "semi-continuous",
    "semi",     "semis", "sos",     "end",      "free", "inf",     "infinity", "gencons",  "g.c.",
};

}  // namespace velquora::cpp_impl
