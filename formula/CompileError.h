#pragma once

namespace vorn {

// Why a formula text did not compile, and where: the message the user sees
// and the span of the faulty text, as offsets into the text as it was given
// (leading blanks and a leading "=" included).

enum class CompileErrorKind {
    None,
    NoEquals,            // "no equals in formula"
    NoEndQuote,          // "no matching end quote"
    NoEndBracket,        // "no matching end bracket"
    InvalidConstraint,   // "Invalid constraint syntax"
    NoValue,             // "Couldn't find value"
    NoOperator,          // "Couldn't find operator"
    NoMatchingParen,     // "No matching paren"
    NoFuncForComma,      // "No func for comma"
    NoFormula,           // "Must have a formula"
    OperatorNeedsTwo,    // "opr must have two params"
    ProgramTooLong,      // the compiled program would pass 65535 bytes
    TextTooLong,         // a token lies past offset 65535, which an instruction cannot record
};

// The message of a kind; "" for None.
const char* compileErrorMessage(CompileErrorKind kind);

struct CompileError {
    CompileErrorKind kind = CompileErrorKind::None;
    int start = 0;
    int end = 0;

    bool failed() const { return kind != CompileErrorKind::None; }
    const char* message() const { return compileErrorMessage(kind); }
};

}  // namespace vorn
