/*
 * Gives the fixed message text of a compile error kind; the texts are string literals, so the
 * pointer stays valid for the whole run and must not be freed.
 */
#include "formula/CompileError.h"

namespace vorn {

const char* compileErrorMessage(CompileErrorKind kind) {
    // With no default label, a compiler that checks enum switches can point out a kind added
    // without a text.
    switch (kind) {
    case CompileErrorKind::None: return "";
    case CompileErrorKind::NoEquals: return "no equals in formula";
    case CompileErrorKind::NoEndQuote: return "no matching end quote";
    case CompileErrorKind::NoEndBracket: return "no matching end bracket";
    case CompileErrorKind::InvalidConstraint: return "Invalid constraint syntax";
    case CompileErrorKind::NoValue: return "Couldn't find value";
    case CompileErrorKind::NoOperator: return "Couldn't find operator";
    case CompileErrorKind::NoMatchingParen: return "No matching paren";
    case CompileErrorKind::NoFuncForComma: return "No func for comma";
    case CompileErrorKind::NoFormula: return "Must have a formula";
    case CompileErrorKind::OperatorNeedsTwo: return "opr must have two params";
    case CompileErrorKind::ProgramTooLong: return "Formula too long: its compiled form passes 65535 bytes";
    case CompileErrorKind::TextTooLong: return "Formula too long: a token lies past character 65535";
    }
    // A value outside the enum lands here and gets an empty text, so the result is never null.
    return "";
}

}  // namespace vorn
