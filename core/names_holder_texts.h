#pragma once

// What the names holder knows about the texts it stores, beyond its members.

namespace velquora::cpp_impl {

// True once a holder has stored a text with a NUL byte inside it: the
// holder's text of such a name (up to its first NUL) can then equal another
// id's text, so ids no longer tell texts apart.
bool names_hold_inner_nul();

}  // namespace velquora::cpp_impl
