#pragma once
// The parse tree the formula compiler builds before it writes the program:
// nodes in one array, linked by index (-1 for none). A call's arguments hang
// off its right child as a chain of comma nodes: call.right = comma1,
// comma1.left = argument 1, comma1.right = comma2, ..., and the last comma's
// right is the last argument. Each node owns its literal text.

#include "engine/CellAddress.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace vorn {

enum TreeKind : int {
    kTreeUnset = 0,
    kTreeCall = 1,       // a table function or "(": the row's opcode and the argument count
    kTreeOperator = 2,   // a binary operator
    kTreeString = 3,     // a string literal, or the target of ":="
    kTreeNumber = 4,
    kTreeRange = 5,
    kTreeAddress = 6,
    kTreeConstant = 7,
    kTreeLabel = 8,      // a label reference with its constraints
    kTreeComma = 9,      // writes nothing
    kTreeLabelCall = 10, // a label name called with arguments
    kTreeVariable = 11,  // a macro variable
};

inline constexpr int kNoNode = -1;
// A constraint value that was not given.
inline constexpr int kConstraintNotGiven = -1;

// The literal of a node: which fields mean something depends on the kind.
struct TreeLiteral {
    double number = 0.0;
    std::string text;  // string, label or variable name
    CellAddress first{};
    CellAddress second{};
    std::uint16_t key = 0;  // sheet key of an address or range
};

struct Tree {
    int kind = kTreeUnset;
    int tokenStart = 0;
    int tokenEnd = 0;
    int precedence = 0;  // operators only
    int parent = kNoNode;
    int left = kNoNode;
    int right = kNoNode;
    int opcode = 0;
    TreeLiteral value;
    int constraints[4] = {kConstraintNotGiven, kConstraintNotGiven, kConstraintNotGiven, kConstraintNotGiven};

    bool isCall() const { return kind == kTreeCall || kind == kTreeLabelCall; }
};

using ParseTree = std::vector<Tree>;

// Bytes of the instruction the node writes (0 for a comma or an unset node).
std::size_t instructionSizeOf(const Tree& node);

}  // namespace vorn
