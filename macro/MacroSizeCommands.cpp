/*
 * Three handlers serve all the size, hiding and page break opcodes and tell the commands apart by
 * call.opcode, so the opcode lists at the end must agree with the tests inside them. The two that
 * change something work through the sheet of the range's store and give the range operand back as
 * their result. The one that reads needs only the store and pushes a number.
 */
#include "macro/MacroSizeCommands.h"

#include "engine/AddressMoves.h"
#include "engine/Cells.h"
#include "engine/Sheet.h"
#include "engine/Size.h"
#include "formula/FormulaErrorCode.h"
#include "formula/Stack.h"
#include "macro/MacroOperands.h"

namespace vorn {

namespace {

// The axis argument of the hide, show and page break calls.
constexpr int kRows = 1;
constexpr int kColumns = 0;

}  // namespace

void doRCSizeScript(Stack& stack, EvalCall& call) {
    OperandValue operand;
    stack.pop(operand);
    MacroRange range;
    // The store must belong to a sheet, since the changes below are methods of the sheet.
    if (!macroRangeOf(operand, range) || !range.store->sheet()) return stack.pushError(kErrGeneral);
    // The result is pushed before the switch, so every case, the default too, leaves one value on
    // the stack. Sorting afterwards touches only the copy in range.
    stack.pushMoved(operand);
    Sheet& sheet = *range.store->sheet();
    Cells::sortRange(range.first, range.last);
    const CellAddress s = plainAddress(range.first);
    const CellAddress e = plainAddress(range.last);
    switch (call.opcode) {
    case 244:
        sheet.setMaxRowSizeOfRange(s, e, 0);
        break;
    case 245:
        sheet.setMaxColSizeOfRange(s, e, 0);
        break;
    case 246:
        sheet.resetRowSizeOfRange(s, e, 0);
        break;
    case 247:
        sheet.resetColSizeOfRange(s, e, 0);
        break;
    case 252:
        sheet.hideRange(s, e, kRows, 0);
        break;
    case 253:
        sheet.hideRange(s, e, kColumns, 0);
        break;
    case 256:
        sheet.showRange(s, e, kRows, 0);
        break;
    case 257:
        sheet.showRange(s, e, kColumns, 0);
        break;
    case 260:
        // A break is set at one address, the last corner after sorting: for B2:D9 that is D9.
        // Clearing breaks below takes the whole range.
        sheet.setPageBreak(e, kColumns, 0);
        break;
    case 261:
        sheet.setPageBreak(e, kRows, 0);
        break;
    case 262:
        sheet.clearPageBreaks(s, e, kColumns, 0);
        break;
    case 263:
        sheet.clearPageBreaks(s, e, kRows, 0);
        break;
    default:
        break;
    }
}

// The size is the second operand and is popped first. Its own error is passed on, while a bad
// range or a size out of bounds gives the general error.
void setRCSizeScript(Stack& stack, EvalCall& call) {
    OperandValue sizeOperand;
    stack.pop(sizeOperand);
    const MacroNumber size = macroNumberOf(sizeOperand);
    if (size.error) {
        // The range operand is still on the stack and must go before the error takes its place.
        stack.dropValues(1);
        return stack.pushError(size.error);
    }
    OperandValue operand;
    stack.pop(operand);
    MacroRange range;
    int points = 0;
    // roundedWithin also fills points, so it has to succeed before points is used. Sizes from 1 to
    // 512 are accepted, so 0 is refused and cannot serve to hide a row.
    if (!size.isNumber || !roundedWithin(size.value, 1, 512, points) || !macroRangeOf(operand, range) ||
        !range.store->sheet())
        return stack.pushError(kErrGeneral);
    stack.pushMoved(operand);
    Cells::sortRange(range.first, range.last);
    const CellAddress s = plainAddress(range.first);
    const CellAddress e = plainAddress(range.last);
    if (call.opcode == 248)
        range.store->sheet()->setRowSizeOfRange(points, s, e, 0);
    else
        range.store->sheet()->setColSizeOfRange(points, s, e, 0);
}

void getRCSize(Stack& stack, EvalCall& call) {
    OperandValue operand;
    stack.pop(operand);
    MacroRange range;
    if (!macroRangeOf(operand, range)) return stack.pushError(kErrGeneral);
    // The corners are not sorted here: the first corner alone decides which row or column is read.
    const CellAddress at = plainAddress(range.first);
    // 250 and 254 read rows, 251 and 255 columns. Of these, 254 and 255 ask whether it is hidden
    // and the other two ask its size.
    const bool rows = call.opcode == 250 || call.opcode == 254;
    const Size& sizes = rows ? range.store->rowSizes() : range.store->columnSizes();
    const int n = static_cast<int>(rows ? rowOfAddress(at) : colOfAddress(at));
    if (call.opcode == 254 || call.opcode == 255) return stack.pushNumber(sizes.isHidden(n) ? 1 : 0);
    // startAndSize fills both values, and only the size is pushed.
    std::int64_t start = 0;
    int size = 0;
    sizes.startAndSize(n, start, size);
    stack.pushNumber(size);
}

void installMacroSizeCommands() {
    for (int opcode : {244, 245, 246, 247, 252, 253, 256, 257, 260, 261, 262, 263})
        overrideOpcode(opcode, {doRCSizeScript, exactly(1)});
    for (int opcode : {248, 249}) overrideOpcode(opcode, {setRCSizeScript, exactly(2)});
    for (int opcode : {250, 251, 254, 255}) overrideOpcode(opcode, {getRCSize, exactly(1)});
}

}  // namespace vorn
