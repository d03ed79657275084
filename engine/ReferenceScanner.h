#pragma once
// The one reader of reference text behind the 8-bit, 16-bit and string forms.
// A ScanText hands out one code unit at a time and answers 0 at its end, so a
// reader stops there whatever the text holds. NUL-terminated text has no
// bound: every reader looks at unit i only after unit i - 1 turned out to be
// something other than NUL, so it never passes the terminator either.
//
// Runs of letters and digits are cut off as soon as they grow too long to be
// a cell, so the values accumulate in 64 bits without overflowing.

#include "engine/CellAddress.h"
#include "engine/ColumnLetters.h"

#include <cstddef>
#include <cstdint>
#include <limits>

namespace vorn {

namespace refscan {

inline constexpr std::size_t kUnbounded = std::numeric_limits<std::size_t>::max();
inline constexpr int kMaxRowDigits = 10;
inline constexpr std::uint32_t kEllipsis = 0x2026;

template <class Ch>
struct ScanText {
    const Ch* units = nullptr;
    std::size_t size = kUnbounded;

    std::uint32_t at(std::size_t i) const {
        if (i >= size) return 0;
        if constexpr (sizeof(Ch) == 1)
            return static_cast<unsigned char>(units[i]);
        else
            return static_cast<std::uint32_t>(units[i]);
    }
};

// How a cell must end. A cell of its own must not run on into a name; the
// first corner of a range only must not run on into "_" (a separator follows).
enum class CellEnd { NotName, NotUnderscore };

inline bool isAsciiLetter(std::uint32_t c) { return (c | 0x20u) - 'a' < 26u; }
inline bool isAsciiDigit(std::uint32_t c) { return c - '0' < 10u; }
inline bool isBlankOrTab(std::uint32_t c) { return c == ' ' || c == '\t'; }

template <class Ch>
std::size_t skipBlanks(const ScanText<Ch>& t, std::size_t i) {
    while (isBlankOrTab(t.at(i))) ++i;
    return i;
}

// Reads a cell starting at unit `from`; returns the units read, 0 for none.
template <class Ch>
std::size_t readCell(const ScanText<Ch>& t, std::size_t from, CellAddress& out, int rowsAsWritten, CellEnd end) {
    std::size_t i = from;
    std::uint32_t colAbsolute = 0;
    std::uint32_t rowAbsolute = 0;
    if (t.at(i) == '$') {
        colAbsolute = kAbsoluteBit;
        ++i;
    }

    // Bijective base 26: every letter counts one more than its place in the
    // alphabet, and the whole is one more than the 0-based column.
    std::uint64_t column = 0;
    int letters = 0;
    for (std::uint32_t c = t.at(i); isAsciiLetter(c); c = t.at(++i)) {
        if (++letters > kMaxColumnLetters) return 0;
        column = column * 26 + ((c | 0x20u) - 'a') + 1;
    }
    if (letters == 0) return 0;
    column -= 1;

    if (t.at(i) == '$') {
        rowAbsolute = kAbsoluteBit;
        ++i;
    }

    std::uint64_t number = 0;
    int digits = 0;
    for (std::uint32_t c = t.at(i); isAsciiDigit(c); c = t.at(++i)) {
        if (++digits > kMaxRowDigits) return 0;
        number = number * 10 + (c - '0');
    }
    if (digits == 0) return 0;

    const std::uint32_t next = t.at(i);
    if (end == CellEnd::NotName) {
        if (isAsciiLetter(next) || next == '_' || next == '\\' || next == '$' || next == '?') return 0;
    } else if (next == '_') {
        return 0;
    }

    if (column > static_cast<std::uint64_t>(maxCoord)) return 0;
    if (!rowsAsWritten) {
        if (number == 0) return 0;
        number -= 1;
    }
    if (number > static_cast<std::uint64_t>(maxCoord)) return 0;

    out = makeAddress(static_cast<std::uint32_t>(number) | rowAbsolute,
                      static_cast<std::uint32_t>(column) | colAbsolute);
    return i - from;
}

// The units of the range separator at unit i, 0 when there is none there.
template <class Ch>
std::size_t separatorAt(const ScanText<Ch>& t, std::size_t i) {
    const std::uint32_t c = t.at(i);
    if (c == '.') {
        if (t.at(i + 1) != '.') return 1;
        return t.at(i + 2) == '.' ? 3 : 2;
    }
    if (c == ':') return 1;
    if constexpr (sizeof(Ch) == 1) {
        // U+2026 in UTF-8.
        if (c == 0xE2 && t.at(i + 1) == 0x80 && t.at(i + 2) == 0xA6) return 3;
    } else {
        if (c == kEllipsis) return 1;
    }
    return 0;
}

// Reads a range at the start of the text; returns the units read, 0 for none.
// The count must fit the readers' int result, which only a run of blanks
// longer than anything sensible could break.
template <class Ch>
std::size_t readRange(const ScanText<Ch>& t, CellAddress& first, CellAddress& second, int rowsAsWritten) {
    CellAddress a;
    const std::size_t firstLength = readCell(t, 0, a, rowsAsWritten, CellEnd::NotUnderscore);
    if (firstLength == 0) return 0;
    std::size_t i = skipBlanks(t, firstLength);
    const std::size_t separator = separatorAt(t, i);
    if (separator == 0) return 0;
    i += separator;
    CellAddress b;
    const std::size_t secondLength = readCell(t, i, b, rowsAsWritten, CellEnd::NotName);
    if (secondLength == 0) return 0;
    i += secondLength;
    if (i > static_cast<std::size_t>(std::numeric_limits<int>::max())) return 0;
    first = a;
    second = b;
    return i;
}

// Whether UTF-8 or 16-bit text holds more than `limit` characters before its
// end (or its NUL when unbounded). Continuation bytes of UTF-8 and trailing
// surrogates do not start a character.
template <class Ch>
bool longerThan(const ScanText<Ch>& t, std::size_t limit) {
    std::size_t characters = 0;
    for (std::size_t i = 0; i < t.size; ++i) {
        const std::uint32_t c = t.at(i);
        if (c == 0 && t.size == kUnbounded) return false;
        const bool continues = sizeof(Ch) == 1 ? (c & 0xC0u) == 0x80u : (c & 0xFC00u) == 0xDC00u;
        if (!continues && ++characters > limit) return true;
    }
    return false;
}

} // namespace refscan

}  // namespace vorn
