// Depreciation: straight-line (SLN(), sum-of-years'-digits (SYD() and
// double-declining-balance (DDB().

#include "formula/DecliningBalance.h"
#include "formula/Stack.h"

#include <cmath>

// Takes the operands in reverse, the last argument being on top. Cost 1000, salvage 100 and life 5
// give 900 / 5 = 180.
void Stack::doSlnFunc() {
    OperandValue lifeOperand, salvageOperand, costOperand;
    pop(lifeOperand);
    pop(salvageOperand);
    pop(costOperand);
    double life = 0.0, salvage = 0.0, cost = 0.0;
    int errLife = 0, errSalvage = 0, errCost = 0;
    lifeOperand.getNumber(life, errLife);
    salvageOperand.getNumber(salvage, errSalvage);
    costOperand.getNumber(cost, errCost);
    // When several operands are errors, life's is reported before salvage's and cost's.
    if (errLife) return pushError(errLife);
    if (errSalvage) return pushError(errSalvage);
    if (errCost) return pushError(errCost);
    if (life == 0.0) return pushError(kErrDivideByZero);
    pushNumber((cost - salvage) / life);
}

// Serves both SYD( and DDB(; the opcode picks the formula once the shared operand checks have
// passed.
void Stack::doDepreciationFunc(int opcode, int count) {
    constexpr int kDdb = 123;
    double factor = 2.0;
    if (count == 5) {
        OperandValue factorOperand;
        pop(factorOperand);
        int err = 0;
        factorOperand.getNumber(factor, err);
        if (err) {
            // The other four arguments are still on the stack and must go, so that the call leaves
            // a single value.
            dropValues(4);
            return pushError(err);
        }
    } else if (count != 4) {
        dropValues(count);
        return pushError(kErrFormula);
    }
    OperandValue periodOperand, lifeOperand, salvageOperand, costOperand;
    pop(periodOperand);
    pop(lifeOperand);
    pop(salvageOperand);
    pop(costOperand);
    double period = 0.0, life = 0.0, salvage = 0.0, cost = 0.0;
    int errPeriod = 0, errLife = 0, errSalvage = 0, errCost = 0;
    periodOperand.getNumber(period, errPeriod);
    lifeOperand.getNumber(life, errLife);
    salvageOperand.getNumber(salvage, errSalvage);
    costOperand.getNumber(cost, errCost);
    if (errLife) return pushError(errLife);
    if (errSalvage) return pushError(errSalvage);
    if (errCost) return pushError(errCost);
    if (errPeriod) return pushError(errPeriod);
    if (life == 0.0) return pushError(kErrDivideByZero);
    // Period may equal life, the last one, but not pass it.
    if (life < 1.0 || period > life) return pushError(kErrGeneral);
    // A period before the first has no depreciation to give.
    if (period <= 0.0) return pushError(kErrGeneral);
    // Cost 1000, salvage 100 and life 3 share 900 over 1 + 2 + 3 = 6 parts: period 1 gets 900 * 3
    // / 6 = 450, period 3 gets 150.
    if (opcode != kDdb) return pushNumber((cost - salvage) * (life - period + 1.0) / ((1.0 + life) * life / 2.0));
    // decliningBalance relies on this check and on the life check above.
    if (salvage < 0.0) return pushError(kErrGeneral);
    // A fractional period is cut to a whole one: 2.7 counts as 2.
    pushNumber(decliningBalance(cost, salvage, life, std::trunc(period), factor));
}
