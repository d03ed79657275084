#pragma once
// The formula compiler: formula text (or a macro statement) to the compiled
// program. One left-to-right pass builds a parse tree by operator-precedence
// insertion; a post-order walk then writes the program, measured first so
// that its block is allocated once and exactly.
//
// Formula mode is what cell entry uses. Macro mode also searches the macro
// name tables first, reads macro variables, and turns a top-level "=" into
// the assignment.

#include "formula/CompileError.h"
#include "formula/ParseTree.h"
#include "formula/ProgramBlock.h"

namespace vorn {

class Cells;

struct CompileResult {
    ProgramBlock program;  // null on a compile error
    int length = 0;        // bytes of the program, end instruction and trailer included
    CompileError error;
};

// Compiles zero-terminated text (null compiles as the empty text). With
// zeroBasedRows set, row numbers in the text count from 0. Addresses and
// ranges carry the sheet key of cells (0 for none).
CompileResult compileFormula(const char* text, int macroMode, int zeroBasedRows, Cells* cells);

// The same in the shape cell entry calls it: the program, its length in len
// (0 on error) and, when both pointers are given, the span of a compile
// error. Null on a compile error.
ProgramBlock fillTree(const char* text, int* errStart, int* errEnd, int& len, int macroMode, int zeroBasedRows,
                      Cells* cells);

// The program of a parse tree from its root; null with error set when an
// operator lacks an operand or the program would pass 65535 bytes. The
// links of the tree (parent, left, right) must be consistent indexes into
// nodes, as the compiler makes them.
ProgramBlock treeToRPN(const ParseTree& nodes, int root, int macroMode, int& len, CompileError& error);
ProgramBlock treeToRPN(const ParseTree& nodes, int root, int* errStart, int* errEnd, int& len, int macroMode);

}  // namespace vorn
