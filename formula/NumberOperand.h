#pragma once
// A number operand read with getNumber: a text reads as 0, an error gives
// its code, a reference reads its cell.

#include "formula/StackValue.h"

struct NumberOperand {
    double number = 0.0;
    int err = 0;

    void fetch(const StackValue& popped) { popped.getNumber(number, err); }
};
