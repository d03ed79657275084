// The worksheet functions that measure texts and turn them into numbers and
// numbers into text: VALUE(, @VALUE(, LEN(, N(, T( and FORMAT(.

#include "engine/NumberEntry.h"
#include "engine/NumberText.h"
#include "formula/TextCharacters.h"
#include "formula/TextDateOpcodes.h"
#include "formula/TextOperand.h"
#include "formula/TruncatedInt.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <iterator>
#include <string>

namespace vorn {

namespace {

// The display-format codes that FORMAT( writes: those the format constants
// GENERALFORMAT to TINTL2FORMAT push.
constexpr int kFormatCodes[] = {0, 2, 3, 9, 11, 15, 16, 17, 22, 24, 31, 33, 34, 35, 36, 37};

constexpr int kMaxFormatDigits = 15;

bool isFormatCode(int code) { return std::find(std::begin(kFormatCodes), std::end(kFormatCodes), code) != std::end(kFormatCodes); }

// Sizes beyond INT_MAX saturate, because a plain cast of a larger size could come out negative.
int clampedLength(std::string_view text) {
    return text.size() > static_cast<std::size_t>(INT_MAX) ? INT_MAX : static_cast<int>(text.size());
}

}  // namespace

// The operand must be text before the opcode is looked at, so a number or an empty cell gives
// error 11 even for LEN(. LEN( counts characters, not bytes: a two-byte letter adds 1.
void Stack::doValueFunc(int opcode) {
    OperandValue popped;
    pop(popped);
    TextOperand text;
    text.fetch(popped);
    if (text.err) return pushError(text.err);
    if (!text.isText()) return pushError(kErrGeneral);
    const std::string_view t = text.text();
    switch (opcode) {
    // Tbatof gets the text as it stands; the test that the number spans the whole text belongs to
    // @VALUE( alone.
    case kOpValueFunc: return pushNumber(Tbatof(t, clampedLength(t)));
    case kOpLenFunc: return pushNumber(static_cast<double>(characterCount(t)));
    case kOpAtValueFunc: {
        // The whole text must be one number.
        int kind = 0;
        if (t.empty() || static_cast<std::size_t>(lenOfNumber(t, kind)) != t.size()) return pushError(kErrGeneral);
        return pushNumber(Tbatof(t, clampedLength(t)));
    }
    default: return pushError(kErrFormula);
    }
}

// An operand of the wrong type is no error here: N( turns a text, a date or the empty value into
// 0, and T( turns whatever is not text into the empty text. Only an error operand is passed on.
void Stack::doNumberFunc(int opcode) {
    OperandValue popped;
    pop(popped);
    TextOperand operand;
    operand.fetch(popped);
    if (operand.err) return pushError(operand.err);
    if (opcode == kOpNumberFunc) return pushNumber(operand.value.type == kValueNumber ? operand.value.number : 0.0);
    if (!operand.isText()) return pushStringBorrowed("");
    pushTextOperand(*this, operand);
}

void Stack::doFormatFunc(int count) {
    int digitsErr = 0;
    int digits = 2;
    if (count == 3) {
        OperandValue digitsOperand;
        pop(digitsOperand);
        NumberOperand given;
        given.fetch(digitsOperand);
        digitsErr = given.err;
        if (!digitsErr) {
            const double whole = std::trunc(given.number);
            // Written as a negated range test so that NaN, which fails both comparisons, is
            // refused too. The cut comes first: 15.9 becomes 15 and passes, -0.5 becomes zero and
            // passes, 16 fails.
            if (!(whole >= 0.0 && whole <= kMaxFormatDigits))
                digitsErr = kErrGeneral;
            else
                digits = static_cast<int>(whole);
        }
    }
    OperandValue codeOperand, valueOperand;
    pop(codeOperand);
    pop(valueOperand);
    NumberOperand code, value;
    code.fetch(codeOperand);
    value.fetch(valueOperand);
    // A digits error waits until the code and the value are popped, so that no operand stays on
    // the stack. It then wins over an error in the code, which wins over one in the value.
    if (digitsErr) return pushError(digitsErr);
    if (code.err) return pushError(code.err);
    if (value.err) return pushError(value.err);
    const int formatCode = truncatedInt(code.number);
    // NaN is tested on the number itself, so the outcome does not depend on the int made from it.
    if (std::isnan(code.number) || !isFormatCode(formatCode)) return pushError(kErrGeneral);
    std::string text;
    formatNumber(text, value.number, digits, formatCode);
    pushText(*this, text);
}

}  // namespace vorn
