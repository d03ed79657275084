// The one- and two-argument mathematical functions, ROOT(, RAND and the
// rounding functions with their text forms (ROUND(, FIXED(, @STRING(,
// DOLLAR(). Results that are not numbers (the root of a negative number, the
// logarithm of 0) are pushed as they are: the interpreter turns a final NaN
// or infinite result into error 6.

#include "engine/NumberText.h"
#include "engine/Rounding.h"
#include "formula/RoundDecimal.h"
#include "formula/Stack.h"
#include "platform/foundation/Environment.h"
#include "platform/foundation/Utf8.h"

#include <cmath>
#include <string>

namespace vorn {

namespace {

constexpr double kPi = 3.141592653589793;

// Decimals of the text forms.
constexpr int kMaxTextDecimals = 15;

// Display-format codes of the text forms.
constexpr int kFixedCode = 2;
constexpr int kCurrencyCode = 31;

// CHAR: the old single-byte codes, signed (-128 to 127) or unsigned (128 up),
// as the character of that code: 1-127 as themselves, 128-255 and -128 to -1
// as the Latin-1 characters U+0080 to U+00FF; 0 is a blank. Codes 256 to 383
// wrap round to 0-127; anything else is out of range (false).
bool characterText(double x, std::string& out) {
    // Checked before truncating, so no number turns into an undefined
    // conversion.
    if (std::isnan(x) || x <= -129.0 || x >= 384.0) return false;
    int n = static_cast<int>(std::trunc(x));
    if (n > 127) n -= 256;
    if (n < -128 || n > 127) return false;
    if (n == 0) n = ' ';
    utf8Append(out, static_cast<char32_t>(n < 0 ? n + 256 : n));
    return true;
}

}  // namespace

void Stack::doMathFunc(int opcode) {
    OperandValue operand;
    pop(operand);
    double x = 0.0;
    int err = 0;
    operand.getNumber(x, err);
    if (err) return pushError(err);
    switch (opcode) {
    case 1: return pushNumber(std::sin(x));
    case 26: return pushNumber(x == 0.0 ? 1.0 : 0.0);
    case 38: return pushNumber(std::fabs(x));
    case 39: return pushNumber(x > 0.0 ? 1.0 : (x < 0.0 ? -1.0 : x));
    case 41: return pushNumber(std::trunc(x));
    case 42: return pushNumber(std::sqrt(x));
    case 44: return pushNumber(std::log10(x));
    case 45: return pushNumber(std::log(x));
    case 46: return pushNumber(std::exp(x));
    case 47: return pushNumber(std::cos(x));
    case 48: {
        const double t = std::tan(x);
        if (std::isnan(t)) return pushError(kErrMath);
        return pushNumber(t);
    }
    case 49: return pushNumber(std::asin(x));
    case 50: return pushNumber(std::acos(x));
    case 51: return pushNumber(std::atan(x));
    case 65: return pushNumber(x - std::trunc(x));
    case 67:
        textBuffer.clear();
        if (!characterText(x, textBuffer)) return pushError(kErrRange);
        return pushStringCopy(textBuffer.c_str());
    case 178: return pushNumber(x / 180.0 * kPi);
    case 179: return pushNumber(x / kPi * 180.0);
    default: return pushError(kErrFormula);
    }
}

void Stack::doAtan2Func(int opcode) {
    OperandValue second, first;
    pop(second);
    pop(first);
    double a = 0.0, b = 0.0;
    int errA = 0, errB = 0;
    second.getNumber(b, errB);
    first.getNumber(a, errA);
    if (errB) return pushError(errB);
    if (errA) return pushError(errA);
    if (a == 0.0 && b == 0.0) return pushError(kErrDivideByZero);
    switch (opcode) {
    case 52: return pushNumber(std::atan2(b, a));   // ATAN2(: the angle of the point (a, b)
    case 101: return pushNumber(std::atan2(a, b));  // @ATAN2(: the other order
    case 43: {
        if (b == 0.0) return pushError(kErrDivideByZero);
        const double q = a / b;
        const double r = std::fabs((q - std::trunc(q)) * b);
        return pushNumber(vornrint(r));
    }
    case 167:
        if (b == 0.0) return pushError(kErrDivideByZero);
        return pushNumber(std::trunc(a / b));
    default: return pushError(kErrFormula);
    }
}

void Stack::doRootFunc() {
    OperandValue degree, radicand;
    pop(degree);
    pop(radicand);
    double n = 0.0, x = 0.0;
    int errN = 0, errX = 0;
    degree.getNumber(n, errN);
    radicand.getNumber(x, errX);
    if (errN) return pushError(errN);
    if (errX) return pushError(errX);
    if (x <= 0.0) return pushError(kErrDivideByZero);
    pushNumber(std::exp(std::log(x) / n));
}

void Stack::doRandFunc() { pushNumber(Environment::shared().random()); }

void Stack::doRoundStringFunc(int opcode, int count) {
    OperandValue digitsOperand, valueOperand;
    double digits = 2.0;
    int errDigits = 0;
    if (count >= 2) {
        pop(digitsOperand);
        digitsOperand.getNumber(digits, errDigits);
    }
    pop(valueOperand);
    double value = 0.0;
    int errValue = 0;
    valueOperand.getNumber(value, errValue);
    if (errDigits) return pushError(errDigits);
    if (errValue) return pushError(errValue);

    const double rounded = roundDecimal(value, digits);
    if (opcode == 40) return pushNumber(rounded);

    double decimals = std::isnan(digits) ? 0.0 : vornrint(digits);
    if (decimals < 0.0) decimals = 0.0;
    if (decimals > kMaxTextDecimals) decimals = kMaxTextDecimals;
    const int places = static_cast<int>(decimals);
    textBuffer.clear();
    if (opcode == 332)
        formatNumber(textBuffer, value, places, kCurrencyCode);
    else
        formatNumber(textBuffer, rounded, places, kFixedCode);
    pushStringCopy(textBuffer.c_str());
}

}  // namespace vorn
