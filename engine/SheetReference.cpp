/*
 * Reads typed references, with or without a sheet name, into corners and a sheet key.
 * isValidAddress finds the separator, reads the range after it, and leaves the sheet part to
 * isValidReference, which looks the name up through the bridge. The text arrives as UTF-8 while
 * the sheet part is read as UTF-16, so the helpers convert between the two.
 */
#include "engine/SheetReference.h"

#include "engine/CellsInterface.h"
#include "engine/ReferenceText.h"
#include "engine/ReferenceTextUnicode.h"
#include "engine/Sheet.h"
#include "platform/foundation/Utf8.h"

#include <string_view>

namespace vorn {

namespace {

std::u16string toUtf16(std::string_view text) {
    std::u16string out;
    out.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) {
        const char32_t cp = utf8Next(text, pos);
        if (cp >= 0x10000) {
            // Code points past 0xFFFF take a surrogate pair: 0x1F600 less 0x10000 is 0xF600, whose
            // upper bits 0x3D give 0xD83D and lower ten bits 0x200 give 0xDE00.
            out.push_back(static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
    }
    return out;
}

std::string toUtf8(std::u16string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t cp = text[i];
        // Only a high unit directly followed by a low one is joined; a lone surrogate goes to
        // utf8Append as it is.
        if (cp >= 0xD800 && cp < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        }
        utf8Append(out, cp);
    }
    return out;
}

std::size_t utf16Length(std::string_view text) {
    std::size_t units = 0;
    // utf8Next moves pos on, so each turn counts one character: two units past 0xFFFF, otherwise
    // one.
    for (std::size_t pos = 0; pos < text.size();) units += utf8Next(text, pos) >= 0x10000 ? 2 : 1;
    return units;
}

// Where the search for the sheet separator starts: past a leading "[book]"
// and a double-quoted sheet name when there are such, so that a "!" or "::"
// inside a workbook path or a sheet name is not taken for the separator
// (sheet names may hold any character but the double quote).
std::size_t separatorSearchStart(std::string_view text, std::size_t i) {
    if (i < text.size() && text[i] == '[') {
        const std::size_t close = text.find(']', i + 1);
        // An unclosed bracket or quote protects nothing, so the search starts at the beginning of
        // the text.
        if (close == std::string_view::npos) return 0;
        i = close + 1;
    }
    if (i < text.size() && text[i] == '"') {
        const std::size_t close = text.find('"', i + 1);
        // For "A!B"!C1 the closing quote is at 4, so the search starts at 5 and finds the second
        // "!".
        return close == std::string_view::npos ? 0 : close + 1;
    }
    return 0;
}

// The first "!" or "::" from start, with its length; npos when none.
std::size_t findSeparator(std::string_view text, std::size_t start, std::size_t& length) {
    for (std::size_t i = start; i < text.size(); ++i) {
        if (text[i] == '!') {
            length = 1;
            return i;
        }
        // A single colon joins the corners of a range, as in A1:B5, so only a doubled one
        // separates.
        if (text[i] == ':' && i + 1 < text.size() && text[i + 1] == ':') {
            length = 2;
            return i;
        }
    }
    return std::string_view::npos;
}

std::size_t pastBlanks(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    return i;
}

}  // namespace

int isValidReference(const char16_t* text, const Sheet* sheet, std::uint16_t& key) {
    text = passUniW(text);
    if (text == nullptr) return kReferenceNotValid;
    if (*text == u'[') {
        key = 0;
        return kReferenceOtherWorkbook;
    }
    if (*text != u'"') return kReferenceNotValid;
    // The view starts after the opening quote, so close is also the length of the name.
    const std::u16string_view rest(text + 1);
    const std::size_t close = rest.find(u'"');
    if (close == std::u16string_view::npos) return kReferenceNotValid;
    if (sheet == nullptr || sheet->bridge == nullptr) return kReferenceNotValid;
    const Sheet* named = sheet->bridge->sheetWithName(toUtf8(rest.substr(0, close)));
    if (named == nullptr) return kReferenceNotValid;
    key = named->sheetKey;
    return kReferenceResolved;
}

int isValidAddress(const std::string& text, CellAddress& first, CellAddress& second, std::uint16_t& key,
                   const Sheet* sheet) {
    first = second = CellAddress::none();
    // Measured in UTF-16 units, so a character outside the basic plane counts twice.
    if (utf16Length(text) > kMaxAddressTextLength) return kReferenceNotValid;
    const std::string_view view(text);
    const bool otherBook = pastBlanks(view) < view.size() && view[pastBlanks(view)] == '[';

    std::size_t separatorLength = 0;
    const std::size_t separator = findSeparator(view, separatorSearchStart(view, pastBlanks(view)), separatorLength);
    if (separator == std::string_view::npos) {
        // "[book]A1" points into another workbook all the same: it must not
        // read as a range of the given sheet.
        if (!isNSStringRange(view, first, second).found()) return kReferenceNotValid;
        if (otherBook) {
            key = 0;
            return kReferenceOtherWorkbook;
        }
        // Without a sheet the range still reads, with key 0.
        key = sheet ? sheet->sheetKey : 0;
        return kReferenceResolved;
    }

    // In "Sales"!A1:B5 the separator is at 7 with length 1, so the range is read from 8. A range
    // that does not read is refused before any sheet is looked up.
    if (!isNSStringRange(view.substr(separator + separatorLength), first, second).found())
        return kReferenceNotValid;
    // A local key keeps the caller's key untouched when the sheet part fails.
    std::uint16_t named = 0;
    // The whole text is passed, since the reader stops at the closing quote. An unquoted name such
    // as Sales!A1 is not valid.
    const int sheetPart = isValidReference(toUtf16(view).c_str(), sheet, named);
    if (sheetPart == kReferenceNotValid) {
        // The range has already filled the corners, so they are emptied again to keep a failed
        // read from leaving usable cells.
        first = second = CellAddress::none();
        return kReferenceNotValid;
    }
    key = named;
    return sheetPart;
}

}  // namespace vorn
