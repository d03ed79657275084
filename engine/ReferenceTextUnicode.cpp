/*
 * Reads cell addresses and ranges from 16-bit and UTF-8 text and writes them back as new strings.
 * The readers wrap their text in a ScanText and leave the parsing to refscan::readCell, whose
 * result is a length or 0. isNSStringRange chains the steps: blanks, sheet part, first cell,
 * separator, second cell.
 */
#include "engine/ReferenceTextUnicode.h"

#include "engine/ReferenceScanner.h"
#include "engine/ReferenceText.h"

namespace vorn {

using refscan::CellEnd;
using refscan::ScanText;

namespace {

// Tab and the Unicode space separators (general category Zs).
bool isWhiteSpace(char16_t c) {
    return c == u'\t' || c == u' ' || c == 0x00A0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) ||
           c == 0x202F || c == 0x205F || c == 0x3000;
}

// Whether fewer than `count` characters of UTF-8 text follow unit i.
bool fewerCharactersThan(std::string_view text, std::size_t i, int count) {
    int characters = 0;
    for (; i < text.size(); ++i) {
        // Bytes of the form 10xxxxxx continue a character and are not counted, so a two-byte
        // letter counts once.
        if ((static_cast<unsigned char>(text[i]) & 0xC0u) != 0x80u && ++characters >= count) return false;
    }
    return true;
}

// Where the sheet part of a reference ends: past "[book]" and then past
// "\"sheet\"" followed by "!" or "::". kTextNotFound when a bracket or quote
// is not closed or the sheet name is not followed by its mark.
std::size_t pastSheetName(std::string_view text, std::size_t i) {
    if (i < text.size() && text[i] == '[') {
        const std::size_t close = text.find(']', i + 1);
        if (close == std::string_view::npos) return kTextNotFound;
        i = close + 1;
    }
    if (i < text.size() && text[i] == '"') {
        const std::size_t close = text.find('"', i + 1);
        if (close == std::string_view::npos) return kTextNotFound;
        i = close + 1;
        // In "S"::A1 the closing quote is at 2, so i is 3, the mark is found there and 5 comes
        // back.
        if (text.substr(i, 1) == "!") return i + 1;
        if (text.substr(i, 2) == "::") return i + 2;
        return kTextNotFound;
    }
    return i;
}

} // namespace

const char16_t* passUniW(const char16_t* text) {
    if (text == nullptr) return text;
    while (isWhiteSpace(*text)) ++text;
    return text;
}

int isUnicharCellAd(const char16_t* text, CellAddress& out, int rowsAsWritten) {
    if (text == nullptr) return 0;
    const ScanText<char16_t> t{text, refscan::kUnbounded};
    return static_cast<int>(refscan::readCell(t, 0, out, rowsAsWritten, CellEnd::NotUnderscore));
}

int isUnicharCellAd(std::u16string_view text, CellAddress& out, int rowsAsWritten) {
    const ScanText<char16_t> t{text.data(), text.size()};
    return static_cast<int>(refscan::readCell(t, 0, out, rowsAsWritten, CellEnd::NotUnderscore));
}

TextRange isNSStringRange(std::string_view text, CellAddress& first, CellAddress& second) {
    first = second = CellAddress::none();
    const ScanText<char> t{text.data(), text.size()};

    std::size_t i = refscan::skipBlanks(t, 0);
    if (i >= text.size()) return {};
    i = pastSheetName(text, i);
    if (i == kTextNotFound) return {};

    const std::size_t start = i;
    // The corners are read into a and b and handed out only on success, so a bad second cell
    // leaves both outputs none.
    CellAddress a;
    const std::size_t firstLength = refscan::readCell(t, start, a, 0, CellEnd::NotUnderscore);
    if (firstLength == 0) return {};
    i += firstLength;
    // "A1:B" leaves two characters after A1, too few for a separator and a cell, so A1 alone is
    // the result; "A1:B2" leaves three and must have a readable second corner.
    if (fewerCharactersThan(text, i, 3)) {
        first = a;
        return {start, firstLength};
    }

    i = refscan::skipBlanks(t, i);
    const std::size_t separator = refscan::separatorAt(t, i);
    if (separator == 0) return {};
    i += separator;
    CellAddress b;
    const std::size_t secondLength = refscan::readCell(t, i, b, 0, CellEnd::NotUnderscore);
    if (secondLength == 0) return {};
    first = a;
    second = b;
    // The sheet part is not counted: "S"!A1:B2 gives start 4 and length 7 + 2 - 4 = 5.
    return {start, i + secondLength - start};
}

std::string adToNSStr(CellAddress address) {
    std::string out;
    adToStr(address, out);
    return out;
}

std::string rangeToNSStr(CellAddress first, CellAddress second) {
    std::string out;
    rangeToStr(first, second, out);
    return out;
}

}  // namespace vorn
