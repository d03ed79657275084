// The conditional functions IF( and IFELSE(, the logical functions AND( and
// OR( over lists and ranges, and NOT(. Truth values are the numbers 1 and 0.

#include "formula/EvalOpcodes.h"
#include "formula/RangeCells.h"
#include "formula/Stack.h"

namespace vorn {

void Stack::doIfFunc(int opcode, int count) {
    const bool countFits = opcode == kOpIfElse ? count == 3 : (count == 2 || count == 3);
    // A wrong count leaves the arguments, so the formula ends in error 2.
    if (!countFits) return pushError(kErrFormula);
    OperandValue elseValue, thenValue, condition;
    if (count == 3)
        pop(elseValue);
    else
        elseValue.setStringWithSame("");
    pop(thenValue);
    pop(condition);
    double n = 0.0;
    int err = 0;
    condition.getNumber(n, err);
    if (err) return pushError(err);
    // The chosen operand passes unchanged: a reference stays a reference.
    pushMoved(n == 0.0 ? elseValue : thenValue);
}

namespace {

// The state of an AND( or OR( walk over its arguments.
struct LogicWalk {
    bool isAnd;
    double result;
    int error = 0;

    explicit LogicWalk(bool forAnd) : isAnd(forAnd), result(forAnd ? 1.0 : 0.0) {}

    // Whether the outcome is settled: AND is 0, OR is 1, or an error was met.
    bool decided() const { return error != 0 || (isAnd ? result == 0.0 : result != 0.0); }

    void take(const Value& v, int err) {
        if (!err && v.type == kValueError) err = v.error;
        if (err) {
            error = err;
            return;
        }
        // Only a number counts; texts, dates and empty values count as 0.
        const double n = v.type == kValueNumber ? v.number : 0.0;
        if (isAnd && n == 0.0) result = 0.0;
        if (!isAnd && n != 0.0) result = 1.0;
    }
};

}  // namespace

void Stack::doExcelLogicFuncs(int opcode, int count) {
    LogicWalk walk(opcode == kOpAndFunc);
    int taken = 0;
    // The last argument is taken first, and the walk stops once decided.
    for (; taken < count && top > 0 && !walk.decided(); ++taken) {
        OperandValue argument;
        pop(argument);
        if (argument.type == kValueRange) {
            CellAddress first, second;
            Cells* cells = nullptr;
            argument.getRange(first, second, cells);
            forEachCellValue(cells, first, second, [&](const Value& v, int err) {
                if (walk.decided()) return false;
                walk.take(v, err);
                return true;
            });
        } else {
            OperandValue v;
            int err = 0;
            argument.getValueInit(v, err);
            walk.take(v, err);
        }
    }
    dropValues(count - taken);
    if (walk.error) return pushError(walk.error);
    pushNumber(walk.result);
}

void Stack::doNotFunc() {
    OperandValue operand;
    pop(operand);
    double n = 0.0;
    int err = 0;
    operand.getNumber(n, err);
    if (err) return pushError(err);
    pushNumber(n == 0.0 ? 1.0 : 0.0);
}

}  // namespace vorn
