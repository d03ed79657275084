// Depreciation: straight-line (SLN(), sum-of-years'-digits (SYD() and
// double-declining-balance (DDB().

#include "formula/DecliningBalance.h"
#include "formula/Stack.h"

#include <cmath>

namespace vorn {

// Each handler pops its arguments, then pushes exactly one result or error in their place. Operand
// errors are settled before any range check, and range checks before the arithmetic.
void Stack::doSlnFunc() {
    NumberOperand args[3];
    popNumbers(args, 3);
    if (const int err = lastOperandError(args, 3)) return pushError(err);
    const double cost = args[0].number, salvage = args[1].number, life = args[2].number;
    if (life == 0.0) return pushError(kErrDivideByZero);
    pushNumber((cost - salvage) / life);
}

void Stack::doDepreciationFunc(int opcode, int count) {
    constexpr int kDdb = 123;
    double factor = 2.0;
    // The optional factor is the last argument, so it sits on top and must come off before the
    // other four.
    if (count == 5) {
        OperandValue factorOperand;
        pop(factorOperand);
        int err = 0;
        factorOperand.getNumber(factor, err);
        if (err) {
            dropValues(4);
            return pushError(err);
        }
    } else if (count != 4) {
        dropValues(count);
        return pushError(kErrFormula);
    }
    NumberOperand args[4];
    popNumbers(args, 4);
    const auto& [cost, errCost] = args[0];
    const auto& [salvage, errSalvage] = args[1];
    const auto& [life, errLife] = args[2];
    const auto& [period, errPeriod] = args[3];
    // With several bad arguments, this order decides which error is reported: life, salvage, cost,
    // then period.
    if (errLife) return pushError(errLife);
    if (errSalvage) return pushError(errSalvage);
    if (errCost) return pushError(errCost);
    if (errPeriod) return pushError(errPeriod);
    if (life == 0.0) return pushError(kErrDivideByZero);
    if (life < 1.0 || period > life) return pushError(kErrGeneral);
    // A period before the first has no depreciation to give.
    if (period <= 0.0) return pushError(kErrGeneral);
    // Cost 1000, salvage 100, life 5, period 2 gives 900 * 4 / 15 = 240.
    if (opcode != kDdb) return pushNumber((cost - salvage) * (life - period + 1.0) / ((1.0 + life) * life / 2.0));
    if (salvage < 0.0) return pushError(kErrGeneral);
    // Only this branch drops the period's fraction, so 2.7 counts as 2.
    pushNumber(decliningBalance(cost, salvage, life, std::trunc(period), factor));
}

}  // namespace vorn
