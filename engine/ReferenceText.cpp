/*
 * Converts reference text to cell addresses and back. The readers wrap either kind of text in a
 * ScanText and pass it to the refscan templates, so NUL-terminated text and views follow the same
 * grammar. The writers build the whole text in a local buffer of the largest size needed, and only
 * then copy it to the caller, cut if necessary.
 */
#include "engine/ReferenceText.h"

#include "engine/ColumnLetters.h"
#include "engine/ReferenceScanner.h"

#include <charconv>
#include <cstring>

namespace vorn {

using refscan::CellEnd;
using refscan::ScanText;

namespace {

constexpr char kNoCellText[] = "NULL AD";

// Here the NUL is the only end, and the scanner reads unit 0 at once, so callers must turn a null
// pointer away first.
ScanText<char> terminated(const char* text) { return {text, refscan::kUnbounded}; }
ScanText<char> bounded(std::string_view text) { return {text.data(), text.size()}; }

template <class Ch>
int readValid(const ScanText<Ch>& t, CellAddress& first, CellAddress& second, int rowsAsWritten) {
    if (!refscan::longerThan(t, kMaxAddressTextLength)) {
        // The range has to be tried first: readCell accepts the "A1" of "A1:C10", as ":" does not
        // continue a name, and the second corner would be lost.
        if (refscan::readRange(t, first, second, rowsAsWritten) > 0) return 1;
        CellAddress cell;
        if (refscan::readCell(t, 0, cell, rowsAsWritten, CellEnd::NotName) > 0) {
            first = second = cell;
            return 1;
        }
    }
    first = second = CellAddress::none();
    return 0;
}

// The address text without a NUL into `buf`, which holds kAddressTextSize.
std::size_t formatAddress(CellAddress address, char* buf) {
    if (address.isNone()) {
        std::memcpy(buf, kNoCellText, sizeof kNoCellText - 1);
        return sizeof kNoCellText - 1;
    }
    char* p = buf;
    if (colIsAbsolute(address)) *p++ = '$';
    p += colCellStr(colOfAddress(address), p, kColumnTextSize);
    if (rowIsAbsolute(address)) *p++ = '$';
    // Rows are held from 0 and written from 1, so row 6 becomes "7". Reading the text back to the
    // same address therefore needs rowsAsWritten to be 0.
    p = std::to_chars(p, buf + kAddressTextSize, rowOfAddress(address) + 1u).ptr;
    return static_cast<std::size_t>(p - buf);
}

// Equal corners are not merged: a range of one cell is written as "A1:A1".
std::size_t formatRange(CellAddress first, CellAddress second, char* buf) {
    std::size_t n = formatAddress(first, buf);
    buf[n++] = ':';
    return n + formatAddress(second, buf + n);
}

// Copies `length` characters to the caller's buffer as snprintf would.
int copyOut(const char* text, std::size_t length, char* buf, std::size_t size) {
    // The result is the full length even when the copy is cut, so a result of size or more tells
    // the caller that text was lost. "$B$7" into 4 bytes stores "$B$" and returns 4. A null buffer
    // or a size of 0 just measures.
    if (buf != nullptr && size > 0) {
        const std::size_t n = length < size ? length : size - 1;
        std::memcpy(buf, text, n);
        buf[n] = '\0';
    }
    return static_cast<int>(length);
}

} // namespace

const char* passW(const char* text) {
    if (text == nullptr) return text;
    while (*text == ' ' || *text == '\t') ++text;
    return text;
}

int isCellNum(const char* text, CellAddress& out, int rowsAsWritten) {
    if (text == nullptr) return 0;
    return static_cast<int>(refscan::readCell(terminated(text), 0, out, rowsAsWritten, CellEnd::NotName));
}

int isCellNum(std::string_view text, CellAddress& out, int rowsAsWritten) {
    return static_cast<int>(refscan::readCell(bounded(text), 0, out, rowsAsWritten, CellEnd::NotName));
}

int isCellNumForRange(const char* text, CellAddress& out, int rowsAsWritten) {
    if (text == nullptr) return 0;
    // "B7x" gives 2 here but 0 from isCellNum, which takes the letter as part of a name.
    return static_cast<int>(refscan::readCell(terminated(text), 0, out, rowsAsWritten, CellEnd::NotUnderscore));
}

int isCellNumForRange(std::string_view text, CellAddress& out, int rowsAsWritten) {
    return static_cast<int>(refscan::readCell(bounded(text), 0, out, rowsAsWritten, CellEnd::NotUnderscore));
}

int isRange(const char* text, CellAddress& first, CellAddress& second, int rowsAsWritten) {
    if (text == nullptr) return 0;
    return static_cast<int>(refscan::readRange(terminated(text), first, second, rowsAsWritten));
}

int isRange(std::string_view text, CellAddress& first, CellAddress& second, int rowsAsWritten) {
    return static_cast<int>(refscan::readRange(bounded(text), first, second, rowsAsWritten));
}

int isValidAddress(const char* text, CellAddress& first, CellAddress& second, int rowsAsWritten) {
    if (text == nullptr) {
        // Matches the failure path of readValid, so the corners are set whatever the outcome.
        first = second = CellAddress::none();
        return 0;
    }
    return readValid(terminated(text), first, second, rowsAsWritten);
}

int isValidAddress(std::string_view text, CellAddress& first, CellAddress& second, int rowsAsWritten) {
    return readValid(bounded(text), first, second, rowsAsWritten);
}

int adToStr(CellAddress address, char* buf, std::size_t size) {
    char text[kAddressTextSize];
    // The length argument is also what fills the local text, which is complete before copyOut
    // starts to read it.
    return copyOut(text, formatAddress(address, text), buf, size);
}

void adToStr(CellAddress address, std::string& out) {
    char text[kAddressTextSize];
    out.assign(text, formatAddress(address, text));
}

int rangeToStr(CellAddress first, CellAddress second, char* buf, std::size_t size) {
    char text[kRangeTextSize];
    return copyOut(text, formatRange(first, second, text), buf, size);
}

void rangeToStr(CellAddress first, CellAddress second, std::string& out) {
    char text[kRangeTextSize];
    // The length is passed along because the local text carries no NUL.
    out.assign(text, formatRange(first, second, text));
}

}  // namespace vorn
