#pragma once
// How the text and date functions fetch their operands and push their text
// results.

#include "formula/Stack.h"

#include <cstddef>
#include <string_view>

namespace vorn {

// No text that a formula builds ("&", the text functions) may pass this many
// bytes: a text that doubles cell by cell would otherwise ask for gigabytes.
// Such a result is error 11 ("!ERR").
inline constexpr std::size_t kMaxTextBytes = 1000000;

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
// text; error 11 when it passes kMaxTextBytes.
void pushText(Stack& stack, std::string_view text);

// A text operand returned unchanged: an owned text changes hands; a text the
// operand only lends (a cell's, the program's) is copied, so the result does
// not point into storage that may change before it is used.
void pushTextOperand(Stack& stack, TextOperand& operand);

}  // namespace vorn
