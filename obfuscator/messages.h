/*
 * Fixed Russian texts for the command line: the parser's option descriptions, then printf-style
 * messages, most of which take one %s holding a file path.
 */
#pragma once

// The program's own texts, printed to standard output. They are fixed: the
// program prints no message of the library's catalog.

namespace velquora::obfuscator {

inline constexpr const char* kOptionsDescription = "VelQuora Obfuscator options";
inline constexpr const char* kSourceDescription = "Файл модели для обфускации, LP или MPS.";
inline constexpr const char* kTargetDescription = "Путь к обработанному файлу, LP или MPS.";
inline constexpr const char* kHelpDescription = "Вывод помощи по командной строке.";

// Its %s receives the parser's own error text, not a path.
inline constexpr const char* kParseErrorMessage = "Ошибка разбора командной строки: %s\n";
// Unlike the other messages, it has neither a %s nor a trailing newline.
inline constexpr const char* kSourceMissingMessage = "Укажите путь к файлу .mps|.lp.";
inline constexpr const char* kNoSuchSourceMessage = "ОШИБКА: Файл [%s] не существует\n";
inline constexpr const char* kTargetExistsMessage = "ОШИБКА: Файл [%s] уже существует\n";
// Its %s is filled with an option name, which the text prefixes with two dashes.
inline constexpr const char* kNoDefaultTargetMessage =
    "ОШИБКА: Невозможно сгенерировать имя результирующего файла. Укажите его вручную через параметр --%s\n";
inline constexpr const char* kReadFailedMessage = "ОШИБКА: Невозможно прочитать файл [%s]\n";
inline constexpr const char* kWriteFailedMessage = "ОШИБКА: Невозможно записать файл [%s]\n";
inline constexpr const char* kWrittenMessage = "Файл [%s] успешно записан\n";

}  // namespace velquora::obfuscator
