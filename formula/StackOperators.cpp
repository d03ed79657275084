// The infix operators of formulas: arithmetic, power, the bitwise logical
// operators, "#NOT#", text concatenation and the comparisons. The right
// operand is on top, so it is popped first, and its error wins over the
// left operand's.

#include "engine/ACell.h"
#include "engine/Cells.h"
#include "engine/Rounding.h"
#include "engine/StringCompare.h"
#include "formula/EvalOpcodes.h"
#include "formula/Stack.h"
#include "formula/TextOperand.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace vorn {

namespace {

// Two numbers closer than this are equal.
constexpr double kEqualTolerance = 1e-300;

// A number rounded half away from zero to a whole 64-bit integer, clamped,
// for the bitwise operators (NaN gives 0).
std::int64_t wholeNumber(double n) {
    if (std::isnan(n)) return 0;
    const double whole = vornrint(n);
    constexpr double limit = 9223372036854775807.0;  // rounds to 2^63
    if (whole >= limit) return std::numeric_limits<std::int64_t>::max();
    if (whole <= -limit) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(whole);
}

bool isText(const StackValue& v) { return v.type == kValueString; }

const char* textOf(const StackValue& v) { return v.string ? v.string : ""; }

// getNumber, with numbers read without a call and the cell of the address
// the interpreter has just pushed read without searching for it again.
inline void numberOf(const Stack& stack, const StackValue& v, double& n, int& err) {
    if (v.type == kValueNumber || v.type == kValueDate) {
        n = v.number;
        err = 0;
        return;
    }
    const Stack::FoundCell& found = stack.lastFound;
    if (v.type == kValueAddress && found.cell && v.myCells == found.store && v.c1 == found.address &&
        v.cacheWord() == kCacheLookUp && found.store->structureStamp() == found.stamp) {
        n = 0.0;
        err = 0;
        found.cell->getNumber(n, err, found.store);
        return;
    }
    v.getNumber(n, err);
}

}  // namespace

void Stack::doMathOp(int opcode) {
    double b = 0.0, a = 0.0;
    int errB = 0, errA = 0;
    if (top >= 2) {
        // Both operands are only read as numbers, so they are read where
        // they lie and then dropped. Reading a stale cell evaluates it on the
        // next depth's stack, never on this one.
        numberOf(*this, slots[top - 1], b, errB);
        numberOf(*this, slots[top - 2], a, errA);
        dropValues(2);
    } else {
        OperandValue right, left;
        pop(right);
        pop(left);
        right.getNumber(b, errB);
        left.getNumber(a, errA);
    }
    if (errB) return pushError(errB);
    if (errA) return pushError(errA);
    if (pushArithmetic(opcode, a, b)) return;
    switch (opcode) {
    case kOpAnd: return pushNumber(static_cast<double>(wholeNumber(a) & wholeNumber(b)));
    case kOpOr: return pushNumber(static_cast<double>(wholeNumber(a) | wholeNumber(b)));
    case kOpXor: return pushNumber(static_cast<double>(wholeNumber(a) ^ wholeNumber(b)));
    case kOpPower: return pushNumber(std::pow(a, b));
    case kOpNot: return pushNumber(b == 0.0 ? 1.0 : 0.0);
    default: return pushError(kErrFormula);
    }
}

void Stack::doConcatFunc() {
    OperandValue right, left, b, a;
    pop(right);
    pop(left);
    int errB = 0, errA = 0;
    right.getValueInit(b, errB);
    left.getValueInit(a, errA);
    if (errB) return pushError(errB);
    if (errA) return pushError(errA);
    // A number or an empty cell is refused, not turned into text.
    if (!isText(a) || !isText(b)) return pushError(kErrGeneral);
    const std::size_t lengthA = std::strlen(textOf(a));
    const std::size_t lengthB = std::strlen(textOf(b));
    if (lengthA + lengthB > kMaxTextBytes) return pushError(kErrGeneral);
    auto* text = static_cast<char*>(zoneMalloc(myZone, lengthA + lengthB + 1));
    std::memcpy(text, textOf(a), lengthA);
    std::memcpy(text + lengthA, textOf(b), lengthB);
    text[lengthA + lengthB] = '\0';
    pushStringOwned(text);
}

void Stack::doCompareFunc(int opcode) {
    OperandValue right, left, b, a;
    pop(right);
    pop(left);
    int errB = 0, errA = 0;
    right.getValueInit(b, errB);
    left.getValueInit(a, errA);
    if (errB) return pushError(errB);
    if (errA) return pushError(errA);

    // Read as the comparison sees them: the empty value is the empty text,
    // and a text met by a value of another type counts as the number 0.
    auto kindOf = [](const StackValue& v) {
        return v.isEmpty() ? static_cast<int>(kValueString) : static_cast<int>(v.type);
    };
    int typeA = kindOf(a), typeB = kindOf(b);
    double numberA = a.number, numberB = b.number;
    if (typeA != typeB) {
        if (typeA == kValueString) {
            typeA = kValueNumber;
            numberA = 0.0;
        }
        if (typeB == kValueString) {
            typeB = kValueNumber;
            numberB = 0.0;
        }
    }
    // A date against a number (or anything still unlike) matches nothing.
    if (typeA != typeB) return pushNumber(0.0);

    bool less = false, equal = false, greater = false;
    if (typeA == kValueString) {
        const char* textA = a.isEmpty() ? "" : textOf(a);
        const char* textB = b.isEmpty() ? "" : textOf(b);
        const int order = Tbstrcmp(textA, textB);
        less = order < 0;
        equal = order == 0;
        greater = order > 0;
    } else if (typeA == kValueNumber || typeA == kValueDate) {
        equal = numberA == numberB || std::fabs(numberA - numberB) < kEqualTolerance;
        less = numberA < numberB;
        greater = numberA > numberB;
    } else {
        return pushNumber(0.0);
    }

    bool result = false;
    switch (opcode) {
    case kOpEqual: result = equal; break;
    case kOpGreater: result = greater; break;
    case kOpGreaterEqual: result = greater || equal; break;
    case kOpLess: result = less; break;
    case kOpLessEqual: result = less || equal; break;
    case kOpNotEqual: result = !equal; break;
    default: return pushError(kErrFormula);
    }
    pushNumber(result ? 1.0 : 0.0);
}

}  // namespace vorn
