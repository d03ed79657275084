#pragma once
// How the text and date functions fetch their operands and push their text
// results.

#include "formula/Stack.h"

#include <string_view>

namespace vorn {

// An operand fetched with getValueInit: a reference gives its cell's value,
// an empty cell the empty value, an error operand its code in err.
struct TextOperand {
    OperandValue value;
    int err = 0;

    // Fetches from a popped operand.
    void fetch(StackValue& popped) { popped.getValueInit(value, err); }
    bool isText() const { return value.type == kValueString; }
    std::string_view text() const { return value.string ? std::string_view(value.string) : std::string_view(); }
};

// The result text: a new block in the stack's zone, or the constant empty
// text.
void pushText(Stack& stack, std::string_view text);

// A text operand returned unchanged: an owned text changes hands; a text the
// operand only lends (a cell's, the program's) is copied, so the result does
// not point into storage that may change before it is used.
void pushTextOperand(Stack& stack, TextOperand& operand);

}  // namespace vorn
