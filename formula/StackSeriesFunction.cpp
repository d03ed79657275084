// NEXT: the next member of a number, text or date series, by the rules of
// the series generator that smart fill uses.

#include "engine/NextManager.h"
#include "formula/Stack.h"

#include <cmath>
#include <optional>
#include <string>

namespace vorn {

namespace {

// The operation code, truncated toward zero; one no rule knows when it
// does not fit an int.
int operationOf(double x) {
    const double t = std::trunc(x);
    return t >= -2147483648.0 && t <= 2147483647.0 ? static_cast<int>(t) : -1;
}

}  // namespace

void Stack::doNextFunc(int count) {
    NumberOperand second, third;
    OperandValue popped;
    if (count == 3) {
        pop(popped);
        third.fetch(popped);
    }
    if (count >= 2) {
        pop(popped);
        second.fetch(popped);
    }
    OperandValue valueOperand, value;
    pop(valueOperand);
    int err = 0;
    valueOperand.getValueInit(value, err);
    if (err) return pushError(err);
    if (count == 3 && third.err) return pushError(third.err);
    if (count >= 2 && second.err) return pushError(second.err);

    int op = kNextMultiply;
    double increment = -1.0;
    if (count == 3) {
        op = operationOf(second.number);
        increment = third.number;
    } else if (count == 2) {
        increment = second.number;
    }
    switch (value.type) {
    case kValueNumber:
        // The increment as the double it is: 1 + 0.1 is 1.1.
        return pushNumber(NextManager::getNextNumber(value.number, op, increment));
    case kValueString:
        return pushStringCopy(currentSeqGen().getNextString(value.string ? value.string : "").c_str());
    case kValueDate: {
        const std::optional<double> next = NextManager::getNextDate(value.number, op, increment);
        if (!next) return pushError(kErrGeneral);
        return pushDate(*next);
    }
    default:
        return pushError(kErrGeneral);
    }
}

}  // namespace vorn
