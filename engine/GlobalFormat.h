#pragma once
// The sheet-wide settings kept in a sheet's store: sheet, grid and
// protection colours, default row height and column width, the current
// number of rows and columns, and the switches for the grid, automatic
// recalculation, protection and macro stepping. A plain record set up by
// init and copied as a value.

#include "engine/TbColor.h"
#include "platform/foundation/ByteBuffer.h"

#include <cstdint>

namespace vorn {

class CellsInterface;

// Rows and columns of a new sheet; the application may set them from its
// settings before sheets are made.
extern int defaultHi;
extern int defaultWid;

struct GlobalFormat {
    ColorWord theSheetColor = 0;
    ColorWord theGridColor = 0;
    ColorWord _protColor = 0;
    int wid = 0;
    int hi = 0;
    int numRows = 0;
    int numCols = 0;
    int hasGrid = 0;
    int autoRecalc = 0;
    int _protected = 0;
    int specialProtColor = 0;
    int stepMacro = 0;
    int _debugOn = 0;
    char _skipProtected = 0;
    char hasClearBkg = 0;
    CellsInterface* interfaceController = nullptr;  // not stored
    char otherStuff[98] = {};                       // reserved, not stored

    // The defaults; interfaceController is left as it is.
    void init();

    // Default sizes for layout, never below 1 point whatever a record held.
    int defaultRowHeight() const { return hi < 1 ? 1 : hi; }
    int defaultColumnWidth() const { return wid < 1 ? 1 : wid; }
    // The last row (column) of the sheet a coordinate may reach, so that a
    // range over whole rows or columns costs what the sheet holds.
    std::uint32_t lastRowWithin(std::uint32_t row) const { return lastWithin(row, numRows); }
    std::uint32_t lastColumnWithin(std::uint32_t col) const { return lastWithin(col, numCols); }

    // "I" sheet, grid and protection colours; "i" wid, hi, numRows,
    // numCols, hasGrid, autoRecalc, _protected, specialProtColor, stepMacro,
    // _debugOn; "c" _skipProtected, hasClearBkg.
    ByteBuffer writeGlobalFormatRecord() const;
    // Fills the stored fields from a record; interfaceController and
    // otherStuff stay. A damaged record (wrong types or number of fields, a
    // row or column count outside 0..maxCoord + 1) raises ArchiveError and
    // leaves the record as it was.
    void readGlobalFormatRecord(const ByteBuffer& record);

private:
    static std::uint32_t lastWithin(std::uint32_t coordinate, int count) {
        const std::uint32_t limit = count > 0 ? static_cast<std::uint32_t>(count - 1) : 0u;
        return coordinate < limit ? coordinate : limit;
    }
};

}  // namespace vorn
