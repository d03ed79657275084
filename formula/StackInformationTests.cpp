// The information tests: ISSTRING, ISNUMBER, ISERR, ISNA, ISREF, ISFORMULA
// and ISEMPTY. Each takes one operand and pushes 1 or 0 (or an error, where
// the test passes one on).

#include "engine/ACell.h"
#include "engine/Cells.h"
#include "formula/EvalOpcodes.h"
#include "formula/Stack.h"

namespace vorn {

namespace {

// The cell at the first corner of a reference operand (absolute marks
// ignored), or null when there is none. False when the operand is not a
// reference.
bool firstCellOf(const StackValue& operand, ACell*& cell) {
    CellAddress first, second;
    Cells* cells = nullptr;
    if (!operand.isAnAddress(first, second, cells)) return false;
    cell = cells && !first.isNone() ? cells->findCell(makeAddress(rowOfAddress(first), colOfAddress(first)))
                                    : nullptr;
    return true;
}

}  // namespace

void Stack::doIsStringFunc() {
    OperandValue operand, v;
    pop(operand);
    int err = 0;
    operand.getValueInit(v, err);
    if (err) return pushError(err);
    pushNumber(v.type == kValueString ? 1.0 : 0.0);
}

void Stack::doIsNumberFunc() {
    OperandValue operand, v;
    pop(operand);
    int err = 0;
    operand.getValueInit(v, err);
    if (err) return pushError(err);
    // A date value is not a number here.
    pushNumber(v.type == kValueNumber ? 1.0 : 0.0);
}

void Stack::doIsErrorFunc(int opcode) {
    OperandValue operand;
    pop(operand);
    double n = 0.0;
    int err = 0;
    operand.getNumber(n, err);
    if (opcode == kOpIsNA) return pushNumber(err == kErrNA ? 1.0 : 0.0);
    pushNumber(err != 0 && err != kErrNA ? 1.0 : 0.0);
}

void Stack::doIsRefFunc() {
    OperandValue operand;
    pop(operand);
    if (operand.type == kValueError) return pushMoved(operand);
    pushNumber(operand.type == kValueAddress || operand.type == kValueRange ? 1.0 : 0.0);
}

void Stack::doIsFormulaFunc() {
    OperandValue operand;
    pop(operand);
    ACell* cell = nullptr;
    if (!firstCellOf(operand, cell)) return pushError(kErrGeneral);
    pushNumber(cell && cell->hasFormula() ? 1.0 : 0.0);
}

void Stack::doIsEmptyFunc() {
    OperandValue operand;
    pop(operand);
    ACell* cell = nullptr;
    if (!firstCellOf(operand, cell)) return pushError(kErrGeneral);
    // Only the first cell of a range is looked at.
    pushNumber(!cell || cell->hasEmptyValue() ? 1.0 : 0.0);
}

}  // namespace vorn
