// The functions that act on the evaluating cell or the user while passing
// a value through: SETCOLOR, SETBKGCOLOR and SETALTCOLOR, the colour
// constants, BEEPIF, MESSAGEIF and SIGNAL.

#include "engine/ACell.h"
#include "engine/Format.h"
#include "engine/Rounding.h"
#include "engine/SystemInfo.h"
#include "engine/TbColor.h"
#include "formula/Stack.h"

#include <cmath>

namespace vorn {

namespace {

constexpr int kSetColor = 154;
constexpr int kSetBkgColor = 155;
constexpr int kLastPattern = 87;
constexpr double kColorNumbers = 16777216.0;

// A colour argument that may change the colours: a number without error.
// A text, an error or an empty value leaves the colours as they were.
bool readColorNumber(Stack& stack, double& number) {
    OperandValue popped, v;
    stack.pop(popped);
    int err = 0;
    popped.getValueInit(v, err);
    if (err || v.type != kValueNumber) return false;
    number = v.number;
    return true;
}

bool isUnit(double x) { return x >= 0.0 && x <= 1.0; }
bool isPattern(double x) { return x >= 0.0 && x <= kLastPattern; }

}  // namespace

void Stack::doSetColorFunc(int opcode, int count, ACell* cell) {
    ColorWord color = 0;
    bool apply = false;
    if (count >= 4) {
        double pattern = 0.0, red = 0.0, green = 0.0, blue = 0.0;
        bool ok = true;
        if (count == 5) {
            ok = readColorNumber(*this, pattern);
            pattern = vornrint(pattern);
        }
        ok = readColorNumber(*this, blue) && ok;
        ok = readColorNumber(*this, green) && ok;
        ok = readColorNumber(*this, red) && ok;
        apply = ok && isUnit(red) && isUnit(green) && isUnit(blue) && isPattern(pattern);
        if (apply) color = TbColorFromRGB(red, green, blue, static_cast<int>(pattern));
    } else {
        double pattern = 0.0, number = 0.0;
        bool ok = true;
        if (count == 3) {
            ok = readColorNumber(*this, pattern) && isPattern(pattern);
            pattern = vornrint(pattern);
        }
        ok = readColorNumber(*this, number) && ok;
        apply = ok && number >= 0.0 && number < kColorNumbers;
        if (apply)
            color = combinePattern(static_cast<ColorWord>(vornrint(number)), static_cast<int>(pattern));
    }
    // The first argument stays on the stack as the result whatever happened.
    if (!apply || !cell) return;
    // A copy of the format for this cell alone: the entry it shares with
    // other cells keeps its colours.
    Format f = cell->getFormat();
    if (opcode == kSetColor)
        f.textColor = color;
    else if (opcode == kSetBkgColor)
        f.setBkgColor(color);
    else
        f.altColor = color;
    cell->setFormat(f);
}

void Stack::pushColor(int opcode) {
    struct Components {
        double red, green, blue;
    };
    constexpr double light = 0.666666, dark = 0.333333;
    static constexpr Components kColors[] = {
        {0, 0, 0}, {1, 1, 1}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1},
        {0, 1, 1}, {1, 0, 1}, {1, 1, 0}, {light, light, light}, {dark, dark, dark},
    };
    const int index = opcode - 168;
    if (index < 0 || index >= static_cast<int>(std::size(kColors))) return pushError(kErrGeneral);
    const Components& c = kColors[index];
    pushNumber(static_cast<double>(TbColorFromRGB(c.red, c.green, c.blue, 0)));
}

void Stack::doBeepifFunc() {
    OperandValue v;
    pop(v);
    NumberOperand condition;
    condition.fetch(v);
    if (condition.err) return pushError(condition.err);
    if (condition.number == 0.0) return pushNumber(0.0);
    pushNumber(1.0);
    doBeep();
}

void Stack::doMessageifFunc() {
    OperandValue reference, messageOperand, conditionOperand;
    pop(reference);
    pop(messageOperand);
    pop(conditionOperand);
    NumberOperand condition;
    condition.fetch(conditionOperand);
    OperandValue message;
    int messageErr = 0;
    messageOperand.getValueInit(message, messageErr);
    if (condition.err) return pushError(condition.err);
    if (messageErr) return pushError(messageErr);
    if (reference.type == kValueError && reference.error != 0) return pushError(reference.error);
    CellAddress first, second;
    Cells* cells = nullptr;
    if (!reference.isAnAddress(first, second, cells) || message.type != kValueString) return pushError(kErrGeneral);
    if (condition.number == 0.0) return pushNumber(0.0);
    // The sheet's message hook shows nothing in this program.
    pushNumber(1.0);
}

}  // namespace vorn
