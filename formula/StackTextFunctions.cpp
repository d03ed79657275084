// The worksheet functions that take texts apart and change them: UPPER(,
// LOWER(, PROPER(, TRIM(, LEFT(, RIGHT(, MID(, FIND(, REPLACE(, REPT(,
// CLEAN(, CODE( and EXACT(. Lengths and positions count characters of the
// UTF-8 text, positions from 0; letters are the ASCII letters only.
//
// Each handler pops all its operands (the last argument first), then passes
// on operand errors in its own order, then gives error 11 ("!ERR") for a
// failed type or value test. A count or position that would reach before
// the start of a text is such a failure.

#include "engine/Rounding.h"
#include "formula/TextCharacters.h"
#include "formula/TextDateOpcodes.h"
#include "formula/TextOperand.h"
#include "platform/foundation/Utf8.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace vorn {

namespace {

// The operands of LEFT(, RIGHT( and REPT(: a text, then a count (popped
// first). Gives the count's error, else the text's, else 0.
int popTextAndCount(Stack& stack, TextOperand& text, NumberOperand& count) {
    OperandValue countOperand, textOperand;
    stack.pop(countOperand);
    stack.pop(textOperand);
    count.fetch(countOperand);
    text.fetch(textOperand);
    if (count.err) return count.err;
    return text.err;
}

// REPT( gives at most this many copies.
constexpr double kMaxReptCopies = 300.0;

bool isCapital(char c) { return c >= 'A' && c <= 'Z'; }
bool isSmall(char c) { return c >= 'a' && c <= 'z'; }

void toUpper(std::string& text) {
    for (char& c : text)
        if (isSmall(c)) c = static_cast<char>(c - 32);
}

void toLower(std::string& text) {
    for (char& c : text)
        if (isCapital(c)) c = static_cast<char>(c + 32);
}

// Every letter that follows a non-letter starts a word and is made a
// capital; the other letters are made small. Bytes of characters beyond
// ASCII are not letters.
void toProper(std::string& text) {
    bool wordStart = true;
    for (char& c : text) {
        if (isCapital(c)) {
            if (!wordStart) c = static_cast<char>(c + 32);
            wordStart = false;
        } else if (isSmall(c)) {
            if (wordStart) c = static_cast<char>(c - 32);
            wordStart = false;
        } else {
            wordStart = true;
        }
    }
}

// Drops leading and trailing blanks and makes every inner run of blanks one
// blank. Only the blank itself is trimmed.
std::string trimmed(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    bool pendingBlank = false;
    for (const char c : text) {
        if (c == ' ') {
            pendingBlank = !out.empty();
            continue;
        }
        if (pendingBlank) out += ' ';
        pendingBlank = false;
        out += c;
    }
    return out;
}

// A count or position operand cut to its whole part; false when it is
// negative or not a number.
bool wholeCount(double n, double& whole) {
    whole = std::trunc(n);
    return whole >= 0.0;
}

// The text from character `first` on, `count` characters long.
std::string_view characterSlice(std::string_view text, std::size_t first, std::size_t count) {
    const std::size_t begin = characterOffset(text, first);
    const std::size_t end = begin + characterOffset(text.substr(begin), count);
    return text.substr(begin, end - begin);
}

// Whether a character, read from the bytes `sequence`, is one that CLEAN(
// removes: a control character (C0 or C1) or a malformed sequence. The
// letters and signs beyond ASCII stay.
bool isUnprintable(char32_t c, std::string_view sequence) {
    if (c < 32 || (c >= 0x80 && c < 0xA0)) return true;
    return c == kReplacementCharacter && sequence != "\xEF\xBF\xBD";
}

}  // namespace

void Stack::doStringStuff(int opcode) {
    OperandValue popped;
    pop(popped);
    TextOperand text;
    text.fetch(popped);
    if (text.err) return pushError(text.err);
    if (text.value.isEmpty()) return pushStringBorrowed("");
    if (!text.isText()) return pushError(kErrGeneral);
    std::string result;
    switch (opcode) {
    case kOpUpperFunc:
        result = text.text();
        toUpper(result);
        break;
    case kOpLowerFunc:
        result = text.text();
        toLower(result);
        break;
    case kOpProperFunc:
        result = text.text();
        toProper(result);
        break;
    case kOpTrimFunc: result = trimmed(text.text()); break;
    default: return pushError(kErrFormula);
    }
    pushText(*this, result);
}

void Stack::doLeftRightStringFunc(int opcode) {
    NumberOperand count;
    TextOperand text;
    if (const int err = popTextAndCount(*this, text, count)) return pushError(err);
    if (!text.isText() || text.text().empty()) return pushError(kErrGeneral);
    double n = 0.0;
    if (!wholeCount(count.number, n)) return pushError(kErrGeneral);
    const std::string_view t = text.text();
    const std::size_t length = characterCount(t);
    if (n >= static_cast<double>(length)) return pushTextOperand(*this, text);
    const auto taken = static_cast<std::size_t>(n);
    if (opcode == kOpLeftFunc) return pushText(*this, t.substr(0, characterOffset(t, taken)));
    pushText(*this, t.substr(characterOffset(t, length - taken)));
}

void Stack::doMidStringFunc() {
    OperandValue countOperand, startOperand, textOperand;
    pop(countOperand);
    pop(startOperand);
    pop(textOperand);
    NumberOperand count, start;
    count.fetch(countOperand);
    start.fetch(startOperand);
    TextOperand text;
    text.fetch(textOperand);
    if (count.err) return pushError(count.err);
    if (start.err) return pushError(start.err);
    if (text.err) return pushError(text.err);
    if (!text.isText()) return pushError(kErrGeneral);
    double first = 0.0;
    if (!wholeCount(start.number, first)) return pushError(kErrGeneral);
    const double wanted = std::trunc(count.number);
    if (std::isnan(wanted)) return pushError(kErrGeneral);
    const std::string_view t = text.text();
    const double length = static_cast<double>(characterCount(t));
    // A count past the end is limited to it; a count below 0 takes nothing.
    const double taken = std::min(wanted, length - first);
    if (!(taken > 0.0)) return pushStringBorrowed("");
    pushText(*this, characterSlice(t, static_cast<std::size_t>(first), static_cast<std::size_t>(taken)));
}

void Stack::doStringFindFunc() {
    OperandValue startOperand, textOperand, searchOperand;
    pop(startOperand);
    pop(textOperand);
    pop(searchOperand);
    NumberOperand start;
    start.fetch(startOperand);
    TextOperand text, search;
    text.fetch(textOperand);
    search.fetch(searchOperand);
    if (start.err) return pushError(start.err);
    if (text.err) return pushError(text.err);
    if (search.err) return pushError(search.err);
    if (!text.isText() || !search.isText() || search.text().empty()) return pushError(kErrGeneral);
    double from = 0.0;
    if (!wholeCount(start.number, from)) return pushError(kErrGeneral);
    const std::string_view t = text.text();
    // A start past the last character finds nothing.
    if (from > static_cast<double>(t.size())) return pushError(kErrGeneral);
    const long long found = findCharacters(t, search.text(), static_cast<std::size_t>(from));
    if (found < 0) return pushError(kErrGeneral);
    pushNumber(static_cast<double>(found));
}

void Stack::doReplaceFunc() {
    OperandValue newOperand, countOperand, startOperand, oldOperand;
    pop(newOperand);
    pop(countOperand);
    pop(startOperand);
    pop(oldOperand);
    NumberOperand count, start;
    count.fetch(countOperand);
    start.fetch(startOperand);
    TextOperand replacement, old;
    replacement.fetch(newOperand);
    old.fetch(oldOperand);
    if (count.err) return pushError(count.err);
    if (start.err) return pushError(start.err);
    if (replacement.err) return pushError(replacement.err);
    if (old.err) return pushError(old.err);
    if (!replacement.isText() || !old.isText()) return pushError(kErrGeneral);
    const double first = vornrint(start.number);
    const double removed = vornrint(count.number);
    if (!(first >= 0.0) || !(removed >= 0.0)) return pushError(kErrGeneral);
    const std::string_view t = old.text();
    const double length = static_cast<double>(characterCount(t));
    // A start at the end appends; past it there is nothing to replace.
    if (first > length) return pushError(kErrGeneral);
    const std::size_t head = characterOffset(t, static_cast<std::size_t>(first));
    std::string_view tail;
    if (first + removed < length) {
        const std::string_view rest = t.substr(head);
        tail = rest.substr(characterOffset(rest, static_cast<std::size_t>(removed)));
    }
    // Measured before it is built, so an over-long result takes no memory.
    if (head + replacement.text().size() + tail.size() > kMaxTextBytes) return pushError(kErrGeneral);
    std::string result(t.substr(0, head));
    result += replacement.text();
    result += tail;
    pushText(*this, result);
}

void Stack::doReptFunc() {
    NumberOperand count;
    TextOperand text;
    if (const int err = popTextAndCount(*this, text, count)) return pushError(err);
    if (!text.isText()) return pushError(kErrGeneral);
    const double wanted = std::trunc(count.number);
    if (std::isnan(wanted)) return pushError(kErrGeneral);
    const auto copies = static_cast<std::size_t>(std::clamp(wanted, 1.0, kMaxReptCopies));
    const std::string_view t = text.text();
    if (t.empty()) return pushStringBorrowed("");
    if (t.size() > kMaxTextBytes / copies) return pushError(kErrGeneral);
    std::string result;
    result.reserve(t.size() * copies);
    for (std::size_t i = 0; i < copies; ++i) result += t;
    pushText(*this, result);
}

void Stack::doCleanFunc() {
    OperandValue popped;
    pop(popped);
    TextOperand text;
    text.fetch(popped);
    if (text.err) return pushError(text.err);
    if (!text.isText()) return pushError(kErrGeneral);
    const std::string_view t = text.text();
    std::string result;
    result.reserve(t.size());
    for (std::size_t offset = 0; offset < t.size();) {
        const std::size_t begin = offset;
        const char32_t c = utf8Next(t, offset);
        const std::string_view sequence = t.substr(begin, offset - begin);
        if (!isUnprintable(c, sequence)) result += sequence;
    }
    pushText(*this, result);
}

void Stack::doCodeFunc() {
    OperandValue popped;
    pop(popped);
    TextOperand text;
    text.fetch(popped);
    // Even an error operand gives error 11 here, not its own code.
    if (text.err || !text.isText()) return pushError(kErrGeneral);
    const std::string_view t = text.text();
    if (t.empty()) return pushNumber(0.0);
    std::size_t offset = 0;
    pushNumber(static_cast<double>(utf8Next(t, offset)));
}

void Stack::doExactFunc() {
    OperandValue secondOperand, firstOperand;
    pop(secondOperand);
    pop(firstOperand);
    TextOperand second, first;
    second.fetch(secondOperand);
    first.fetch(firstOperand);
    if (second.err) return pushError(second.err);
    if (first.err) return pushError(first.err);
    if (!first.isText() || !second.isText()) return pushError(kErrGeneral);
    pushNumber(first.text() == second.text() ? 1.0 : 0.0);
}

}  // namespace vorn
