/*
 * Each handler takes its operands off the stack, last one first, and leaves exactly one value in
 * their place: a result, the range operand itself, or an error. A refused command must therefore
 * also remove the operands it has not looked at yet. The pop helpers turn operands into text,
 * whole numbers or plain ranges and report trouble by their return value, so the handlers choose
 * the error to push. Some commands act on the macro's own sheet and others on the store their
 * range belongs to. A missing sheet, store or bridge skips the action, and the handler then still
 * pushes its normal result.
 */
#include "macro/MacroSheetCommands.h"

#include "engine/AddressMoves.h"
#include "engine/Cells.h"
#include "engine/CellsInterface.h"
#include "engine/Rounding.h"
#include "engine/Sheet.h"
#include "formula/CellAccess.h"
#include "formula/FormulaErrorCode.h"
#include "formula/Stack.h"
#include "macro/MacroOperands.h"
#include "macro/SystemCommand.h"

#include <climits>
#include <cmath>
#include <cstring>

namespace vorn {

namespace {

// A text operand's value: its error, 11 for a non-string, or 0 with the text.
int popText(Stack& stack, OperandValue& text) {
    // The operand is popped before any check, so a caller that gets a nonzero code has nothing of
    // this operand left to drop.
    OperandValue operand;
    stack.pop(operand);
    int err = 0;
    operand.getValueInit(text, err);
    if (text.type == kValueError && !text.isEmpty()) return text.error;
    if (text.type != kValueString || !text.string) return kErrGeneral;
    return 0;
}

// The reference operands of a matrix command, in operand order, corners in
// order and plain; false unless every one is a reference.
bool popRanges(Stack& stack, MacroRange* ranges, int count) {
    // The last operand is on top of the stack, so the array is filled from its end: with three
    // ranges, r[2] is popped first and r[0] last.
    bool ok = true;
    for (int i = count - 1; i >= 0; --i) {
        OperandValue operand;
        stack.pop(operand);
        if (!macroRangeOf(operand, ranges[i])) {
            // The loop goes on after a bad operand, so that all count operands are gone when the
            // caller pushes its error.
            ok = false;
            continue;
        }
        Cells::sortRange(ranges[i].first, ranges[i].last);
        ranges[i].first = plainAddress(ranges[i].first);
        ranges[i].last = plainAddress(ranges[i].last);
    }
    return ok;
}

// A whole-number operand: its error; 11 for a text (also in the cell it
// refers to) or a number past int; an empty cell reads as 0.
int popWholeNumber(Stack& stack, int& out) {
    OperandValue operand;
    stack.pop(operand);
    OperandValue value;
    int err = 0;
    operand.getValueInit(value, err);
    // Emptiness is tested before the type, so an empty value gives 0 whatever type it carries.
    if (value.isEmpty()) {
        out = 0;
        return 0;
    }
    if (value.type == kValueError) return value.error;
    if (value.type != kValueNumber && value.type != kValueDate) return kErrGeneral;
    // A NaN would pass both comparisons below, since each is false for it, and converting it to
    // int is undefined.
    if (!std::isfinite(value.number)) return kErrGeneral;
    const double rounded = vornrint(value.number);
    // The limits are checked on the rounded double, before the cast: 2147483647 is accepted,
    // 2147483648 gives kErrGeneral.
    if (rounded < INT_MIN || rounded > INT_MAX) return kErrGeneral;
    out = static_cast<int>(rounded);
    return 0;
}

}  // namespace

void doRedisplayScript(Stack& stack, EvalCall&) {
    stack.pushNumber(0);
    Cells* cells = macroCells();
    if (cells && cells->bridge()) cells->bridge()->redrawAll();
}

// With no operand the whole sheet is recalculated and 0 is pushed. With a range the operand itself
// becomes the result, in the corner order it was written in, because only the copy in range is
// sorted.
void doRecalcScript(Stack& stack, EvalCall& call) {
    Sheet* sheet = macroSheet();
    if (call.count == 0) {
        if (sheet) sheet->doRecalc();
        return stack.pushNumber(0);
    }
    OperandValue operand;
    stack.pop(operand);
    MacroRange range;
    if (!macroRangeOf(operand, range)) return stack.pushError(kErrGeneral);
    stack.pushMoved(operand);
    Cells::sortRange(range.first, range.last);
    // The coordinates count on the macro's sheet, whatever sheet they name.
    if (sheet) sheet->doRecalc(plainAddress(range.first), plainAddress(range.last));
}

// With a name the sheet is renamed first and the workbook saved afterwards, so the save already
// has the new name. An empty name is refused.
void doSaveScript(Stack& stack, EvalCall& call) {
    Cells* cells = macroCells();
    if (call.count == 1) {
        OperandValue name;
        // popText must come first: name.string may only be read once it returned 0.
        if (popText(stack, name) || !*name.string) return stack.pushError(kErrGeneral);
        // A refused name saves nothing under it.
        if (cells && !cells->setSheetName(name.string)) return stack.pushError(kErrGeneral);
    }
    if (cells && cells->bridge()) cells->bridge()->saveWorkbook();
    stack.pushNumber(0);
}

// An operand's own error is not passed on: whatever popText reports, the macro sees kErrGeneral.
void doNameSheetScript(Stack& stack, EvalCall&) {
    OperandValue name;
    if (popText(stack, name)) return stack.pushError(kErrGeneral);
    Cells* cells = macroCells();
    if (cells && !cells->setSheetName(name.string)) return stack.pushError(kErrGeneral);
    stack.pushNumber(0);
}

// The range is the second operand and so is popped first. Both operands are off the stack before
// either is judged, which lets one error replace them.
void doSetLabelScript(Stack& stack, EvalCall&) {
    OperandValue rangeOperand;
    stack.pop(rangeOperand);
    OperandValue name;
    const int err = popText(stack, name);
    MacroRange range;
    if (err || !*name.string || !macroRangeOf(rangeOperand, range)) return stack.pushError(kErrGeneral);
    Cells::sortRange(range.first, range.last);
    // The label goes through the bridge of the range's own store, which need not be the macro's
    // sheet. Without a bridge no label is added and 0 is still pushed.
    if (CellsInterface* bridge = range.store->bridge())
        bridge->addLabel(name.string, plainAddress(range.first), plainAddress(range.last),
                         sheetKeyOfCells(range.store), 0);
    stack.pushNumber(0);
}

void doSystemScript(Stack& stack, EvalCall&) {
    OperandValue text;
    if (popText(stack, text)) return stack.pushError(kErrGeneral);
    Cells* cells = macroCells();
    CellsInterface* bridge = cells ? cells->bridge() : nullptr;
    // The callback lets the command be broken off while it runs, by asking the bridge whether to
    // stop. Without a bridge it answers false each time.
    const SystemRun run = runSystemCommand(text.string, [bridge] { return bridge && bridge->shouldStop(); });
    // A stopped run is told apart from a refused one: the first gives the break error, the second
    // the general one. Otherwise the command's status is the result, nonzero values included.
    if (run.stopped) return stack.pushError(kErrBreak);
    if (run.refused) return stack.pushError(kErrGeneral);
    stack.pushNumber(run.status);
}

// The first range's store does the work and gets the other two ranges as bare corners. A failure
// inside the operation is pushed as the number -1, while an operand that is no reference gives an
// error value.
void doRegressionScript(Stack& stack, EvalCall&) {
    MacroRange r[3];
    if (!popRanges(stack, r, 3)) return stack.pushError(kErrGeneral);
    const int result = r[0].store->doRegression(r[0].first, r[0].last, r[1].first, r[1].last, r[2].first, r[2].last);
    stack.pushNumber(result == 0 ? 0 : -1);
}

// Operand handling and results follow doRegressionScript, with the first range's store again doing
// the work.
void doMultiplyScript(Stack& stack, EvalCall&) {
    MacroRange r[3];
    if (!popRanges(stack, r, 3)) return stack.pushError(kErrGeneral);
    const int result = r[0].store->doMultiply(r[0].first, r[0].last, r[1].first, r[1].last, r[2].first, r[2].last);
    stack.pushNumber(result == 0 ? 0 : -1);
}

void doInvertScript(Stack& stack, EvalCall&) {
    MacroRange r[2];
    if (!popRanges(stack, r, 2)) return stack.pushError(kErrGeneral);
    const int result = r[0].store->doInvert(r[0].first, r[0].last, r[1].first, r[1].last);
    stack.pushNumber(result == 0 ? 0 : -1);
}

// The operands are two references, the goal and an optional digits count, which is 6 when left
// out. The numbers lie on top, so they are popped and checked while the references are still on
// the stack.
void doSolveScript(Stack& stack, EvalCall& call) {
    int digits = 6;
    MacroNumber digitsValue;
    if (call.count == 4) {
        OperandValue operand;
        stack.pop(operand);
        digitsValue = macroNumberOf(operand);
    }
    OperandValue goalOperand;
    stack.pop(goalOperand);
    const MacroNumber goal = macroNumberOf(goalOperand);
    // The goal's error wins over that of the digits. The two references are still below, hence the
    // two values dropped.
    for (int code : {goal.error, digitsValue.error})
        if (code) {
            stack.dropValues(2);
            return stack.pushError(code);
        }
    if (call.count == 4) {
        // Truncated; a digits count that has no integer is refused.
        if (!digitsValue.isNumber || !std::isfinite(digitsValue.value) || std::fabs(digitsValue.value) > 1e9) {
            stack.dropValues(2);
            return stack.pushError(kErrGeneral);
        }
        digits = static_cast<int>(std::trunc(digitsValue.value));
    }
    MacroRange r[2];
    // popRanges is called before the goal is tested, so both references are popped even when the
    // goal is no number. Only the first corner of each range is used below.
    if (!popRanges(stack, r, 2) || !goal.isNumber) return stack.pushError(kErrGeneral);
    const int found = r[0].store->solve(r[0].first, r[1].first, goal.value, digits);
    stack.pushNumber(found ? -1 : 0);
}

// The operands are the range, title, orientation and one to three key and order pairs. Pairs not
// given keep key -1 and order 0.
void doSortScript(Stack& stack, EvalCall& call) {
    // title, orientation, then the key and order pairs.
    int values[8] = {0, 0, -1, 0, -1, 0, -1, 0};
    const int given = call.count - 1;
    // Values are popped from the top in twos, the last round taking orientation and title. With 5
    // operands given is 4, so i runs 3, 1 and fills values[3], values[2], values[1], values[0].
    for (int i = given - 1; i >= 1; i -= 2) {
        // A pair is popped whole; then the rest below it and the range go.
        const int first = popWholeNumber(stack, values[i]);
        const int second = popWholeNumber(stack, values[i - 1]);
        // When both of a pair are wrong, the later operand's error is reported.
        if (const int err = first ? first : second) {
            // After the pair at i and i - 1, there remain i - 1 numbers and the range, i values in
            // all. With i = 3 these are orientation, title and the range.
            stack.dropValues(i);
            return stack.pushError(err);
        }
    }
    OperandValue operand;
    stack.pop(operand);
    MacroRange range;
    if (!macroRangeOf(operand, range)) return stack.pushError(kErrGeneral);
    Cells::sortRange(range.first, range.last);
    // The title value comes first among the operands but is passed last.
    range.store->sortRange(plainAddress(range.first), plainAddress(range.last), values[1], values[2], values[3],
                           values[4], values[5], values[6], values[7], values[0]);
    // The sort has moved cell contents, so the store is recalculated before the result is pushed.
    recalcAfterMacroChange(range.store);
    stack.pushNumber(0);
}

// Only the last operand stays: a statement ends with one value.
void doAddInScriptFunc(Stack& stack, EvalCall& call) {
    // A single operand is already the result and stays where it is. With three, the last is
    // popped, the two below are dropped and the last is pushed back.
    if (call.count < 2) return;
    OperandValue last;
    stack.pop(last);
    stack.dropValues(call.count - 1);
    stack.pushMoved(last);
}

void installMacroSheetCommands() {
    overrideOpcode(193, {doRedisplayScript, exactly(0)});
    overrideOpcode(194, {doRecalcScript, eitherOf(0, 1)});
    overrideOpcode(199, {doSaveScript, eitherOf(0, 1)});
    overrideOpcode(200, {doNameSheetScript, exactly(1)});
    overrideOpcode(367, {doSetLabelScript, exactly(2)});
    overrideOpcode(330, {doSystemScript, exactly(1)});
    overrideOpcode(345, {doRegressionScript, exactly(3)});
    overrideOpcode(347, {doMultiplyScript, exactly(3)});
    overrideOpcode(346, {doInvertScript, exactly(2)});
    overrideOpcode(348, {doSolveScript, eitherOf(3, 4)});
    // Each set bit is an accepted operand count: 5, 7 or 9, which is the range, title and
    // orientation plus one, two or three pairs. This keeps given even and within values[8].
    overrideOpcode(335, {doSortScript, {(1u << 5) | (1u << 7) | (1u << 9), -1, false}});
    overrideOpcode(368, {doAddInScriptFunc, atLeast(1)});
}

}  // namespace vorn
