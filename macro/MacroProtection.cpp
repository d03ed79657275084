/*
 * Reads and sets protection at two levels: the entry mode held in cell formats, and a switch in
 * the defaults of the executing store. The functions that read answer with 1 for protected and 0
 * for unprotected, and the setters take flags of the same sense. The corner functions share one
 * handler, which tells them apart by opcode.
 */
#include "macro/MacroProtection.h"

#include "engine/ACell.h"
#include "engine/AddressMoves.h"
#include "engine/Cells.h"
#include "engine/Sheet.h"
#include "formula/FormulaErrorCode.h"
#include "formula/Stack.h"
#include "macro/MacroOperands.h"

namespace vorn {

namespace {

constexpr int kProtectedMode = 0;
constexpr int kUnprotectedMode = 5;

}  // namespace

void setRangeProtection(Stack& stack, EvalCall&) {
    OperandValue flagOperand;
    stack.pop(flagOperand);
    const MacroNumber flag = macroNumberOf(flagOperand);
    if (flag.error) {
        // The range operand is still on the stack and has to go, so that the error is the single
        // result.
        stack.dropValues(1);
        return stack.pushError(flag.error);
    }
    OperandValue operand;
    stack.pop(operand);
    MacroRange range;
    if (!macroRangeOf(operand, range) || !range.store->sheet()) return stack.pushError(kErrGeneral);
    Cells::sortRange(range.first, range.last);
    stack.pushMoved(operand);
    // A flag that rounds to no integer still is not 0: it protects.
    int rounded = 1;
    // The allowed range is just 0, so 0.3 rounds to 0 and unprotects, while 1 fails the check and
    // protects. A flag that is no number skips the check and protects too.
    if (flag.isNumber && !roundedWithin(flag.value, 0, 0, rounded)) rounded = 1;
    const int mode = rounded == 0 ? kUnprotectedMode : kProtectedMode;
    range.store->sheet()->setRangeToMode(plainAddress(range.first), plainAddress(range.last), mode, 0);
}

void getCellProtection(Stack& stack, EvalCall&) {
    OperandValue operand;
    stack.pop(operand);
    MacroRange range;
    if (!macroRangeOf(operand, range)) return stack.pushError(kErrGeneral);
    ACell* cell = range.store->findCell(plainAddress(range.first));
    // A cell that does not exist counts as protected, and so does one in a mode other than
    // kUnprotectedMode.
    const unsigned mode = cell ? cell->getFormat().otherInfo.mode() : kProtectedMode;
    stack.pushNumber(mode == kUnprotectedMode ? 0 : 1);
}

void setSheetProtection(Stack& stack, EvalCall& call) {
    OperandValue operand;
    stack.pop(operand);
    const MacroNumber flag = macroNumberOf(operand);
    if (flag.error) return stack.pushError(flag.error);
    // Here the flag is compared without rounding: 0.3 switches protection on, although
    // setRangeProtection would take it as 0.
    const int on = flag.isNumber && flag.value == 0.0 ? 0 : 1;
    if (call.cells) call.cells->sheetDefaults()._protected = on;
    stack.pushNumber(on);
}

void getSheetProtection(Stack& stack, EvalCall& call) {
    stack.pushNumber(call.cells && call.cells->sheetDefaults()._protected ? 1 : 0);
}

void stripRangeInfo(Stack& stack, EvalCall& call) {
    OperandValue operand;
    stack.pop(operand);
    if (operand.type == kValueAddress) return stack.pushMoved(operand);
    if (operand.type == kValueRange) {
        MacroRange range;
        macroRangeOf(operand, range);
        // macroRangeOf leaves the store null when the reference names none, so the operand's own
        // store is used for the corner.
        if (!range.store) range.store = operand.myCells;
        // The corners are not sorted here: 459 gives the first and 460 the last in the order the
        // operand holds them.
        return stack.pushAddress(call.opcode == 459 ? range.first : range.last, range.store);
    }
    if (operand.type == kValueError && !operand.isEmpty()) return stack.pushError(operand.error);
    stack.pushError(kErrGeneral);
}

void installMacroProtection() {
    overrideOpcode(455, {setRangeProtection, exactly(2)});
    overrideOpcode(456, {getCellProtection, exactly(1)});
    overrideOpcode(457, {setSheetProtection, exactly(1)});
    overrideOpcode(458, {getSheetProtection, exactly(0)});
    overrideOpcode(459, {stripRangeInfo, exactly(1)});
    overrideOpcode(460, {stripRangeInfo, exactly(1)});
}

}  // namespace vorn
