/*
 * Recognises numbers in text and converts them; the converting readers hand each digit to a
 * DecimalDigits and ask it for the double once, at the end. The entry form judges a whole typed
 * text by the separators and currency symbol in NumberSettings. The length form, Vatof and Tbatof
 * look only at the start of a longer text and use a fixed "$" and "." instead. A length measured
 * by the length form can be passed to Tbatof, which uses it to find a trailing percent sign.
 */
#include "engine/NumberEntry.h"

#include <climits>
#include <cstddef>

#include "engine/DecimalDigits.h"
#include "engine/NumberSettings.h"

namespace vorn {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isBlankOrTab(char c) { return c == ' ' || c == '\t'; }
bool isWhiteSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// Where a number written in a formula or cell text may begin: a digit, or a
// point and a digit; with a sign before them when signed is true.
struct NumberStart {
    std::string_view text;

    bool digitAt(std::size_t k) const { return k < text.size() && isDigit(text[k]); }
    bool unsignedAt(std::size_t k) const {
        return digitAt(k) || (k < text.size() && text[k] == '.' && digitAt(k + 1));
    }
    bool signedAt(std::size_t k) const {
        return k < text.size() && (text[k] == '+' || text[k] == '-') && unsignedAt(k + 1);
    }
};

// Returns text.size() when nothing but blanks is left, so callers compare the result with the size
// before they index.
std::size_t skipBlanksAndTabs(std::string_view text, std::size_t i) {
    while (i < text.size() && isBlankOrTab(text[i])) {
        ++i;
    }
    return i;
}

int clampLength(std::size_t length) { return length > INT_MAX ? INT_MAX : static_cast<int>(length); }

// The leading number of a text as Vatof reads it, scaled by 10^shift.
double readLeadingNumber(std::string_view text, int shift) {
    std::size_t i = skipBlanksAndTabs(text, 0);
    const std::size_t n = text.size();
    if (i == n) {
        return 0.0;
    }
    const NumberStart start{text};
    // The "$" is skipped only when a number follows it; otherwise it stays and stops the digit
    // loops at once.
    if (text[i] == '$' && (start.unsignedAt(i + 1) || start.signedAt(i + 1))) {
        ++i;
    }
    bool negative = false;
    if (i < n && text[i] == '-') {
        negative = true;
        ++i;
    } else if (i < n && text[i] == '+') {
        ++i;
    }
    DecimalDigits digits;
    while (i < n && isDigit(text[i])) {
        digits.addIntegerDigit(text[i++]);
    }
    if (i < n && text[i] == '.') {
        ++i;
        while (i < n && isDigit(text[i])) {
            digits.addFractionDigit(text[i++]);
        }
    }
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < n && (text[i] == '-' || text[i] == '+')) {
            if (text[i] == '-') {
                digits.setExponentNegative();
            }
            ++i;
        }
        while (i < n && isDigit(text[i])) {
            digits.addExponentDigit(text[i++]);
        }
    }
    // The shift joins the written exponent before the conversion, so a percentage is rounded once,
    // not again by a division.
    digits.shiftExponent(shift);
    return digits.value(negative);
}

}  // namespace

// The whole text must be the number: a blank after the digits, a "+" or a
// second sign makes it a text. Separators are ignored wherever they stand and
// "%" may stand anywhere in the mantissa, as users type them.
int lenOfNumber(std::string_view text, int& kind, double& value) {
    const std::size_t n = text.size();
    std::size_t i = 0;
    while (i < n && isWhiteSpace(text[i])) {
        ++i;
    }
    bool negative = false;
    if (i < n && text[i] == '-') {
        negative = true;
        ++i;
    }
    bool currency = false;
    // Every text starts with an empty string, so without the first test an empty symbol would mark
    // each entry as currency. The sign has already been taken: "-$5" is a number, while "$-5"
    // fails in the loop below.
    if (!currency_sym.empty() && text.substr(i).starts_with(currency_sym)) {
        currency = true;
        i += currency_sym.size();
    }

    DecimalDigits digits;
    bool point = false;
    bool percent = false;
    bool exponent = false;
    // The point flag decides which side a digit goes to: "1,234.5" gives integer digits 1234 and
    // fraction digit 5. With a currency symbol "%" reaches the last branch, so "$5%" is a text.
    for (; i < n; ++i) {
        const char c = text[i];
        if (isDigit(c)) {
            if (point) {
                digits.addFractionDigit(c);
            } else {
                digits.addIntegerDigit(c);
            }
        } else if (c == thou_sep) {
            // ignored wherever it stands
        } else if (c == dec_sep) {
            if (point) {
                return 0;
            }
            point = true;
        } else if (c == '%' && !currency) {
            percent = true;
        } else if (c == 'e' || (c == 'E' && !currency && !percent)) {
            exponent = true;
            ++i;
            break;
        } else {
            return 0;
        }
    }

    if (exponent) {
        if (i == n || !(isDigit(text[i]) || text[i] == '+' || text[i] == '-')) {
            return 0;
        }
        if (text[i] == '-' || text[i] == '+') {
            if (text[i] == '-') {
                digits.setExponentNegative();
            }
            ++i;
        }
        bool exponentDigit = false;
        // White space is passed over here, unlike in the mantissa: "1e5 " is a number but "5 " is
        // not.
        for (; i < n; ++i) {
            if (isDigit(text[i])) {
                digits.addExponentDigit(text[i]);
                exponentDigit = true;
            } else if (!isWhiteSpace(text[i])) {
                return 0;
            }
        }
        // "5e+" is a text, not 5: an exponent needs a digit.
        if (!exponentDigit) {
            return 0;
        }
    }
    // Turns away an empty text and texts such as "-", "$" or "." that passed the loop without a
    // digit. The outputs are written only after this last refusal, which is what keeps them
    // untouched on 0.
    if (!digits.hasDigits()) {
        return 0;
    }

    // The exponent is tested first, so "$5e3" has kind 2, not 3.
    if (exponent) {
        kind = 2;
    } else if (percent) {
        // Scaling the decimal digits keeps "12.3%" the double nearest 0.123.
        digits.shiftExponent(-2);
        kind = 1;
    } else if (currency) {
        kind = 3;
    } else {
        kind = 0;
    }
    value = digits.value(negative);
    return 1;
}

int lenOfNumber(std::string_view text, int& kind) {
    // Cleared before the first return; the kind found on the way stays in foundKind until the
    // number is certain. For " $-4.5e2 +1" the result is 9, counting the blanks on both sides,
    // with kind 2.
    kind = 0;
    const std::size_t n = text.size();
    std::size_t i = skipBlanksAndTabs(text, 0);
    if (i == n) {
        return 0;
    }
    const NumberStart start{text};
    int foundKind = 0;
    if (text[i] == '$') {
        if (!start.unsignedAt(i + 1) && !start.signedAt(i + 1)) {
            return 0;
        }
        foundKind = 3;
        ++i;
    }
    if (i < n && (text[i] == '+' || text[i] == '-')) {
        if (!start.unsignedAt(i + 1)) {
            return 0;
        }
        ++i;
    }

    const std::size_t numberStart = i;
    bool point = false;
    bool exponent = false;
    bool digit = false;
    while (i < n) {
        const char c = text[i];
        if (c == '.') {
            if (point) {
                break;
            }
            point = true;
            ++i;
        } else if (c == 'e' || c == 'E') {
            // An "e" with nothing before it cannot start a number, so "e5" ends the scan with no
            // digit and gives 0.
            if (i == numberStart) {
                break;
            }
            // Looks ahead with k and moves i only when the exponent has a digit. In "5em" or "5e+"
            // the number is therefore just the "5", and the rest is left to the caller.
            std::size_t k = i + 1;
            if (k < n && (text[k] == '+' || text[k] == '-')) {
                ++k;
            }
            if (!start.digitAt(k)) {
                break;
            }
            while (start.digitAt(k)) {
                ++k;
            }
            i = k;
            exponent = true;
            break;
        } else if (isDigit(c)) {
            digit = true;
            ++i;
        } else {
            break;
        }
    }
    // Replaces the currency kind, so "$5%" has kind 1 here. After an exponent the sign is not part
    // of the number.
    if (!exponent && i < n && (text[i] == '%' || text[i] == '`')) {
        foundKind = 1;
        ++i;
    }
    while (i < n && text[i] == ' ') {
        ++i;
    }
    // Catches what the loop lets through without a mantissa digit, such as "." or ".e5".
    if (!digit) {
        return 0;
    }
    kind = exponent ? 2 : foundKind;
    return clampLength(i);
}

int lenOfNumber(std::string_view text) {
    int kind;
    return lenOfNumber(text, kind);
}

double Vatof(std::string_view text) { return readLeadingNumber(text, 0); }

double Tbatof(std::string_view text, int n) {
    // A negative n must become 0 before the cast, which would turn it into a huge length.
    std::size_t end = n < 0 ? 0 : static_cast<std::size_t>(n);
    if (end > text.size()) {
        end = text.size();
    }
    while (end > 0 && text[end - 1] == ' ') {
        --end;
    }
    const bool percent = end > 0 && (text[end - 1] == '%' || text[end - 1] == '`');
    // n serves only to find the percent sign; the number is read from the whole text. For "12.5%
    // +1" and n = 6 the blank is dropped, "%" is found and the result is 0.125.
    return readLeadingNumber(text, percent ? -2 : 0);
}

}  // namespace vorn
