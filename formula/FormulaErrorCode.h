#pragma once

namespace vorn {

// The error codes a value of type error carries, with the short tag a cell
// shows and the long message of an alert. Code 0 is the empty value: shown
// as nothing, it means "no value".

enum FormulaErrorCode : int {
    kErrNone = 0,          // "!NO"
    kErrInput = 1,         // "!INPT"
    kErrFormula = 2,       // "!FRMA"
    kErrStack = 3,         // "!STCK"
    kErrLabel = 4,         // "!LABEL"
    kErrCircular = 5,      // "!CIRC"
    kErrDivideByZero = 6,  // "!/0"
    kErrMath = 7,          // "!MATH"
    kErrNA = 8,            // "!NA"
    kErrRange = 9,         // "!RNGE"
    kErrAddress = 10,      // "!ADRS"
    kErrGeneral = 11,      // "!ERR"
    kErrNestedSame = 12,   // "!IH1"
    kErrNotFormula = 13,   // "!IH2"
    kErrMacroBrace = 14,   // "!MCR}"
    kErrProtected = 15,    // "!PROT"
    kErrParameter = 16,    // "!PARM"
    kErrBranchLabel = 17,  // "!BRLB"
    kErrEscape = 18,       // "!ESC"
    kErrMenu = 19,         // "!MENU"
    kErrMultipleEscape = 20,  // "!ESCS"
    kErrRefOverflow = 21,  // "!RFOV"
    kErrIRR = 22,          // "!IRR"
    kErrFunction = 23,     // "!FUNC"
    kErrLink = 24,         // "!LINK"
    kErrSlashCommand = 25, // "!MACRO"
    kErrBreak = 26,        // "!BREAK"
    kErrScript = 27,       // "!SCPT"
    kErrSyntax = 28,       // "!SYNTX"
};

inline constexpr int kFormulaErrorCount = 29;

// The tag shown in a cell; "Bad Error!" for a code outside the table.
const char* errorString(int code);
// The message for an alert; "Bad Error!" for a code outside the table.
const char* longErrorString(int code);

}  // namespace vorn
