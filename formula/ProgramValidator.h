#pragma once
// Checks a compiled program that comes from outside the running program (a
// file, a pasteboard) before anything walks or runs it. A valid program is a
// chain of instructions with known opcodes whose operands lie inside the
// block, texts terminated inside their operand and every instruction at an
// even offset, ending with the end instruction and its eight trailing bytes
// exactly at the end of the block. Anything the walkers rely on for memory
// safety is checked; what the values mean (the sheet a key names, whether an
// address has a cell) is not.

#include <cstddef>
#include <cstdint>

namespace vorn {

// True for the opcodes a program may hold: those of the formula and macro
// name tables, the operand and control instructions 0-12, the label call
// 150, the macro variable 180, the assignment 189 and 158 (range inversion),
// which the interpreter knows although no name compiles to it.
bool isKnownOpcode(int opcode);

// What is wrong with the program, or null when it is valid; `at` (when not
// null) receives the offset of the faulty instruction.
const char* programFault(const std::uint8_t* block, std::size_t len, std::size_t* at = nullptr);

inline bool validateProgram(const std::uint8_t* block, std::size_t len) {
    return programFault(block, len) == nullptr;
}

}  // namespace vorn
