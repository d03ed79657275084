/*
 * Decides from the opening characters of a cell entry whether it is a formula. Both public tests
 * run isFormula and differ only in the answer for a text that is just "=". Nothing is parsed: what
 * follows the opening character is looked at only to rule out a second "=", a plain signed number
 * or a second sign.
 */
#include "engine/FormulaEntry.h"

#include <cstddef>

#include "engine/NumberEntry.h"

namespace vorn {

namespace {

bool isBlankOrTab(char c) { return c == ' ' || c == '\t'; }

std::size_t skipBlanksAndTabs(std::string_view text, std::size_t i) {
    while (i < text.size() && isBlankOrTab(text[i])) {
        ++i;
    }
    return i;
}

char upperAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool startsWithFolded(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) {
        return false;
    }
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (upperAscii(text[i]) != upperAscii(prefix[i])) {
            return false;
        }
    }
    return true;
}

bool isFormula(std::string_view text, bool loneEqualsCounts) {
    // The length conditions count the whole text, leading blanks included.
    const bool longEnough = text.size() >= 2;
    const std::size_t start = skipBlanksAndTabs(text, 0);
    if (start == text.size()) {
        return false;
    }
    const std::string_view rest = text.substr(start);
    switch (rest[0]) {
        case '@': return longEnough;
        case '=': {
            // Blanks between the signs are skipped, so "= =A1" is refused just as "==A1" is.
            const std::size_t next = skipBlanksAndTabs(rest, 1);
            const bool secondEquals = next < rest.size() && rest[next] == '=';
            return !secondEquals && (longEnough || loneEqualsCounts);
        }
        case '(': return longEnough;
        case '+':
        case '-':
            // For "-5" the number takes up the whole rest, so this is no formula; for "+5+" it
            // does not, and the next character "5" is no sign, so it is one.
            if (longEnough && static_cast<std::size_t>(lenOfNumber(rest)) != rest.size()) {
                const std::size_t next = skipBlanksAndTabs(rest, 1);
                return !(next < rest.size() && (rest[next] == '+' || rest[next] == '-'));
            }
            break;
        default: break;
    }
    // A signed number that left the switch also gets here and fails, since it does not start with
    // "#".
    return startsWithFolded(rest, "#NOT#");
}

}  // namespace

bool isFormulaFormula(std::string_view text) { return isFormula(text, false); }

bool isPointFormula(std::string_view text) { return isFormula(text, true); }

}  // namespace vorn
