/*
 * Turns popped operands into checked C++ values for the macro commands. Failure is returned rather
 * than pushed, so each caller decides what goes on the stack and which operands it still has to
 * drop.
 */
#include "macro/MacroOperands.h"

#include "engine/Cells.h"
#include "engine/Rounding.h"
#include "engine/Sheet.h"
#include "formula/FormulaErrorCode.h"
#include "macro/Script.h"

#include <cmath>

namespace vorn {

bool macroRangeOf(const StackValue& operand, MacroRange& range) {
    Cells* store = nullptr;
    if (!operand.isAnAddress(range.first, range.last, store) || !store) return false;
    range.store = store;
    return true;
}

MacroNumber macroNumberOf(StackValue& operand) {
    MacroNumber result;
    OperandValue value;
    int err = 0;
    operand.getValueInit(value, err);
    // An empty value, like a text, leaves error at 0 and isNumber false, so callers have to test
    // both fields.
    if (value.type == kValueError && !value.isEmpty()) {
        result.error = value.error;
    } else if (value.type == kValueNumber || value.type == kValueDate) {
        result.value = value.number;
        result.isNumber = true;
    }
    return result;
}

int macroTextOf(StackValue& operand, OperandValue& text) {
    int err = 0;
    operand.getValueInit(text, err);
    if (text.type == kValueError && !text.isEmpty()) return text.error;
    if (text.type != kValueString || !text.string) return kErrGeneral;
    return 0;
}

bool roundedWithin(double value, int low, int high, int& out) {
    if (!std::isfinite(value)) return false;
    const double rounded = vornrint(value);
    // The range is tested before the cast, since converting a double beyond int is undefined. With
    // high at 10, 10.4 passes as 10 and 10.6 fails as 11, leaving out untouched.
    if (rounded < low || rounded > high) return false;
    out = static_cast<int>(rounded);
    return true;
}

Cells* macroCells() { return currentScript ? currentScript->cells : nullptr; }

Sheet* macroSheet() {
    Cells* cells = macroCells();
    return cells ? cells->sheet() : nullptr;
}

void recalcAfterMacroChange(Cells* store) {
    Sheet* sheet = store ? store->sheet() : nullptr;
    if (sheet && sheet->getGlobalFormat()->autoRecalc) sheet->doRecalc();
}

}  // namespace vorn
