#pragma once

namespace velquora::obfuscator {

// The language of the program's messages: 0 Russian, 1 English, 2 Chinese.
// Only Russian texts exist, so it stays 0; it chooses the character-type
// locale alone.
extern int message_language;

// Sets the character-type locale named after the message language. Systems
// without a locale of that name keep theirs; nothing depends on the result.
void set_message_locale();

}  // namespace velquora::obfuscator
