#pragma once
// A number operand read with getNumber: a text reads as 0, an error gives
// its code, a reference reads its cell.

#include "formula/StackValue.h"

namespace vorn {

struct NumberOperand {
    double number = 0.0;
    int err = 0;

    void fetch(const StackValue& popped) { popped.getNumber(number, err); }
};

// The first operand error in argument order, or 0.
inline int firstOperandError(const NumberOperand* args, int count) {
    for (int i = 0; i < count; ++i)
        if (args[i].err) return args[i].err;
    return 0;
}

// The first operand error counting from the last argument back, or 0.
inline int lastOperandError(const NumberOperand* args, int count) {
    for (int i = count - 1; i >= 0; --i)
        if (args[i].err) return args[i].err;
    return 0;
}

}  // namespace vorn
