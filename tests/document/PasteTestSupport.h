#pragma once
// A workbook sheet to copy from and paste into, its alerts answered and
// remembered, and the general pasteboard emptied around each test.

#include "document/CellArchive.h"
#include "document/RangePaste.h"
#include "document/RangeSnapshot.h"
#include "engine/ReferenceText.h"
#include "engine/Sheet.h"
#include "tests/common/CellRef.h"
#include "platform/foundation/Pasteboard.h"
#include "tests/workbook/WorkbookTestSupport.h"
#include "workbook/WorkbookMgr.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace vorn {

inline CellAddress at(const char* text) { return ref(text); }

struct PasteFixture : ::testing::Test {
    PinnedWorkbookWorld world;
    std::unique_ptr<WorkbookMgr> book = WorkbookMgr::initNew("UNTITLED-1");
    Sheet& sheet = *book->theSheet();

    PasteFixture() { Pasteboard::general().releaseGlobally(); }
    ~PasteFixture() override { Pasteboard::general().releaseGlobally(); }

    void put(const char* cell, const char* text) {
        sheet.setCellString(text, at(cell), 0, nullptr, nullptr, 0, 0);
    }
    // The cell's input text, "" without a cell.
    std::string input(const char* cell) { return sheet.getCellString(at(cell)); }
    ACell* cell(const char* where) { return sheet.cells.findCell(at(where)); }
    double number(const char* where) {
        ACell* c = cell(where);
        return c ? c->value().number : -12345.0;
    }
    void copy(const char* first, const char* last) { copyRange(sheet, at(first), at(last)); }
    int paste(const char* first, const char* last) { return pasteRangeFrom(sheet, at(first), at(last), nullptr); }
    ByteBuffer snapshot(const char* first, const char* last) { return takeRangeSnapshot(sheet, at(first), at(last)); }
};

}  // namespace vorn
