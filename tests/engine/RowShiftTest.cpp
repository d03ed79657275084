// Whole rows inserted and deleted above others: the store shifts the rows in
// place, and must end exactly as the general block move leaves it (the one a
// source stopping short of the last row takes).
#include "SheetTestSupport.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace vorn {

namespace {

constexpr auto kBottom = static_cast<std::uint32_t>(maxCoord);

CellAddress rowStart(std::uint32_t row) { return makeAddress(row, 0); }
CellAddress rowStop(std::uint32_t row) { return makeAddress(row, kBottom); }

// Everything a saved file or a later edit can see of the rows.
std::string dump(Sheet& sheet) {
    sheet.doRecalc();
    Cells& cells = sheet.cells;
    std::ostringstream out;
    out << "headers " << cells.rowCount() << " room " << cells.rowCapacity() << '\n';
    for (int i = 0; i < cells.rowCount(); ++i) {
        _rowHeader& header = cells.rowAt(i);
        out << "row " << header.row << " count " << header.count() << " recorded " << cells.recordedCapacity(header)
            << ':';
        for (ACell& cell : header.cells)
            out << ' ' << rowOfAddress(cell.address) << '/' << colOfAddress(cell.address) << '='
                << sheet.getCellString(cell.address) << '>' << cell.valueNumber();
        out << '\n';
    }
    const FormulaList& formulas = cells.formulaList();
    out << "formulas " << formulas.count() << " capacity " << formulas.capacity() << ':';
    for (int i = 0; i < formulas.count(); ++i) out << ' ' << rowOfAddress(formulas.at(i)) << '/' << colOfAddress(formulas.at(i));
    return out.str();
}

struct TwoSheets : ::testing::Test {
    FixedFontProvider fonts;
    RecordingCellsInterface bridge;
    Sheet shifted, general;

    TwoSheets() {
        FontProvider::setCurrent(&fonts);
        for (Sheet* sheet : {&shifted, &general}) {
            sheet->init();
            sheet->setOwningBook(nullptr, &bridge);
            fill(*sheet);
        }
    }
    ~TwoSheets() override {
        shifted.free();
        general.free();
        FontProvider::setCurrent(nullptr);
    }

    static void put(Sheet& sheet, std::uint32_t row, std::uint32_t column, const std::string& text) {
        sheet.setCellString(text.c_str(), makeAddress(row, column), 0, nullptr, nullptr, 0, 0);
    }
    // Sparse rows, a row wider than a first block, a row recording more
    // room than its cells need, formulas reading across the moved band, an
    // empty header, and cells near the last row.
    static void fill(Sheet& sheet) {
        for (std::uint32_t row : {0u, 1u, 3u, 4u, 8u, 9u, 20u}) {
            put(sheet, row, 0, std::to_string(row + 1));
            put(sheet, row, 2, "=A" + std::to_string(row + 1) + "*2+SUM($A$1:A30)+A2");
        }
        for (std::uint32_t c = 0; c < 20; ++c) put(sheet, 5, c, std::to_string(c));
        for (std::uint32_t c = 0; c < 20; ++c) put(sheet, 6, c, std::to_string(c));
        for (std::uint32_t c = 4; c < 16; ++c) sheet.cells.deleteCell(makeAddress(6, c));
        put(sheet, 7, 1, "x");
        sheet.cells.deleteCell(makeAddress(7, 1));
        put(sheet, kBottom - 3, 0, "low");
        put(sheet, kBottom - 1, 1, "=A1+1");
    }
};

TEST_F(TwoSheets, InsertingOrDeletingWholeRowsEndsAsTheGeneralMoveDoes) {
    struct Case {
        const char* name;
        bool insert;
        std::uint32_t first, last;  // the rows inserted or deleted
    } cases[] = {
        {"insert one above all", true, 0, 0},
        {"insert three between sparse rows", true, 2, 4},
        {"insert at an empty header", true, 7, 7},
        {"insert pushing rows off the sheet", true, 10, 12},
        {"delete one row", false, 1, 1},
        {"delete a band holding the odd rows", false, 3, 7},
        {"delete rows that hold nothing", false, 10, 15},
        {"delete the first row", false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::uint32_t n = c.last - c.first + 1;
        for (Sheet* sheet : {&shifted, &general}) {
            sheet->free();
            sheet->init();
            sheet->setOwningBook(nullptr, &bridge);
            fill(*sheet);
        }
        ASSERT_EQ(dump(shifted), dump(general));
        // The general move is reached by a source that stops one row short of
        // the last, which holds nothing here.
        if (c.insert) {
            shifted.cells.moveRangeTo(rowStart(c.first), rowStop(kBottom), rowStart(c.first + n), rowStop(kBottom));
            general.cells.moveRangeTo(rowStart(c.first), rowStop(kBottom - 1), rowStart(c.first + n), rowStop(kBottom));
        } else {
            shifted.cells.moveRangeTo(rowStart(c.last + 1), rowStop(kBottom), rowStart(c.first), rowStop(c.last));
            general.cells.moveRangeTo(rowStart(c.last + 1), rowStop(kBottom - 1), rowStart(c.first), rowStop(c.last));
        }
        EXPECT_EQ(dump(shifted), dump(general));
    }
}

TEST_F(TwoSheets, RowsPushedOffTheSheetLeaveTheStoreAndTheFormulaList) {
    shifted.cells.moveRangeTo(rowStart(2), rowStop(kBottom), rowStart(4), rowStop(kBottom));
    EXPECT_EQ(shifted.getCellString(makeAddress(kBottom - 1, 0)), "low");
    EXPECT_EQ(shifted.cells.findCell(makeAddress(kBottom - 1, 1)), nullptr);
    EXPECT_FALSE(shifted.cells.formulaList().contains(makeAddress(kBottom - 1, 1)));
    EXPECT_FALSE(shifted.cells.formulaList().contains(makeAddress(kBottom, 1)));
    EXPECT_EQ(shifted.getCellString(makeAddress(5, 2)), "=A6*2+SUM($A$1\xE2\x80\xA6" "A32)+A2");
    EXPECT_EQ(shifted.getCellString(makeAddress(0, 2)), "=A1*2+SUM($A$1\xE2\x80\xA6" "A32)+A2");
}

}  // namespace
}  // namespace vorn
