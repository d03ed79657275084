/*
 * Turns an error code into display text by using it as the row number in one constant table. Both
 * lookups test the range first, so an unknown code gives one fixed text instead of a read outside
 * the table. The strings are literals and are not to be freed.
 */
#include "formula/FormulaErrorCode.h"

namespace vorn {

namespace {

struct ErrorText {
    const char* tag;
    const char* message;
};

// Rows follow the order of FormulaErrorCode: code 6 picks the seventh row, "!/0". Change the enum
// and the count together with this table; a row too few still compiles and leaves null pointers at
// the end.
constexpr ErrorText kErrorTexts[kFormulaErrorCount] = {
    {"!NO", "No Error"},
    {"!INPT", "Bad Input"},
    {"!FRMA", "Formula Error"},
    {"!STCK", "Stack underflow"},
    {"!LABEL", "Label not found"},
    {"!CIRC", "Circular reference"},
    {"!/0", "Divide by zero"},
    {"!MATH", "Math Error"},
    {"!NA", "!NA"},
    {"!RNGE", "Range Error"},
    {"!ADRS", "Bad Address"},
    {"!ERR", "General Error"},
    {"!IH1", "Too many nested SAME()/@SAME() functions"},
    {"!IH2", "The referenced cell does not contain a formula"},
    {"!MCR}", "Macro command: not closing }"},
    {"!PROT", "Input into a protected cell"},
    {"!PARM", "Error in parameter"},
    {"!BRLB", "Label for branch not found"},
    {"!ESC", "ESC Error"},
    {"!MENU", "Menu not working yet"},
    {"!ESCS", "Multiple ESC"},
    {"!RFOV", "Reference Overflow"},
    {"!IRR", "Could not figure out the IRR"},
    {"!FUNC", "Function not Found"},
    {"!LINK", "Could not link to sheet"},
    {"!MACRO", "Vorn does not support this slash command"},
    {"!BREAK", "The Break key was pressed"},
    {"!SCPT", "Script not found"},
    {"!SYNTX", "Syntax/Parsing error"},
};

constexpr const char* kBadError = "Bad Error!";

}  // namespace

const char* errorString(int code) {
    return code >= 0 && code < kFormulaErrorCount ? kErrorTexts[code].tag : kBadError;
}

const char* longErrorString(int code) {
    return code >= 0 && code < kFormulaErrorCount ? kErrorTexts[code].message : kBadError;
}

}  // namespace vorn
