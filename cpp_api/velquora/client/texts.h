#pragma once

// Fixed texts of the client API's own failures; the library's failures keep
// the library's texts.

#include <string>

namespace velquora::client_text {

// An operation on a value object built from a null pointer.
inline constexpr const char* kNoObject = "Объект не задан";
inline constexpr const char* kCannotCreateConstraint = "Невозможно создать ограничение";
inline constexpr const char* kCannotCreateExpression = "Невозможно создать выражение";
// A product whose quadratic operand would lose its terms of degree two.
inline constexpr const char* kProductOfQuadratic =
    "Невозможно умножить выражение с квадратичными членами на переменную или выражение";
// The library cannot say what it can report for the wrong object type.
inline constexpr const char* kNotMatrixModel = "Модель не поддерживает матричные операции";
inline constexpr const char* kNoResultArrays = "Результат не содержит массивов значений";

// The library's text for a file that cannot be written, with its path.
inline std::string unwritable_file(const char* path) {
  return std::string("Невозможно записать файл [") + (path != nullptr ? path : "") + "]";
}

}  // namespace velquora::client_text
