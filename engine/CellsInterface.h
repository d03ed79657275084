#pragma once
// The engine's way out to its document: a sheet's store asks through this
// bridge for what only the workbook knows (the stores of other sheets by
// key, the display-format table, the sheet's name and key) and tells it when
// something changed. The workbook layer subclasses it; every operation has a
// neutral answer here, so a store without a workbook (headless use, tests)
// works on its own.

#include "engine/CellAddress.h"

#include <cstdint>

class Cells;

class CellsInterface {
public:
    virtual ~CellsInterface();

    // Questions to the workbook.
    // The store of the workbook's sheet with that key; null when none.
    virtual Cells* getCellsForKey(std::uint16_t key);
    // The key of the sheet that holds this bridge; 0 when it has none.
    virtual std::uint16_t sheetKey() const;
    // The sheet's name; "" when it has none.
    virtual const char* sheetName() const;
    // The name and the pattern of a display format of the workbook's table;
    // null when the table has no entry at that position.
    virtual const char* nameAtIndex(int code) const;
    virtual const char* patternAtIndex(int code) const;
    // The sheet's current cell.
    virtual CellAddress theCellAddress() const;

    // Notices to the workbook.
    virtual void sheetChanged();

    // Hooks around evaluation; they do nothing here.
    virtual void prepareExecuteRpn();
    virtual void finishedExecuteRpn();
    virtual void beginRecalc();
};
