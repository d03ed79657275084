/*
 * Carries out the macro commands that work on cell ranges: copying, clearing, converting,
 * selecting, and reading or entering a cell's input. A handler pops its operands last one first,
 * turns references into corners and a store through macroRangeOf, and does its work on plain
 * addresses without absolute flags. Commands that change cells push the reference they were given
 * as their result, even where a missing sheet keeps them from acting. Related commands share a
 * handler that switches on the opcode. Selection commands act on the running macro's sheet, the
 * others on the store of the reference.
 */
#include "macro/MacroRangeCommands.h"

#include "document/CellArchive.h"
#include "document/RangePaste.h"
#include "engine/ACell.h"
#include "engine/AddressMoves.h"
#include "engine/CaseConversion.h"
#include "engine/Cells.h"
#include "engine/Sheet.h"
#include "formula/FormulaErrorCode.h"
#include "formula/ProgramOffset.h"
#include "formula/Stack.h"
#include "macro/MacroOperands.h"

#include <algorithm>
#include <cstdint>

namespace vorn {

namespace {

std::int64_t spanOf(CellAddress a, CellAddress b, bool rows) {
    return rows ? std::int64_t(rowOfAddress(b)) - rowOfAddress(a) : std::int64_t(colOfAddress(b)) - colOfAddress(a);
}

}  // namespace

void doFreezeValueScript(Stack& stack, EvalCall&) {
    OperandValue x;
    stack.pop(x);
    OperandValue value;
    int err = 0;
    x.getValueInit(value, err);
    // An error ends the command here and is itself the result.
    if (value.type == kValueError) return stack.pushMoved(value);
    OperandValue plain;
    value.getTheValue(plain, err);
    stack.push(plain, plain.myCells);
}

void doSetAddressScript(Stack& stack, EvalCall& call) {
    OperandValue x;
    stack.pop(x);
    MacroRange range;
    if (!macroRangeOf(x, range)) return stack.pushError(kErrGeneral);
    if (call.cell) {
        // The rest of this statement already resolves against the old
        // evaluation cell: its relative references move with the cell.
        const CellAddress before = call.cell->address;
        const CellAddress after = plainAddress(range.first);
        // The evaluation cell moves for good, not just for this call, so whatever is evaluated
        // with it afterwards starts from the new address.
        call.cell->address = after;
        // Both sides are made int before subtracting, so that a move up or left comes out
        // negative: from row 5 to row 2 gives -3.
        const int dRow = static_cast<int>(rowOfAddress(after)) - static_cast<int>(rowOfAddress(before));
        const int dCol = static_cast<int>(colOfAddress(after)) - static_cast<int>(colOfAddress(before));
        // The shift rewrites the program in place from the current position on; instructions
        // already carried out stay as they are. Nothing is touched when the cell did not move or
        // no instruction is left.
        if ((dRow != 0 || dCol != 0) && call.program && call.position && *call.position < call.length)
            offsetBy(call.program + *call.position, call.length - *call.position, dRow, dCol, CellAddress::none(),
                     CellAddress::none(), 0, 1);
    }
    stack.pushMoved(x);
}

void doCopyScript(Stack& stack, EvalCall& call) {
    OperandValue destination;
    OperandValue source;
    stack.pop(destination);
    stack.pop(source);
    MacroRange from;
    MacroRange to;
    if (!macroRangeOf(source, from) || !macroRangeOf(destination, to)) return stack.pushError(kErrGeneral);
    // Source and destination must share a store, because the copy and move below are called on one
    // store with both pairs of corners.
    if (from.store != to.store) return stack.pushError(kErrGeneral);
    Cells::sortRange(from.first, from.last);
    Cells::sortRange(to.first, to.last);
    const CellAddress s1 = plainAddress(from.first);
    const CellAddress s2 = plainAddress(from.last);
    CellAddress d1 = plainAddress(to.first);
    CellAddress d2 = plainAddress(to.last);
    // A one-cell destination grows to the size of the source; a larger one is taken as given. A
    // source of 3 rows and 2 columns has spans 2 and 1, so from row 10, column 5 the end is row
    // 12, column 6. For opcode 203 the spans change places and the end is row 11, column 7.
    if (s1 != s2 && d1 == d2) {
        const bool transpose = call.opcode == 203;
        const std::int64_t rows = transpose ? spanOf(s1, s2, false) : spanOf(s1, s2, true);
        const std::int64_t cols = transpose ? spanOf(s1, s2, true) : spanOf(s1, s2, false);
        // The sum is formed in 64 bits and cut to maxCoord, so a destination near the edge gives a
        // smaller range and not a wrapped address.
        d2 = makeAddress(static_cast<std::uint32_t>(std::min<std::int64_t>(rowOfAddress(d1) + rows, maxCoord)),
                         static_cast<std::uint32_t>(std::min<std::int64_t>(colOfAddress(d1) + cols, maxCoord)));
    }
    stack.pushMoved(source);
    Cells* store = from.store;
    Sheet* sheet = store->sheet();
    switch (call.opcode) {
    case 190:
        store->copyRangeTo(s1, s2, d1, d2);
        break;
    case 191:
        store->moveRangeTo(s1, s2, d1, d2);
        break;
    case 201:
        // The three pastes go through the sheet's copyRange, so a store without a sheet is left
        // unchanged.
        if (!sheet) break;
        copyRange(*sheet, s1, s2);
        pasteFormatRange(*sheet, d1, d2);
        break;
    case 202:
        if (!sheet) break;
        copyRange(*sheet, s1, s2);
        pasteValueRange(*sheet, d1, d2);
        break;
    case 203:
        if (!sheet) break;
        copyRange(*sheet, s1, s2);
        sheet->transposeRange(d1, d2);
        break;
    default:
        break;
    }
    // The pastes recalculate as the sheet's pastes do.
    if (call.opcode == 190 || call.opcode == 191) recalcAfterMacroChange(store);
}

void doClearScript(Stack& stack, EvalCall& call) {
    OperandValue x;
    stack.pop(x);
    MacroRange range;
    if (!macroRangeOf(x, range)) return stack.pushError(kErrGeneral);
    // The operand is pushed back before its corners are sorted, so the result keeps the reference
    // as it was given; the work below uses the copies in range.
    stack.pushMoved(x);
    Cells* store = range.store;
    Cells::sortRange(range.first, range.last);
    const CellAddress s = plainAddress(range.first);
    const CellAddress e = plainAddress(range.last);
    switch (call.opcode) {
    case 192:
        if (Sheet* sheet = store->sheet()) sheet->clearRange(s, e, 1);
        break;
    case 204:
        store->clearFormatInRange(s, e);
        break;
    case 205:
        store->clearDataInRange(s, e);
        break;
    case 206:
        store->clearNumericInputInRange(s, e);
        break;
    case 207:
        store->clearStringInputInRange(s, e);
        break;
    case 208:
        store->convertFormulaToValueInRange(s, e);
        break;
    case 209:
        store->convertStrToNum(s, e);
        break;
    case 210:
        store->convertNumToStr(s, e);
        break;
    case 211:
    case 212:
    case 213:
        // The opcode picks the conversion: 211, 212 and 213 pass 0, 1 and 2, so these three have
        // to stay consecutive.
        store->convertCase(s, e, call.opcode - 211);
        break;
    default:
        break;
    }
    // CLEAR( recalculates as the sheet's command does.
    if (call.opcode != 192) recalcAfterMacroChange(store);
}

void doSelectScript(Stack& stack, EvalCall& call) {
    OperandValue cellOperand;
    MacroRange at;
    if (call.count == 2) {
        stack.pop(cellOperand);
        if (!macroRangeOf(cellOperand, at)) {
            // The range operand lies below the cell operand and has not been popped yet; it is
            // dropped so that just the error remains.
            stack.dropValues(1);
            return stack.pushError(kErrGeneral);
        }
    }
    OperandValue rangeOperand;
    stack.pop(rangeOperand);
    MacroRange range;
    if (!macroRangeOf(rangeOperand, range)) return stack.pushError(kErrGeneral);
    // Without a cell operand the range's first corner becomes the current cell. It is taken before
    // sorting, so a range held from its lower right to its upper left corner makes the lower right
    // cell current.
    if (call.count != 2) at = range;
    Sheet* sheet = macroSheet();
    Cells::sortRange(range.first, range.last);
    const CellAddress s = plainAddress(range.first);
    const CellAddress e = plainAddress(range.last);
    const CellAddress cell = plainAddress(at.first);
    // The cell must lie inside the range. The test comes before both setters, so a refused command
    // leaves the selection as it was.
    if (!sheet || !cellInRange(cell, s, e)) return stack.pushError(kErrGeneral);
    sheet->setRange(s, e);
    sheet->setCellAddress(cell);
    stack.pushMoved(rangeOperand);
}

void doSelectAllScript(Stack& stack, EvalCall& call) {
    CellAddress cell = makeAddress(0, 0);
    if (call.count == 1) {
        OperandValue operand;
        stack.pop(operand);
        MacroRange at;
        if (!macroRangeOf(operand, at)) return stack.pushError(kErrGeneral);
        cell = plainAddress(at.first);
    }
    Sheet* sheet = macroSheet();
    if (!sheet) return stack.pushError(kErrGeneral);
    const GlobalFormat& defaults = sheet->cells.sheetDefaults();
    // Counts become last indexes: 100 rows end at row 99. A count of 0 also gives 0, which keeps
    // the subtraction from going below zero and leaves at least the cell at row 0, column 0 to
    // select.
    const auto lastOf = [](int count) { return static_cast<std::uint32_t>(count > 0 ? count - 1 : 0); };
    const CellAddress s = makeAddress(0, 0);
    const CellAddress e = makeAddress(lastOf(defaults.numRows), lastOf(defaults.numCols));
    if (!cellInRange(cell, s, e)) return stack.pushError(kErrGeneral);
    sheet->setRange(s, e);
    sheet->setCellAddress(cell);
    stack.pushNumber(0);
}

void pushCurrentRange(Stack& stack, EvalCall&) {
    Sheet* sheet = macroSheet();
    if (!sheet) return stack.pushError(kErrGeneral);
    CellAddress s = CellAddress::none();
    CellAddress e = CellAddress::none();
    sheet->getCurrentRange(&s, &e);
    // The result is a live reference into the sheet's store, not a copy of the values, so a
    // command taking a range can work on it.
    stack.pushRange(s, e, &sheet->cells);
}

void pushCurrentCell(Stack& stack, EvalCall&) {
    Sheet* sheet = macroSheet();
    if (!sheet) return stack.pushError(kErrGeneral);
    stack.pushAddress(sheet->currentCell, &sheet->cells);
}

void doSetInputScript(Stack& stack, EvalCall&) {
    OperandValue textOperand;
    OperandValue target;
    stack.pop(textOperand);
    stack.pop(target);
    OperandValue text;
    int err = 0;
    textOperand.getValueInit(text, err);
    // The text is checked before the target, so when both are bad it is the text's error that
    // comes back.
    if (text.type == kValueError && !text.isEmpty()) return stack.pushMoved(text);
    if (text.type != kValueString || !text.string) return stack.pushError(kErrGeneral);
    MacroRange range;
    if (!macroRangeOf(target, range)) return stack.pushError(kErrGeneral);
    // Only the first corner of a range receives the text. The address and the store are taken out
    // before the operand is moved onto the stack.
    const CellAddress at = plainAddress(range.first);
    Cells* store = range.store;
    stack.pushMoved(target);
    if (Sheet* sheet = store->sheet()) sheet->setCellString(text.string, at, 1, nullptr, nullptr, 1, 0);
}

void doGetInputScript(Stack& stack, EvalCall&) {
    OperandValue x;
    stack.pop(x);
    MacroRange range;
    if (!macroRangeOf(x, range)) return stack.pushError(kErrGeneral);
    ACell* cell = range.store->findCell(plainAddress(range.first));
    // A missing cell gives code 0, which keeps it apart from an operand that is no reference and
    // gives kErrGeneral.
    if (!cell) return stack.pushError(0);
    stack.pushStringCopy(cell->input().getString());
}

void installMacroRangeCommands() {
    overrideOpcode(188, {doFreezeValueScript, exactly(1)});
    overrideOpcode(187, {doSetAddressScript, exactly(1)});
    for (int opcode : {190, 191, 201, 202, 203}) overrideOpcode(opcode, {doCopyScript, exactly(2)});
    // Each opcode listed here needs its own case in doClearScript; without one it would push its
    // operand back and leave the cells as they are. The list for doCopyScript has the same tie to
    // its switch.
    for (int opcode : {192, 204, 205, 206, 207, 208, 209, 210, 211, 212, 213})
        overrideOpcode(opcode, {doClearScript, exactly(1)});
    overrideOpcode(214, {doSelectScript, eitherOf(1, 2)});
    overrideOpcode(215, {doSelectAllScript, eitherOf(0, 1)});
    overrideOpcode(274, {pushCurrentRange, exactly(0)});
    overrideOpcode(275, {pushCurrentCell, exactly(0)});
    overrideOpcode(308, {doSetInputScript, exactly(2)});
    overrideOpcode(309, {doGetInputScript, exactly(1)});
}

}  // namespace vorn
