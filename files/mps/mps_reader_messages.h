/*
 * Holds the printf format strings the MPS reader logs, one per refusal or warning; each ends in
 * its own newline, so callers add none, and each %s or %i needs a matching argument in the order
 * shown.
 */
#pragma once

// Texts of the MPS reader's messages (printf formats).

namespace velquora::cpp_impl::mps_messages {

// Takes one argument: the repeated row name.
inline constexpr const char* kDuplicateRowName = "Линейные ограничения имеют одинаковые имена \"%s\"\n";
inline constexpr const char* kUnknownRowType = "В разделе ROWS MPS файла найдена сущность типа \"%s\"\n";
inline constexpr const char* kColumnsFormat = "Ошибка в секции COLUMNS MPS файла\n";
inline constexpr const char* kMarker = "Ошибка интегрального маркера в секции COLUMNS MPS файла\n";
inline constexpr const char* kColumnRepeated = "Повторение описания переменной [%s]\n";
// Two arguments, in this order: the column name, then the row name it already has an entry in.
inline constexpr const char* kEntryRepeated =
    "Столбец \"%s\" уже присутствует в строке \"%s\" в секции COLUMNS MPS файла\n";
// Same argument order as kEntryRepeated: the column first, then the row name that was not found.
inline constexpr const char* kEntryUnknownRow =
    "Столбец \"%s\" ссылается на несуществующую строку \"%s\" в секции COLUMNS MPS файла\n";
inline constexpr const char* kRhsFormat = "Неверный формат строки в разделе RHS\n";
inline constexpr const char* kRhsUnknownRow = "Ссылка на несуществующее ограничение \"%s\" в разделе RHS\n";
inline constexpr const char* kRangesFormat = "Неверный формат строки в разделе RANGES\n";
inline constexpr const char* kRangesUnknownRow = "Ссылка на несуществующее ограничение \"%s\" в разделе RANGES\n";
// A warning, not a failure: the range is dropped and reading goes on.
inline constexpr const char* kRangeOnFreeRow = "Диапазон свободной строки \"%s\" в разделе RANGES MPS файла пропущен\n";
inline constexpr const char* kBoundsTooFewFields =
    "Записи в секции BOUNDS MPS файла имеют недостаточное количество столбцов\n";
inline constexpr const char* kBoundsUnknownColumn =
    "Записи в секции BOUNDS MPS ссылаются на несуществующую переменную %s\n";
inline constexpr const char* kBoundsMissingValue = "Для записи %s не указана граница в разделе BOUNDS\n";
inline constexpr const char* kBoundsUnknownType = "Записи в секции BOUNDS MPS файла имеет тип \"%s\"\n";
// Its one argument is the section's keyword, since the same text serves each quadratic section.
inline constexpr const char* kQuadraticZero = "Нулевой коеффициент в разделе %s\n";
// The column name comes first, then the section keyword.
inline constexpr const char* kQuadraticUnknownColumn = "Ссылка на несуществующую переменную %s в разделе %s\n";
inline constexpr const char* kIndicatorsFormat = "Ошибка в секции INDICATORS MPS файла\n";
inline constexpr const char* kIndicatorsUnknownRow =
    "Ссылка не несуществующее ограничение %s в секции INDICATORS MPS файла\n";
inline constexpr const char* kIndicatorsUnknownColumn =
    "Ссылка не несуществующую переменную %s в секции INDICATORS MPS файла\n";
inline constexpr const char* kGenconsFormat = "Неверный формат строки в разделе GENCONS\n";
inline constexpr const char* kGenconsUnknownVariable = "Неизвестная переменная '%s' в разделе GENCONS\n";
inline constexpr const char* kGenconsUnexpectedLine = "Неожиданная строка '%s' в разделе GENCONS\n";
// %i needs an int argument; passing a wider type would be undefined behaviour under printf rules.
inline constexpr const char* kGenconsBadParent = "Неожиданный parent index %i в разделе GENCONS\n";
inline constexpr const char* kObjsenseWord =
    "Неизвестное направление оптимизации \"%s\" в разделе OBJSENSE MPS файла\n";
// The offending field text goes first, then the keyword of the section it was read in.
inline constexpr const char* kBadNumber = "Неверное число \"%s\" в разделе %s MPS файла\n";
inline constexpr const char* kSosRefused = "SOS не поддерживаются VelQuora\n";
inline constexpr const char* kConesRefused = "Конусы (Cones) не поддерживаются VelQuora\n";
// Takes the refused section's keyword, so one text covers every section the reader turns down by
// name.
inline constexpr const char* kSectionRefused = "MPS парсер не может прочитать секцию %s\n";

}  // namespace velquora::cpp_impl::mps_messages
