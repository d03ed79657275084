#include "document/RangeText.h"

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

namespace {

void finishImport(Sheet& sheet, bool grew) {
    if (grew) {
        sheet.cells.rowSizes().recalcStarts();
        sheet.cells.columnSizes().recalcStarts();
        if (sheet.bridge) sheet.bridge->sheetChanged();
    } else if (!sheet.getGlobalFormat()->autoRecalc) {
        if (sheet.bridge) sheet.bridge->redrawAll();
    }
    sheet.setChanged(1);
}

void enterField(Sheet& sheet, std::int64_t row, std::int64_t col, std::string_view field, std::string& scratch) {
    scratch.clear();
    for (const char c : field)
        if (c != '\0') scratch.push_back(c);
    if (scratch.empty()) return;
    ACell* cell = sheet.cells.newCell(makeAddress(static_cast<std::uint32_t>(row), static_cast<std::uint32_t>(col)));
    if (cell) cell->setString(scratch.c_str(), 0, nullptr, nullptr, &sheet.cells, 0);
}

}  // namespace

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
                      std::string_view rowDelim) {
    std::string out;
    out.reserve(256);
    const GlobalFormat& g = *sheet.getGlobalFormat();
    const std::uint32_t firstRow = rowOfAddress(first);
    const std::uint32_t firstCol = colOfAddress(first);
    const std::uint32_t lastRow = std::max(firstRow, g.lastRowWithin(rowOfAddress(last)));
    const std::uint32_t lastCol = std::max(firstCol, g.lastColumnWithin(colOfAddress(last)));

    // Only the existing cells are visited; the positions between them are
    // their delimiters.
    std::uint32_t row = firstRow;
    std::uint32_t col = firstCol;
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
        out += cellText(*cell);
    }
    advanceTo(lastRow, lastCol);
    out += rowDelim;
    return out;
}

std::string writeTabText(Sheet& sheet, CellAddress first, CellAddress last, std::string_view colDelim,
                         std::string_view rowDelim) {
    const std::string col = decodeDelimiter(colDelim);
    const std::string row = decodeDelimiter(rowDelim);
    return rangeText(sheet, first, last, col, row);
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
    for (const char c : bytes) utf8Append(out, static_cast<unsigned char>(c));
    return out;
}

TabTextResult readTabText(Sheet& sheet, std::string_view input, std::string_view colDelimSpec,
                          std::string_view rowDelimSpec) {
    const std::string colDelim = decodeDelimiter(colDelimSpec);
    const std::string rowDelim = decodeDelimiter(rowDelimSpec);
    const std::string converted = utf8IsValid(input) ? std::string() : textAsUtf8(input);
    const std::string_view text = converted.empty() ? input : std::string_view(converted);

    if (rowDelim.empty() || text.find(rowDelim) == std::string_view::npos) {
        documentAlert("Text Import", "Row delimiter may be invalid");
        return TabTextResult::RowDelimiterInvalid;
    }

    GlobalFormat& g = *sheet.getGlobalFormat();
    bool grew = false;
    TabTextResult result = TabTextResult::Read;
    std::string scratch;
    std::int64_t row = 0;
    std::size_t lineStart = 0;
    while (true) {
        const std::size_t lineEnd = std::min(text.find(rowDelim, lineStart), text.size());
        const std::string_view line = text.substr(lineStart, lineEnd - lineStart);
        if (row <= maxCoord) {
            growToHold(g, row, 0, grew);
            if (!line.empty() && colDelim.empty()) {
                documentAlert("Text Import", "Column delimiter may be invalid");
                result = TabTextResult::ColumnDelimiterInvalid;
                break;
            }
            std::int64_t col = 0;
            std::size_t fieldStart = 0;
            while (fieldStart < line.size() && col <= maxCoord) {
                const std::size_t fieldEnd = std::min(line.find(colDelim, fieldStart), line.size());
                growToHold(g, row, col, grew);
                enterField(sheet, row, col, line.substr(fieldStart, fieldEnd - fieldStart), scratch);
                fieldStart = fieldEnd + (fieldEnd < line.size() ? colDelim.size() : 0);
                ++col;
            }
        }
        if (lineEnd >= text.size()) break;
        lineStart = lineEnd + rowDelim.size();
        ++row;
    }
    finishImport(sheet, grew);
    return result;
}

}  // namespace vorn
