/*
 * Converts between 0-based column numbers and their letters. ltoi folds letters into a number from
 * the left; the writers share lettersBefore, which fills a local array from its end, and they
 * differ in where the text goes.
 */
#include "engine/ColumnLetters.h"

#include "engine/CellAddress.h"

#include <cstring>

namespace vorn {

namespace {

// Writes the letters of `column` at the end of `tail` (kMaxColumnLetters
// places before it) and returns where they begin.
char* lettersBefore(unsigned column, char* tail) {
    // Bijective base 26: count from 1 so that every digit is 1..26.
    std::uint64_t n = std::uint64_t{column} + 1;
    char* p = tail;
    while (n > 0) {
        // Taking one off turns a digit of 1..26 into an offset of 0..25. Column 27 starts as n =
        // 28: 27 % 26 = 1 gives 'B', then n = 1 gives 'A', so the text is AB.
        --n;
        *--p = static_cast<char>('A' + n % 26);
        n /= 26;
    }
    return p;
}

} // namespace

unsigned ltoi(const char* letters, int count) {
    if (letters == nullptr || count < 1 || count > kMaxColumnLetters) return kNoColumn;
    std::uint64_t v = 0;
    for (int i = 0; i < count; ++i) {
        const char c = letters[i];
        if (c < 'A' || c > 'Z') return kNoColumn;
        v = v * 26 + static_cast<unsigned>(c - 'A') + 1;
    }
    // Back to counting from 0: "AA" folds to 27 and is column 26. Seven letters can exceed 32
    // bits, hence the 64-bit v.
    v -= 1;
    return v > static_cast<std::uint64_t>(maxCoord) ? kNoColumn : static_cast<unsigned>(v);
}

int colCellStr(unsigned column, char* buf, std::size_t size) {
    char letters[kMaxColumnLetters];
    char* const tail = letters + kMaxColumnLetters;
    const char* first = lettersBefore(column, tail);
    const auto length = static_cast<std::size_t>(tail - first);
    if (buf != nullptr && size > 0) {
        const std::size_t n = length < size ? length : size - 1;
        std::memcpy(buf, first, n);
        buf[n] = '\0';
    }
    return static_cast<int>(length);
}

std::string colCellStr(unsigned column) {
    std::string out;
    colCellNSStr(column, out);
    return out;
}

void colCellNSStr(unsigned column, std::string& out) {
    char letters[kMaxColumnLetters];
    char* const tail = letters + kMaxColumnLetters;
    const char* first = lettersBefore(column, tail);
    out.assign(first, static_cast<std::size_t>(tail - first));
}

}  // namespace vorn
