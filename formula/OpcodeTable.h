#pragma once
// The interpreter's dispatch table: for every opcode 0-460 of a compiled
// program that is not an operand or control instruction, the handler that
// carries it out and the argument counts it accepts. The interpreter checks
// an instruction's argument count against the entry and pushes error 2
// ("!FRMA") instead of calling the handler when it does not fit.
//
// Functions whose handlers are not written yet have an entry that drops the
// arguments and gives error 23 ("!FUNC"); each is one line of the table.

#include "formula/RpnInstruction.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace vorn {

class ACell;
class Cells;
class Stack;

// What a handler may need of the instruction it carries out.
struct EvalCall {
    int opcode = 0;
    int count = 0;        // the instruction's argument count
    int atForm = 0;       // 1 for the "@" names that count a text as 0
    Cells* cells = nullptr;   // the store the formula is evaluated on
    ACell* cell = nullptr;    // the cell being evaluated
    // The running program, its length, and the reading position (just past
    // the instruction's header); a handler that reads an operand advances
    // the position past it.
    std::uint8_t* program = nullptr;
    std::size_t length = 0;
    std::size_t* position = nullptr;
    // Set by the sheet-link operator when the linked sheet is now known by
    // another name; the formula's text is then rewritten.
    std::string* linkOldName = nullptr;
    std::string* linkNewName = nullptr;
};

using OpcodeHandler = void (*)(Stack& stack, EvalCall& call);

// The argument counts an entry accepts.
struct ArgCounts {
    std::uint32_t exact = 0;  // bit n: n arguments
    int atLeast = -1;         // and any count from this on (-1: none)
    bool any = false;         // the handler checks the count itself

    constexpr bool accepts(int count) const {
        if (any) return true;
        if (count < 0) return false;
        if (atLeast >= 0 && count >= atLeast) return true;
        return count < 32 && ((exact >> count) & 1u) != 0;
    }
};

constexpr ArgCounts exactly(int n) { return {1u << n, -1, false}; }
constexpr ArgCounts between(int low, int high) {
    std::uint32_t bits = 0;
    for (int n = low; n <= high; ++n) bits |= 1u << n;
    return {bits, -1, false};
}
constexpr ArgCounts eitherOf(int a, int b) { return {(1u << a) | (1u << b), -1, false}; }
constexpr ArgCounts atLeast(int n) { return {0, n, false}; }
constexpr ArgCounts anyCount() { return {0, -1, true}; }

struct OpcodeEntry {
    OpcodeHandler handler = nullptr;  // null: the opcode does nothing
    ArgCounts counts = anyCount();
    int atForm = 0;
    // On a count that does not fit, the given arguments are popped before
    // error 2 is pushed (otherwise they stay and the formula ends in error 2).
    bool popOnMismatch = false;
};

// The entry of an opcode 0 to kMaxOpcode.
const OpcodeEntry& opcodeEntry(int opcode);

// Replaces the entry of an opcode 0 to kMaxOpcode for the rest of the run
// (an opcode outside is ignored): the registration point through which a
// higher folder (the macro language) gives its opcodes their handlers and
// counts at start-up, before any program runs.
void overrideOpcode(int opcode, const OpcodeEntry& entry);

// The length of the text operand at the reading position (a program's
// texts are zero-terminated inside the block).
std::size_t operandTextLength(const EvalCall& call);

// The handler of functions not written yet: drops the arguments and pushes
// error 23 ("!FUNC").
void functionNotBuilt(Stack& stack, EvalCall& call);

}  // namespace vorn
