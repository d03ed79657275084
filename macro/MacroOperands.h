#pragma once
// What the macro commands share in reading their operands: a reference as
// its corners and store, a number fetched through references, whole-number
// operands with their range check, and the macro's own sheet.

#include "engine/CellAddress.h"
#include "formula/Stack.h"

namespace vorn {

class Cells;
class Sheet;

// A reference operand: an address gives a one-cell range.
struct MacroRange {
    CellAddress first = CellAddress::none();
    CellAddress last = CellAddress::none();
    Cells* store = nullptr;
};

// True for an address or a range with a store; the corners keep their
// absolute flags.
bool macroRangeOf(const StackValue& operand, MacroRange& range);

// The operand's value, references resolved: a number (or date) gives
// isNumber, an error value gives its code in error.
struct MacroNumber {
    double value = 0.0;
    int error = 0;
    bool isNumber = false;
};
MacroNumber macroNumberOf(StackValue& operand);

// A text operand's value into text: 0 with a string, the value's error
// code, or 11 for anything else.
int macroTextOf(StackValue& operand, OperandValue& text);

// The number rounded to a whole one when it lies in low..high after
// rounding; a NaN, an infinity or anything past int lies outside.
bool roundedWithin(double value, int low, int high, int& out);

// The macro's sheet store and its sheet (null outside a running macro).
Cells* macroCells();
Sheet* macroSheet();

// After a command changed the store's values without an entry (a copy,
// move, clear, conversion or sort): with automatic recalculation, what
// reads them is worked out again before the next statement reads it.
void recalcAfterMacroChange(Cells* store);

}  // namespace vorn
