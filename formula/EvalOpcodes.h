#pragma once
// Opcodes the interpreter and its handlers branch on, beside those the
// compiler already names. The numbers are part of the file format.

#include "formula/RpnInstruction.h"

namespace vorn {

enum EvalOpcode : int {
    kOpPi = 2,
    kOpMultiply = 5,
    kOpDivide = 6,
    kOpIf = 16,
    kOpGreater = 18,
    kOpGreaterEqual = 19,
    kOpLess = 20,
    kOpLessEqual = 21,
    kOpNotEqual = 22,
    kOpTrue = 23,
    kOpFalse = 24,
    kOpIfElse = 25,
    kOpNotFunc = 26,
    kOpAnd = 27,
    kOpOr = 28,
    kOpXor = 29,
    kOpNAConst = 30,
    kOpThisRow = 31,
    kOpThisColumn = 32,
    kOpIsErr = 60,
    kOpIsNA = 61,
    kOpPower = 64,
    kOpConcat = 68,
    kOpErrConst = 71,
    kOpSame = 83,
    kOpPathName = 127,
    kOpCurrentValue = 165,
    kOpCurrentNumber = 166,
    kOpDidChange = 340,
    kOpUserName = 369,
    kOpHostName = 370,
    kOpAndFunc = 333,
    kOpOrFunc = 334,
};

}  // namespace vorn
