/*
 * Applies and reads cell formatting for macro statements. Typically a setter pops its operands
 * from last to first, checks them, pushes the range back as the statement's value and then calls
 * the range's sheet; doGetStuffScript instead reads the format at one corner and pushes a number.
 * PoppedRange, popWhole and wholeOverRange carry the shared popping and checking, and a handler
 * that stops on an error first drops the operands still below. Several commands share a handler
 * that picks its action from the opcode, so the opcode lists in installMacroFormatCommands and the
 * tests in the handlers must agree.
 */
#include "macro/MacroFormatCommands.h"

#include "engine/ACell.h"
#include "engine/AddressMoves.h"
#include "engine/Cells.h"
#include "engine/Format.h"
#include "engine/Sheet.h"
#include "engine/TbColor.h"
#include "engine/pFont.h"
#include "formula/FormulaErrorCode.h"
#include "formula/Stack.h"
#include "macro/MacroOperands.h"
#include "macro/MacroSheetCommands.h"

namespace vorn {

namespace {

// The highest pattern number the colour and pattern commands accept, counted from 0.
constexpr int kMaxPattern = 87;

// The range operand, popped, its corners in order and without their
// absolute flags, on a store with a sheet.
struct PoppedRange {
    OperandValue operand;
    MacroRange range;
    Sheet* sheet = nullptr;
    bool ok = false;

    // Construction pops the stack, so a PoppedRange must be declared after the operands above the
    // range have been popped. The operand is kept whole so that it can be pushed back as the
    // result, while range holds the corners separately and is still used after that push.
    explicit PoppedRange(Stack& stack) {
        stack.pop(operand);
        if (!macroRangeOf(operand, range)) return;
        sheet = range.store->sheet();
        Cells::sortRange(range.first, range.last);
        range.first = plainAddress(range.first);
        range.last = plainAddress(range.last);
        // A store without a sheet leaves ok false as well, so ok has to be tested before sheet is
        // used.
        ok = sheet != nullptr;
    }
    CellAddress first() const { return range.first; }
    CellAddress last() const { return range.last; }
};

// A whole-number operand in low..high: its error, 11 when out of range or
// not a number, else 0 with the value.
int popWhole(Stack& stack, int low, int high, int& out) {
    // The operand is consumed whatever the outcome, so callers count just the values below it when
    // they drop the rest.
    OperandValue operand;
    stack.pop(operand);
    const MacroNumber n = macroNumberOf(operand);
    if (n.error) return n.error;
    if (!n.isNumber || !roundedWithin(n.value, low, high, out)) return kErrGeneral;
    return 0;
}

// The colour word of the number operands above the range, or false when
// any is missing, wrong or out of range; they are popped either way.
bool popColorWord(Stack& stack, int count, ColorWord& word) {
    MacroNumber numbers[4];
    // count includes the range, so 2 to 5 operands leave 1 to 4 numbers: a packed colour, a colour
    // and a pattern, three components, or three components and a pattern. numbers[0] is the
    // leftmost.
    const int given = count - 1;
    for (int i = given - 1; i >= 0; --i) {
        OperandValue operand;
        stack.pop(operand);
        numbers[i] = macroNumberOf(operand);
    }
    // Tested after the popping loop, so that a bad number cannot leave others on the stack above
    // the range.
    for (int i = 0; i < given; ++i)
        if (numbers[i].error || !numbers[i].isNumber) return false;
    int pattern = 0;
    if (given <= 2) {
        if (given == 2 && !roundedWithin(numbers[1].value, 0, kMaxPattern, pattern)) return false;
        int colour = 0;
        if (!roundedWithin(numbers[0].value, 0, 0xffffff, colour)) return false;
        word = combinePattern(static_cast<unsigned>(colour), pattern);
        return true;
    }
    // Written as a negated test so that NaN, which fails both comparisons, is refused too.
    for (int i = 0; i < 3; ++i)
        if (!(numbers[i].value >= 0.0 && numbers[i].value <= 1.0)) return false;
    if (given == 4 && !roundedWithin(numbers[3].value, 0, kMaxPattern, pattern)) return false;
    word = TbColorFromRGB(numbers[0].value, numbers[1].value, numbers[2].value, pattern);
    return true;
}

// A whole number in low..high over a range: the range stays as the
// statement's value and apply gets the sheet, the corners and the number.
// An error of the number's own is the value instead; a number out of range
// or a bad range gives error 11.
template <class Apply>
void wholeOverRange(Stack& stack, int low, int high, Apply apply) {
    int value = 0;
    const int err = popWhole(stack, low, high, value);
    // If the number's own error happens to be kErrGeneral, the lower path is taken. The outcome is
    // the same: PoppedRange consumes the range and kErrGeneral is pushed.
    if (err && err != kErrGeneral) {
        stack.dropValues(1);
        return stack.pushError(err);
    }
    PoppedRange r(stack);
    if (!r.ok || err) return stack.pushError(kErrGeneral);
    stack.pushMoved(r.operand);
    apply(*r.sheet, r.first(), r.last(), value);
}

// The setter of each of four opcodes: the colour (pattern), background,
// alternate and border one.
template <class Setter>
Setter setterOf(int opcode, const int (&opcodes)[3], const Setter (&setters)[4]) {
    // Opcodes and setters match by position, and an opcode not among the three gets the fourth
    // setter. With {181, 182, 183}, 182 picks index 1 and 238 falls through to index 3.
    for (int i = 0; i < 3; ++i)
        if (opcode == opcodes[i]) return setters[i];
    return setters[3];
}

// A position without a cell reads as the store's default format, so the getters answer for blank
// positions too.
const Format& formatAt(Cells* store, CellAddress at) {
    if (ACell* cell = store->findCell(at)) return cell->getFormat();
    return store->defaultFormat();
}

}  // namespace

void doSetRangeColorScript(Stack& stack, EvalCall& call) {
    ColorWord word = 0;
    // A bad number leaves the range as the statement's value, with no error.
    if (!popColorWord(stack, call.count, word)) return;
    PoppedRange r(stack);
    if (!r.ok) return stack.pushError(kErrGeneral);
    stack.pushMoved(r.operand);
    using ColorSetter = bool (Sheet::*)(CellAddress, CellAddress, ColorWord, int);
    // The order must follow the opcodes passed to setterOf below, with the border setter last for
    // 238.
    static constexpr ColorSetter kSetters[4] = {&Sheet::setRangeToColor, &Sheet::setRangeToBkgColor,
                                                &Sheet::setRangeToAltColor, &Sheet::setRangeToBorderColor};
    (r.sheet->*setterOf(call.opcode, {181, 182, 183}, kSetters))(r.first(), r.last(), word, 0);
}

void doSetPatternScript(Stack& stack, EvalCall& call) {
    using PatternSetter = bool (Sheet::*)(CellAddress, CellAddress, int, int);
    // Laid out like the colour setters; here 240 is the opcode that falls through to the border
    // setter.
    static constexpr PatternSetter kSetters[4] = {&Sheet::setRangeToPattern, &Sheet::setRangeToBkgPattern,
                                                  &Sheet::setRangeToAltPattern, &Sheet::setRangeToBorderPattern};
    const PatternSetter set = setterOf(call.opcode, {221, 222, 223}, kSetters);
    wholeOverRange(stack, 0, kMaxPattern, [set](Sheet& sheet, CellAddress first, CellAddress last, int pattern) {
        (sheet.*set)(first, last, pattern, 0);
    });
}

void doFormatScript1(Stack& stack, EvalCall& call) {
    PoppedRange r(stack);
    if (!r.ok) return stack.pushError(kErrGeneral);
    stack.pushMoved(r.operand);
    // 216 resets the range. 217, 218 and 219 become the style numbers 5, 6 and 7.
    if (call.opcode == 216)
        r.sheet->setRangeToDefaults(r.first(), r.last(), 0);
    else
        r.sheet->setRangeToFontStyle(r.first(), r.last(), call.opcode - 217 + 5, 0);
}

// Takes range, name and size. An error in the size is reported before one in the name, and both
// before a bad range. The size may run from 3 to 128 and is not rounded, so 10.5 reaches the font
// as it stands.
void doSetFontScript(Stack& stack, EvalCall&) {
    OperandValue sizeOperand;
    OperandValue nameOperand;
    stack.pop(sizeOperand);
    stack.pop(nameOperand);
    const MacroNumber size = macroNumberOf(sizeOperand);
    OperandValue name;
    int err = 0;
    nameOperand.getValueInit(name, err);
    if (size.error) {
        stack.dropValues(1);
        return stack.pushError(size.error);
    }
    if (name.type == kValueError && !name.isEmpty()) {
        stack.dropValues(1);
        // The name's error value itself is passed on as the result.
        return stack.pushMoved(name);
    }
    PoppedRange r(stack);
    const bool sizeOk = size.isNumber && size.value >= 3.0 && size.value <= 128.0;
    if (!r.ok || name.type != kValueString || !name.string || !sizeOk) return stack.pushError(kErrGeneral);
    stack.pushMoved(r.operand);
    pFont font;
    // The font object lives for this call alone: it is initialised, built from name and size,
    // handed to the sheet by pointer and freed once setRangeToFont has returned.
    font.init();
    font.newSystemFont(name.string, static_cast<float>(size.value), nullptr);
    r.sheet->setRangeToFont(r.first(), r.last(), &font, 0);
    font.free();
}

void doSetDisplayFmtScript(Stack& stack, EvalCall& call) {
    // With three operands the precision is on top, so it has to come off before wholeOverRange can
    // find the format number. A bad one drops the two values still below, format and range, and no
    // format is set.
    if (call.count == 3) {
        int precision = 0;
        if (const int err = popWhole(stack, 0, 15, precision)) {
            stack.dropValues(2);
            return stack.pushError(err);
        }
    }
    wholeOverRange(stack, 0, 35, [](Sheet& sheet, CellAddress first, CellAddress last, int format) {
        sheet.setRangeToDisplayFormat(first, last, format, 0);
    });
}

void doSetBorderSizeScript(Stack& stack, EvalCall& call) {
    // doOutlineScript comes here too, and its opcode 243 is what selects setRangeToThisBorder over
    // setRangeToBorder.
    const bool outline = call.opcode == 243;
    wholeOverRange(stack, 0, 2, [outline](Sheet& sheet, CellAddress first, CellAddress last, int kind) {
        if (outline)
            sheet.setRangeToThisBorder(first, last, kind, 0);
        else
            sheet.setRangeToBorder(first, last, kind, 0);
    });
}

void doOutlineScript(Stack& stack, EvalCall& call) { doSetBorderSizeScript(stack, call); }

void doSetBorderScript(Stack& stack, EvalCall&) {
    OperandValue onOperand;
    OperandValue sidesOperand;
    stack.pop(onOperand);
    stack.pop(sidesOperand);
    const MacroNumber on = macroNumberOf(onOperand);
    const MacroNumber sides = macroNumberOf(sidesOperand);
    // When both operands hold an error, the one of the on operand wins. The range is all that is
    // left below at this point.
    for (int code : {on.error, sides.error})
        if (code) {
            stack.dropValues(1);
            return stack.pushError(code);
        }
    PoppedRange r(stack);
    if (!r.ok) return stack.pushError(kErrGeneral);
    stack.pushMoved(r.operand);
    int bits = 0;
    // Sides past what a format has select nothing.
    if (!sides.isNumber || !roundedWithin(sides.value, 0, 15, bits)) bits = 0;
    // Just an exact 0 turns the borders off: 0.4, or a value that is no number, gives flag 1.
    const int flag = on.isNumber && on.value == 0.0 ? 0 : 1;
    // The sides are bits, so 5 sets top and left and 15 sets all four. A side whose bit is clear
    // is not touched.
    if (bits & 1) r.sheet->setRangeToTopBorder(r.first(), r.last(), flag, 0);
    if (bits & 2) r.sheet->setRangeToBottomBorder(r.first(), r.last(), flag, 0);
    if (bits & 4) r.sheet->setRangeToLeftBorder(r.first(), r.last(), flag, 0);
    if (bits & 8) r.sheet->setRangeToRightBorder(r.first(), r.last(), flag, 0);
}

namespace {

void applyVertical(Sheet& sheet, CellAddress first, CellAddress last, int vertical) {
    // The callers let through -1, 0 and 1: -1 turns wrapping on, and the other two are set as the
    // baseline.
    if (vertical >= 0)
        sheet.setRangeToBaseline(first, last, vertical, 0);
    else
        sheet.setRangeToWrap(first, last, 1, 0);
}

}  // namespace

// Both numbers are checked before the sheet is touched, so a bad alignment leaves the vertical
// setting alone as well.
void doSetAlignScript(Stack& stack, EvalCall& call) {
    int vertical = 0;
    if (call.count == 3)
        if (const int err = popWhole(stack, -1, 1, vertical)) {
            // The alignment and the range are still below the vertical operand.
            stack.dropValues(2);
            return stack.pushError(err);
        }
    int align = 0;
    if (const int err = popWhole(stack, 0, 4, align)) {
        stack.dropValues(1);
        return stack.pushError(err);
    }
    PoppedRange r(stack);
    if (!r.ok) return stack.pushError(kErrGeneral);
    stack.pushMoved(r.operand);
    r.sheet->setRangeToAlignment(r.first(), r.last(), align, 0);
    // With two operands the vertical setting stays as it was; the initial 0 is not applied.
    if (call.count == 3) applyVertical(*r.sheet, r.first(), r.last(), vertical);
}

void doSetVertAlignScript(Stack& stack, EvalCall&) {
    int vertical = 0;
    if (const int err = popWhole(stack, -1, 1, vertical)) {
        stack.dropValues(1);
        return stack.pushError(err);
    }
    PoppedRange r(stack);
    if (!r.ok) return stack.pushError(kErrGeneral);
    stack.pushMoved(r.operand);
    applyVertical(*r.sheet, r.first(), r.last(), vertical);
}

void doGetStuffScript(Stack& stack, EvalCall& call) {
    OperandValue operand;
    stack.pop(operand);
    MacroRange range;
    if (!macroRangeOf(operand, range)) return stack.pushError(kErrGeneral);
    // Templates are not kept: every position reads as template 1.
    if (call.opcode == 259) return stack.pushNumber(1);
    // One corner stands for the whole range, and the corners are not sorted here, so it is the one
    // macroRangeOf puts first. No sheet is needed, since the format comes from the store.
    const Format& f = formatAt(range.store, plainAddress(range.first));
    double value = 0;
    switch (call.opcode) {
    case 224:
        value = f.otherInfo.alignment();
        break;
    case 225:
        // Wrapping takes the place of the baseline and reads as -1, the same number
        // doSetVertAlignScript takes to turn it on.
        value = f.otherInfo2.wrap() ? -1 : static_cast<double>(f.otherInfo2.nbaseLine());
        break;
    case 226:
        // A colour and its pattern share one word, so these cases and the getPatternOnly ones
        // below read the same four fields.
        value = getColorOnly(f.textColor);
        break;
    case 227:
        value = getColorOnly(f.bkgColor);
        break;
    case 228:
        value = getColorOnly(f.altColor);
        break;
    case 239:
        value = getColorOnly(f.borderColor);
        break;
    case 229:
        value = getPatternOnly(f.textColor);
        break;
    case 230:
        value = getPatternOnly(f.bkgColor);
        break;
    case 231:
        value = getPatternOnly(f.altColor);
        break;
    case 241:
        value = getPatternOnly(f.borderColor);
        break;
    case 234:
        value = f.displayFormat;
        break;
    case 235:
        value = f.otherInfo.precision();
        break;
    // Reached by 237. Another opcode registered for this handler without a case of its own would
    // also read the border.
    default:
        value = f.otherInfo.border();
        break;
    }
    stack.pushNumber(value);
}

void doSetTemplateScript(Stack& stack, EvalCall&) {
    int n = 0;
    const int err = popWhole(stack, 1, 8, n);
    // The error rules are those of wholeOverRange: the number's own error is passed on, while one
    // outside 1 to 8 gives kErrGeneral. A good call just gives its range back.
    if (err && err != kErrGeneral) {
        stack.dropValues(1);
        return stack.pushError(err);
    }
    OperandValue operand;
    stack.pop(operand);
    MacroRange range;
    if (err || !macroRangeOf(operand, range)) return stack.pushError(kErrGeneral);
    stack.pushMoved(operand);
}

void installMacroFormatCommands() {
    // The counts bound what a handler pops: five operands at most means four numbers, the size of
    // the array in popColorWord.
    for (int opcode : {181, 182, 183, 238}) overrideOpcode(opcode, {doSetRangeColorScript, between(2, 5)});
    for (int opcode : {221, 222, 223, 240}) overrideOpcode(opcode, {doSetPatternScript, exactly(2)});
    for (int opcode : {216, 217, 218, 219}) overrideOpcode(opcode, {doFormatScript1, exactly(1)});
    overrideOpcode(220, {doSetFontScript, exactly(3)});
    overrideOpcode(232, {doSetDisplayFmtScript, eitherOf(2, 3)});
    // SETPRECISION( is accepted and changes nothing.
    overrideOpcode(233, {doAddInScriptFunc, exactly(2)});
    overrideOpcode(236, {doSetBorderSizeScript, exactly(2)});
    overrideOpcode(242, {doSetBorderScript, exactly(3)});
    overrideOpcode(243, {doOutlineScript, exactly(2)});
    overrideOpcode(306, {doSetAlignScript, eitherOf(2, 3)});
    overrideOpcode(307, {doSetVertAlignScript, exactly(2)});
    for (int opcode : {224, 225, 226, 227, 228, 229, 230, 231, 234, 235, 237, 239, 241, 259})
        overrideOpcode(opcode, {doGetStuffScript, exactly(1)});
    overrideOpcode(258, {doSetTemplateScript, exactly(2)});
}

}  // namespace vorn
