/*
 * Applies a character-type locale chosen by message_language through setlocale: 2 and 1 pick their
 * own names, and any other value picks Russian.
 */
#include "obfuscator/message_locale.h"

#include <clocale>

namespace velquora::obfuscator {

int message_language = 0;

void set_message_locale() {
  switch (message_language) {
    case 2: std::setlocale(LC_CTYPE, "CN"); break;
    case 1: std::setlocale(LC_CTYPE, "English"); break;
    default: std::setlocale(LC_CTYPE, "Russian");
  }
}

}  // namespace velquora::obfuscator
