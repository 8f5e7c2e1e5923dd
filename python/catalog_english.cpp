/*
 * Supplies the English texts for catalog entries 141 to 164, the messages the module prints
 * itself. make_translated_table combines these with placeholders into one compile-time table,
 * which is published by reference as kEnglishCatalog. Entries are matched by position, so this
 * list and the Chinese one must keep the same order and count. Entry 141 takes an index as %zu and
 * a value as %s. Both languages receive the same arguments, so the specifiers must match in kind
 * and order.
 */
#include "python/translated_catalog.h"

namespace velquorapy {
namespace {

// English texts of the entries the module prints, from entry 141 on.
constexpr ModuleEntries kEnglishEntries = {
    /* 141 */ "Error converting the element with index %zu, value \"%s\"",
    /* 142 */ "The sizes of the lower and upper bound arrays do not match.",
    /* 143 */ "The sizes of the index and upper bound arrays do not match.",
    /* 144 */ "The sizes of the index and lower bound arrays do not match.",
    /* 145 */ "A two-dimensional matrix is expected",
    /* 146 */ "The number of variable types must match the number of variables",
    /* 147 */ "Cannot convert var_types to velquora::variable_type",
    /* 148 */ "The number of objective coefficients must match the number of variables",
    /* 149 */ "The number of right-hand side values must match the number of constraints",
    /* 150 */ "Cannot convert the right-hand side of the constraints to double",
    /* 151 */ "The number of senses must match the number of constraints",
    /* 152 */ "Cannot convert senses to velquora::constraint_sense",
    /* 153 */ "Cannot convert the coefficients to double",
    /* 154 */ "Invalid matrix object. A valid scipy.sparse.csr_matrix or numpy.array object is expected",
    /* 155 */ "No data for the constraint, an empty constraint cannot be added",
    /* 156 */ "Unsupported power",
    /* 157 */ "The matrix of a quadratic expression must be square",
    /* 158 */ "The number of variables must be positive",
    /* 159 */ "The number of variables in the matrix must equal the number of variables in the model",
    /* 160 */ "Cannot convert lower_bounds to double or an array of double",
    /* 161 */ "The number of upper bounds must match the number of variables",
    /* 162 */ "Cannot convert upper_bounds to double or an array of double",
    /* 163 */ "Cannot convert the linear coefficients to double or an array of double",
    /* 164 */ "The number of lower bounds must match the number of variables",
};

// Built in the same way as the Chinese catalog, with its own prefix string.
constexpr auto kEnglishPlaceholders = make_placeholders("Message ");
// Built at compile time; a wrong entry count or type fails the build rather than failing at run
// time.
constexpr TranslatedTable kEnglishTable = make_translated_table(kEnglishPlaceholders, kEnglishEntries);

}  // namespace

// The reference points into a static constexpr table, so it remains valid for the life of the
// program.
CatalogTable& kEnglishCatalog = kEnglishTable.texts;

}  // namespace velquorapy
