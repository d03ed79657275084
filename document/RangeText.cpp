/*
 * Turns cells into delimited text and delimited text into cells. On the way out, rangeText walks
 * the existing cells, takes each one's text from cellText and fills the gaps with delimiters; the
 * export adds delimiter decoding, quoting and the file. On the way in, readTabText settles
 * encoding and row delimiter first, lets a DelimitedTextReader fill the sheet, then calls
 * finishTabTextImport.
 */
#include "document/RangeText.h"

#include "document/DelimitedTextReader.h"
#include "document/DocumentAlerts.h"
#include "platform/foundation/FileIOError.h"
#include "platform/foundation/SafeSaveFile.h"
#include "document/SheetGrowth.h"
#include "engine/Cells.h"
#include "engine/CellsInterface.h"
#include "engine/NumberText.h"
#include "engine/Sheet.h"
#include "platform/foundation/Utf8.h"

#include <algorithm>
#include <cstdint>
#include <memory>

namespace vorn {

// Row and column starts are worked out again before the bridge hears of the change, so whoever it
// tells finds current positions. A sheet without a bridge skips only the notices.
void finishTabTextImport(Sheet& sheet, bool grew) {
    if (grew) {
        sheet.cells.rowSizes().recalcStarts();
        sheet.cells.columnSizes().recalcStarts();
        if (sheet.bridge) sheet.bridge->sheetChanged();
    } else if (!sheet.getGlobalFormat()->autoRecalc) {
        if (sheet.bridge) sheet.bridge->redrawAll();
    }
    sheet.setChanged(1);
}

// Only a spec that is exactly one escape is decoded: backslash, t, comma stays three characters.
// An empty spec stays empty.
std::string decodeDelimiter(std::string_view written) {
    if (written == "\\t") return "\t";
    if (written == "\\r") return "\r";
    if (written == "\\n") return "\n";
    return std::string(written);
}

std::string cellText(ACell& cell) {
    switch (cell.getValueType()) {
    case kValueString: {
        const char* text = cell.getValueString();
        return text ? std::string(text) : std::string();
    }
    case kValueNumber:
        return Tbftoa(cell.value().number);
    default: {
        int type = 0;
        const char* shown = cell.valueToString(nullptr, type, cell.myCells());
        return shown ? std::string(shown) : std::string();
    }
    }
}

std::string rangeText(Sheet& sheet, CellAddress first, CellAddress last, std::string_view colDelim,
                      std::string_view rowDelim, bool quoteFields) {
    std::string out;
    out.reserve(256);
    const GlobalFormat& g = *sheet.getGlobalFormat();
    const std::uint32_t firstRow = rowOfAddress(first);
    const std::uint32_t firstCol = colOfAddress(first);
    // If the range starts beyond the sheet's last row or column, max keeps the end from falling
    // before the start.
    const std::uint32_t lastRow = std::max(firstRow, g.lastRowWithin(rowOfAddress(last)));
    const std::uint32_t lastCol = std::max(firstCol, g.lastColumnWithin(colOfAddress(last)));

    // Only the existing cells are visited; the positions between them are
    // their delimiters.
    std::uint32_t row = firstRow;
    std::uint32_t col = firstCol;
    // Writes the delimiters from the current position up to the target. It only moves forward, so
    // cells must arrive row by row, left to right. For A1:C2 with 1 in A1 and 5 in C2, tab and LF
    // give: 1, tab, tab, LF, tab, tab, 5, LF.
    const auto advanceTo = [&](std::uint32_t toRow, std::uint32_t toCol) {
        while (row < toRow) {
            for (; col < lastCol; ++col) out += colDelim;
            out += rowDelim;
            ++row;
            col = firstCol;
        }
        for (; col < toCol; ++col) out += colDelim;
    };
    CellWalk walk;
    sheet.cells.walkRange(makeAddress(firstRow, firstCol), makeAddress(lastRow, lastCol), 0, walk);
    for (ACell* cell = walk.current(); cell; cell = walk.next()) {
        advanceTo(rowOfAddress(cell->address), colOfAddress(cell->address));
        if (quoteFields)
            appendExportField(out, cellText(*cell), colDelim, rowDelim);
        else
            out += cellText(*cell);
    }
    // Covers the empty positions after the last cell; the final row's delimiter is added
    // separately, since advanceTo ends rows only before its target row.
    advanceTo(lastRow, lastCol);
    out += rowDelim;
    return out;
}

std::string writeTabText(Sheet& sheet, CellAddress first, CellAddress last, std::string_view colDelim,
                         std::string_view rowDelim) {
    const std::string col = decodeDelimiter(colDelim);
    const std::string row = decodeDelimiter(rowDelim);
    return rangeText(sheet, first, last, col, row, true);
}

bool exportTabTextToFile(Sheet& sheet, CellAddress first, CellAddress last, std::string_view colDelim,
                         std::string_view rowDelim, const std::string& path) {
    const std::string text = writeTabText(sheet, first, last, colDelim, rowDelim);
    try {
        std::unique_ptr<SafeSaveFile> file = SafeSaveFile::create(path, false);
        file->write(0, reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
        file->finish();
    } catch (const FileIOError& error) {
        documentAlert("File IO Error:", error.what(), "OK");
        return false;
    }
    return true;
}

std::string textAsUtf8(std::string_view bytes) {
    if (utf8IsValid(bytes)) return std::string(bytes);
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 8);
    // The unsigned cast keeps bytes from 0x80 up from turning negative: 0xE9 becomes the character
    // U+00E9, two bytes in UTF-8.
    for (const char c : bytes) utf8Append(out, static_cast<unsigned char>(c));
    return out;
}

TabTextResult readTabText(Sheet& sheet, std::string_view input, std::string_view colDelimSpec,
                          std::string_view rowDelimSpec) {
    std::string rowDelim = decodeDelimiter(rowDelimSpec);
    // An empty converted text means the input was valid, because invalid input has at least one
    // byte and so converts to something.
    const std::string converted = utf8IsValid(input) ? std::string() : textAsUtf8(input);
    const std::string_view text = converted.empty() ? input : std::string_view(converted);
    // The empty test comes first because find reports an empty delimiter at position 0. Both tests
    // must precede the move of rowDelim into the reader.
    if (rowDelim.empty() || text.find(rowDelim) == std::string_view::npos) {
        documentAlert("Text Import", "Row delimiter may be invalid");
        return TabTextResult::RowDelimiterInvalid;
    }
    DelimitedTextReader reader(sheet, decodeDelimiter(colDelimSpec), std::move(rowDelim));
    const bool read = reader.feed(text, true);
    finishTabTextImport(sheet, reader.grew());
    return read ? TabTextResult::Read : TabTextResult::ColumnDelimiterInvalid;
}

}  // namespace vorn
