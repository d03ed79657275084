/*
 * Tests the cell store of a sheet: rows and cells kept in order, the list of formula cells beside
 * them, and the format and font tables that cells refer to by index. Tests change the store
 * through its setters, then look up the result by address, index or count. Changing the look of
 * one cell moves that cell to another table entry and leaves the entry it shared as it was. A
 * store used without HeldStore needs init before use and free afterwards.
 */
#include "CellTestSupport.h"

#include "engine/FixedFontProvider.h"
#include "engine/pFont.h"

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

namespace vorn {

TEST(Cells, RowsStaySortedAndLookupsFindOnlyWhatExists) {
    HeldStore store;
    // Created out of order on purpose: rowAt counts positions, so 5, 2, 9 must read back as 2, 5,
    // 9.
    for (std::uint32_t row : {5u, 2u, 9u}) store->newCell(at(row, 1));
    ASSERT_EQ(store->rowCount(), 3);
    EXPECT_EQ(store->rowAt(0).row, 2);
    EXPECT_EQ(store->rowAt(1).row, 5);
    EXPECT_EQ(store->rowAt(2).row, 9);
    EXPECT_EQ(store->lowestRow(), 2);
    EXPECT_EQ(store->highestRow(), 9);
    EXPECT_EQ(store->findRow(4), nullptr);
    EXPECT_EQ(store->findRow(10), nullptr);
    EXPECT_NE(store->findRow(5), nullptr);

    // Row 5 exists but column 2 does not, which is a different miss from the absent rows above.
    EXPECT_EQ(store->findCell(at(5, 2)), nullptr);
    // Absolute marks are not part of where a cell is.
    EXPECT_EQ(store->findCell(makeAddress(5 | kAbsoluteBit, 1 | kAbsoluteBit)), store->findCell(at(5, 1)));
    // Asking for a new cell where one exists returns the existing one, so callers need not look
    // first.
    EXPECT_EQ(store->newCell(at(5, 1)), store->findCell(at(5, 1)));
    EXPECT_EQ(store->newCell(CellAddress::none()), nullptr);
    EXPECT_EQ(store->findCell(CellAddress::none()), nullptr);

    // The far corner of the sheet is an address like any other.
    ACell* corner = store->newCell(at(maxCoord, maxCoord));
    ASSERT_NE(corner, nullptr);
    EXPECT_EQ(store->highestRow(), maxCoord);
}

TEST(Cells, CellsOfARowStaySortedWhateverTheOrderOfCreation) {
    HeldStore store;
    std::vector<std::uint32_t> columns(200);
    // Steps of 7 leave gaps between columns and tie position, column and value together: position
    // 10 must hold column 70 with value 70.
    for (std::uint32_t i = 0; i < columns.size(); ++i) columns[i] = i * 7;
    // The fixed seed makes a failure repeatable.
    std::shuffle(columns.begin(), columns.end(), std::mt19937(4));
    for (std::uint32_t c : columns) store->setCellToNumber(at(3, c), c);
    const _rowHeader* row = store->findRow(3);
    ASSERT_NE(row, nullptr);
    ASSERT_EQ(row->count(), 200);
    for (int i = 0; i < row->count(); ++i) {
        EXPECT_EQ(colOfAddress(row->cells[static_cast<std::size_t>(i)].address), static_cast<std::uint32_t>(i) * 7);
        EXPECT_EQ(row->cells[static_cast<std::size_t>(i)].value().number, i * 7);
    }
    EXPECT_EQ(row->lowestColumn(), 0);
    EXPECT_EQ(row->highestColumn(), 199 * 7);
}

// Rows share the pool their cell blocks come from: cells made and deleted
// by the thousand in other rows, growing and shrinking theirs, neither move
// a row's cells nor write over them.
TEST(Cells, ACellStaysPutWhileOtherRowsGrowAndShrink) {
    HeldStore store;
    store->setCellToNumber(at(0, 0), 11);
    store->setCellToNumber(at(0, 1), 12);
    ACell* kept = store->findCell(at(0, 1));
    // Rows get up to 39 cells. Round 0 deletes all of them again, round 1 every second one and
    // round 2 every third, so blocks are given back and reused in different sizes.
    for (int round = 0; round < 3; ++round) {
        for (std::uint32_t r = 1; r <= 3000; ++r)
            for (std::uint32_t c = 0; c < r % 40; ++c) store->setCellToNumber(at(r, c), r * 100 + c);
        for (std::uint32_t r = 1; r <= 3000; ++r)
            for (std::uint32_t c = 0; c < r % 40; c += 1 + round) store->deleteCell(at(r, c));
    }
    EXPECT_EQ(store->findCell(at(0, 1)), kept);
    EXPECT_EQ(kept->valueNumber(), 12);
    EXPECT_EQ(store->findCell(at(0, 0))->valueNumber(), 11);
    // Row 2999 is filled up to column 38, since 2999 % 40 is 39. The last round removed columns 0,
    // 3, 6 and so on up to 36, so 38 and 1 survive while 3 is gone.
    EXPECT_EQ(store->findCell(at(2999, 38))->valueNumber(), 2999 * 100 + 38);
    EXPECT_EQ(store->findCell(at(2999, 3)), nullptr);
    EXPECT_EQ(store->findCell(at(2999, 1))->valueNumber(), 2999 * 100 + 1);
}

TEST(Cells, RecordedCapacitiesGrowAsStored) {
    HeldStore store;
    // Sixteen cells fill the row exactly; the seventeenth doubles the recorded capacity to 32.
    for (std::uint32_t c = 0; c < 16; ++c) store->newCell(at(0, c));
    EXPECT_EQ(store->recordedCapacity(*store->findRow(0)), 16);
    store->newCell(at(0, 16));
    EXPECT_EQ(store->recordedCapacity(*store->findRow(0)), 32);

    // Row 0 already exists, so this brings the count to 64, still within capacity; row 64 is the
    // 65th and doubles it.
    for (std::uint32_t r = 1; r < 64; ++r) store->newCell(at(r, 0));
    EXPECT_EQ(store->rowCapacity(), 64);
    store->newCell(at(64, 0));
    EXPECT_EQ(store->rowCapacity(), 128);
}

TEST(Cells, ANewCellMakesItsNeighboursWorkOutTheirSpillAgain) {
    HeldStore store;
    ACell* left = store->newCell(at(0, 1));
    left->theFlags.setRBleed(3);
    left->theFlags.setLBleed(0);
    ACell* right = store->newCell(at(0, 5));
    right->theFlags.setRBleed(0);
    right->theFlags.setLBleed(2);
    ACell* far = store->newCell(at(0, 9));
    far->theFlags.setRBleed(0);
    far->theFlags.setLBleed(0);

    // Column 3 falls between 1 and 5, so only the sides facing it become unknown. The cell in
    // column 9 has 5 between itself and the new cell and keeps its value. Cells are looked up
    // afresh because an insertion may move others in the same row.
    store->newCell(at(0, 3));
    EXPECT_EQ(store->findCell(at(0, 1))->theFlags.rBleed(), kBleedUnknown);
    EXPECT_EQ(store->findCell(at(0, 5))->theFlags.lBleed(), kBleedUnknown);
    EXPECT_EQ(store->findCell(at(0, 9))->theFlags.lBleed(), 0u);
}

TEST(Cells, DeletingACellClosesTheGapAndKeepsTheRow) {
    HeldStore store;
    store->setCellToNumber(at(2, 0), 1);
    store->setCellString(at(2, 1), "=1+1", 0, nullptr, nullptr, 0);
    store->setCellToNumber(at(2, 2), 3);
    ASSERT_EQ(store->formulaList().count(), 1);
    store->deleteCell(at(2, 1));
    EXPECT_EQ(store->findCell(at(2, 1)), nullptr);
    EXPECT_EQ(store->findCell(at(2, 2))->value().number, 3);
    EXPECT_EQ(store->findRow(2)->count(), 2);
    // Deleting the cell must also take its address off the formula list, or the list would name a
    // cell that is gone.
    EXPECT_EQ(store->formulaList().count(), 0);
    store->deleteCell(at(2, 0));
    store->deleteCell(at(2, 2));
    // A row that lost its last cell stays in the store with a count of 0, so a found row may be
    // empty.
    ASSERT_NE(store->findRow(2), nullptr);
    EXPECT_EQ(store->findRow(2)->count(), 0);
    store->deleteCell(at(2, 2));  // nothing there any more
    store->deleteCell(CellAddress::none());
}

TEST(Cells, FormulaListKeepsOneEntryPerCellInRowThenColumnOrder) {
    HeldStore store;
    const CellAddress order[] = {at(5, 1), at(1, 9), at(5, 0), at(1, 2), at(0, 100)};
    for (CellAddress a : order) store->addFormulaCell(store->newCell(a));
    // Adding an address already on the list changes nothing, which is why the count below is 5 and
    // not 6.
    store->addFormulaCell(store->findCell(at(5, 1)));
    const FormulaList& list = store->formulaList();
    ASSERT_EQ(list.count(), 5);
    const CellAddress sorted[] = {at(0, 100), at(1, 2), at(1, 9), at(5, 0), at(5, 1)};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(list.at(i), sorted[i]) << i;
    EXPECT_EQ(store->getFormNum(store->findCell(at(1, 9))), 2);
    // Creating a cell does not list it; -1 means not on the list.
    EXPECT_EQ(store->getFormNum(store->newCell(at(7, 7))), -1);

    store->removeFormulaCell(at(1, 2));
    EXPECT_EQ(list.count(), 4);
    // Removing position 1 moves the later entries down, so numbers from getFormNum hold only until
    // the list changes.
    EXPECT_EQ(list.at(1), at(1, 9));
}

TEST(Cells, FormulaListCapacityGrowsBy64AndHalvesWhenHalfEmpty) {
    FormulaList list;
    list.init();
    list.add(at(0, 0));
    list.remove(at(0, 0));
    EXPECT_EQ(list.count(), 0);
    // Even an empty list keeps its 64 places; halving stops there.
    EXPECT_EQ(list.capacity(), 64);

    for (std::uint32_t r = 0; r < 256; ++r) list.add(at(r, 0));
    EXPECT_EQ(list.capacity(), 256);
    for (std::uint32_t r = 0; r < 127; ++r) list.remove(at(r, 0));
    EXPECT_EQ(list.capacity(), 256);  // 129 left
    // Halving happens once the count is exactly half the capacity: 129 of 256 keeps the room, 128
    // of 256 gives up half.
    list.remove(at(127, 0));
    EXPECT_EQ(list.capacity(), 128);  // 128 left
    for (std::uint32_t r = 128; r < 192; ++r) list.remove(at(r, 0));
    EXPECT_EQ(list.capacity(), 64);
    EXPECT_EQ(list.count(), 64);
}

TEST(Cells, FormatTableSharesEqualFormatsOnly) {
    HeldStore store;
    Format f;
    f.init();
    EXPECT_EQ(store->addFormat(f), 0);
    Format reserved = f;
    // Formats differing only in these bits are still unequal, so the second one gets its own
    // entry.
    reserved.otherInfo2.setJunk(1);
    EXPECT_EQ(store->addFormat(reserved), 1);
    EXPECT_EQ(store->addFormat(reserved), 1);
    Format red = f;
    red.textColor = 0xff;
    EXPECT_EQ(store->addFormat(red), 2);
    // An appended duplicate does not hide the first equal entry.
    EXPECT_EQ(store->addUniqueFormat(red), 3);
    EXPECT_EQ(store->addFormat(red), 2);
    EXPECT_EQ(store->formats().count(), 4);

    for (int i = 0; i < 70; ++i) {
        Format g = f;
        g.bkgColor = static_cast<ColorWord>(i + 1);
        store->addFormat(g);
    }
    // The 4 entries from above plus 70 distinct colours make 74, which no longer fits in 64.
    EXPECT_EQ(store->formats().count(), 74);
    EXPECT_EQ(store->formats().capacity(), 128);
}

TEST(Cells, AttributeSettersChangeOneThingForOneCell) {
    HeldStore store;
    store->newCell(at(0, 0));
    store->newCell(at(0, 1));
    ASSERT_EQ(store->findCell(at(0, 1))->format, 0);

    store->setCellToTopBorder(at(0, 0), 1);
    const Format& bordered = store->findCell(at(0, 0))->getFormat();
    EXPECT_EQ(bordered.otherInfo.topBorder(), 1u);
    EXPECT_EQ(bordered.otherInfo.border(), 1u);
    store->setCellToBorder(at(0, 0), 2);
    // Clears the sides as well as the kind of line, so the 2 set just before leaves no trace.
    store->setCellToNoBorder(at(0, 0));
    EXPECT_EQ(store->findCell(at(0, 0))->getFormat().otherInfo.topBorder(), 0u);
    EXPECT_EQ(store->findCell(at(0, 0))->getFormat().otherInfo.border(), 0u);
    // A side set afterwards is thin again, not the kind cleared.
    store->setCellToLeftBorder(at(0, 0), 1);
    EXPECT_EQ(store->findCell(at(0, 0))->getFormat().otherInfo.border(), 1u);
    store->setCellToNoBorder(at(0, 0));
    // Both cells began on entry 0. The neighbour and the default format would show a border if the
    // setter had edited that entry in place.
    EXPECT_EQ(store->findCell(at(0, 1))->format, 0);
    EXPECT_EQ(store->defaultFormat().otherInfo.border(), 0u);

    Format before = store->findCell(at(0, 1))->getFormat();
    store->setCellToAltPattern(at(0, 1), 7);
    Format after = store->findCell(at(0, 1))->getFormat();
    EXPECT_EQ(getPatternOnly(after.altColor), 7u);
    // With the one expected difference undone, comparing whole formats proves that no other field
    // changed.
    after.altColor = before.altColor;
    EXPECT_EQ(after, before);

    store->setCellToBkgPattern(at(0, 2), 3);  // creates the cell
    const Format& bkg = store->findCell(at(0, 2))->getFormat();
    EXPECT_EQ(getPatternOnly(bkg.bkgColor), 3u);
    // Setting a background pattern also switches the background on.
    EXPECT_EQ(bkg.otherInfo2.hasBkg(), 1u);

    store->setCellToBaseline(at(0, 3), 2);
    EXPECT_EQ(store->findCell(at(0, 3))->getFormat().otherInfo2.nbaseLine(), 2u);

    // Equal results share an entry again.
    store->setCellToBkgPattern(at(0, 4), 3);
    EXPECT_EQ(store->findCell(at(0, 4))->format, store->findCell(at(0, 2))->format);

    EXPECT_EQ(store->modeForCell(at(9, 9)), 0);
    // -1 marks a missing cell, because 0 is a display format of its own; a missing cell's colour
    // falls back to the default format instead.
    EXPECT_EQ(store->formatForCell(at(9, 9)), -1);
    store->setCellToDisplayFormat(at(0, 5), 9);
    EXPECT_EQ(store->formatForCell(at(0, 5)), 9);
    store->setCellToColor(at(0, 6), 0x123456);
    EXPECT_EQ(store->colorForCell(at(0, 6)), 0x123456u);
    EXPECT_EQ(store->colorForCell(at(9, 9)), store->defaultFormat().textColor);
}

TEST(Cells, FontSettersUseTheSheetsFontTable) {
    HeldStore store;
    pFont times;
    times.initName("Times-Roman", 14.0f);
    store->setCellToFont(at(0, 0), &times);
    const ACell* cell = store->findCell(at(0, 0));
    // Font 0 is the one a missing cell falls back to, so the first font added becomes 1.
    EXPECT_EQ(cell->getFormat().fontNum, 1);
    EXPECT_TRUE(store->fontForCell(at(0, 0))->isEqual(&times));
    EXPECT_TRUE(store->fontForCell(at(5, 5))->isEqual(store->fonts().fontAt(0)));
    times.free();
}

TEST(Cells, GivingCellsToAWorkbookDropsDisplayFormatsItLacks) {
    HeldStore store;
    // The workbook knows display formats 0 and 9 only; 40 is the one to be dropped.
    store.bridge.names = {{0, "General"}, {9, "Percent"}};
    store->setCellToDisplayFormat(at(0, 0), 9);
    store->setCellToDisplayFormat(at(0, 1), 40);
    const int shared = store->findCell(at(0, 1))->format;
    store->setCellToDisplayFormat(at(0, 2), 40);
    // The workbook pointer is a made-up address that serves only as a non-null value; nothing
    // reached from here may dereference it.
    store->setOwners(nullptr, reinterpret_cast<WorkbookMgr*>(std::uintptr_t{0x1000}));
    EXPECT_EQ(store->findCell(at(0, 0))->getFormat().displayFormat, 9);
    // Both cells shared the entry with format 40, and each must be moved to one with format 0.
    EXPECT_EQ(store->findCell(at(0, 1))->getFormat().displayFormat, 0);
    EXPECT_EQ(store->findCell(at(0, 2))->getFormat().displayFormat, 0);
    // The entry itself is not changed behind anyone's back.
    EXPECT_EQ(store->formatAt(shared).displayFormat, 40);
}

TEST(Cells, ShouldDrawTellsTheWorkbookWhenTurnedOn) {
    HeldStore store;
    store->setShouldDraw(0);
    // Only the step from off to on is reported: turning drawing off, or on again when it is
    // already on, adds no change.
    EXPECT_EQ(store.bridge.changes, 0);
    EXPECT_EQ(store->setShouldDraw(1), 1);
    EXPECT_EQ(store.bridge.changes, 1);
    store->setShouldDraw(1);
    EXPECT_EQ(store.bridge.changes, 1);
}

TEST(Cells, FreeReleasesEverythingAndInitMakesItUsableAgain) {
    Cells cells;
    cells.init();
    // A hundred rows exceed the first row capacity of 64, so free also meets a store that has
    // grown.
    for (std::uint32_t r = 0; r < 100; ++r) {
        cells.setCellString(at(r, 0), "=1+1", 0, nullptr, nullptr, 0);
        cells.setCellString(at(r, 1), "text", 0, nullptr, nullptr, 0);
    }
    Graph graph;
    graph.init(&cells, VRect{0, 0, 10, 10});
    cells.graphs().push_back(std::move(graph));
    cells.free();
    EXPECT_EQ(cells.rowCount(), 0);
    EXPECT_EQ(cells.formulaList().count(), 0);
    EXPECT_EQ(cells.graphCount(), 0);
    cells.init();
    cells.setCellToNumber(at(0, 0), 1);
    EXPECT_EQ(cells.getCellNumber(at(0, 0)), 1);
    cells.free();
}

}  // namespace vorn
