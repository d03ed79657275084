#pragma once
// Checks a compiled program that comes from outside the running program (a
// file, a pasteboard) before anything walks or runs it. A valid program is a
// chain of instructions with known opcodes whose operands lie inside the
// block, texts terminated inside their operand and every instruction at an
// even offset, ending with the end instruction and its eight trailing bytes
// exactly at the end of the block. Anything the walkers rely on for memory
// safety is checked; what the values mean (the sheet a key names, whether an
// address has a cell) is not.
//
// A cell's program may hold only what a cell formula compiles to: the macro
// commands and constants, the variable instruction and the assignment act
// on the sheet, the files or the system, and a cell read from a file must
// not carry them past what its text shows. Only a macro's statements may.

#include <cstddef>
#include <cstdint>

namespace vorn {

enum class ProgramKind {
    cell,  // what a cell formula compiles to
    statement,  // a macro statement: a cell's opcodes and the macro-only ones
};

// True for the opcodes a program of the kind may hold. A cell's: those of
// the formula name tables, the operand and control instructions 0-12, the
// label call 150 and 158 (range inversion), which the interpreter knows
// although no name compiles to it. A statement's also those of the macro
// name tables, the macro variable 180 and the assignment 189.
bool isKnownOpcode(int opcode, ProgramKind kind = ProgramKind::cell);

// The opcodes only a macro statement may hold.
bool isMacroOnlyOpcode(int opcode);

// What is wrong with the program, or null when it is valid; `at` (when not
// null) receives the offset of the faulty instruction.
const char* programFault(const std::uint8_t* block, std::size_t len, std::size_t* at = nullptr,
                         ProgramKind kind = ProgramKind::cell);

inline bool validateProgram(const std::uint8_t* block, std::size_t len, ProgramKind kind = ProgramKind::cell) {
    return programFault(block, len, nullptr, kind) == nullptr;
}

}  // namespace vorn
