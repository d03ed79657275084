#pragma once

namespace vorn {

// Rows of the name tables of the formula and macro languages. The opcode of a
// row is what a compiled program stores, so it is part of the file format.
// Every table ends with a row of empty name and opcode -1.

struct NameEntry {
    const char* name;  // functions end in "(", constants have none
    int opcode;
    int category;  // grouping shown by the formula builder; 15 is listed nowhere
};

struct OperatorEntry {
    const char* name;
    int opcode;
    int precedence;  // larger binds tighter
    int category;
};

// The row that ends every table.
inline bool isEndRow(const NameEntry& row) { return row.opcode == -1; }
inline bool isEndRow(const OperatorEntry& row) { return row.opcode == -1; }

}  // namespace vorn
