#pragma once

// The catalog's locale step: the character-type locale named after the
// catalog's language, but never a character set other than UTF-8.

namespace velquora::cpp_impl {

// Sets LC_CTYPE to name; when that succeeds with a code set other than UTF-8
// the previous LC_CTYPE is put back. Returns whether the new locale stayed.
bool set_ctype_locale_utf8_only(const char* name);

}  // namespace velquora::cpp_impl
