#pragma once
// One compiled statement of a macro: its kind, where execution goes next,
// the program of its expression (owned) and the offset of its line in the
// macro's text, for reporting errors.

#include "formula/ProgramBlock.h"

#include <cstdint>

namespace vorn {

enum StatementKind : int {
    kStatementExpression = 0,
    kStatementReturn = 1,
    kStatementGoto = 2,
    kStatementGosub = 3,
    kStatementWhile = 4,
    kStatementIf = 5,
    // Compiler states only: never a statement.
    kStatementElse = 6,
    kStatementBegin = 7,
    kStatementEnd = 8,
};

struct ScriptRpn {
    int rpnLength = -1;  // -1: no program
    int jump = -1;       // -1: the next statement
    int kind = kStatementExpression;
    ProgramBlock rpn;
    int textOffset = 0;

    ScriptRpn() = default;
    explicit ScriptRpn(int offset) : textOffset(offset) {}
    ScriptRpn(ScriptRpn&&) noexcept = default;
    ScriptRpn& operator=(ScriptRpn&&) noexcept = default;

    bool hasProgram() const { return rpnLength > 0 && rpn != nullptr; }
    void copyFrom(const ScriptRpn& other);
    // Same fields and the same program bytes.
    bool sameAs(const ScriptRpn& other) const;
};

}  // namespace vorn
