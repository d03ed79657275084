#include "CellTestSupport.h"

#include <set>
#include <vector>

namespace vorn {

namespace {

std::vector<CellAddress> walked(Cells& cells, CellAddress start, CellAddress end, std::uint16_t key = 0) {
    std::vector<CellAddress> seen;
    CellWalk walk;
    ACell* cell = nullptr;
    int index = -1;
    cells.setupRange(start, end, key, walk, &cell, index);
    EXPECT_EQ(index, 0);
    while (cell) {
        seen.push_back(cell->address);
        Cells::nextInRange(walk, &cell, index);
    }
    return seen;
}

}  // namespace

TEST(CellWalk, GivesTheExistingCellsOfTheRangeRowByRow) {
    HeldStore store;
    for (std::uint32_t r = 0; r < 6; ++r)
        for (std::uint32_t c = 0; c < 6; ++c)
            if ((r + c) % 2 == 0) store->newCell(at(r, c));
    CellWalk walk;
    EXPECT_EQ(store->setupRange(at(1, 1), at(3, 4), 0, walk), 6);
    const std::vector<CellAddress> expected = {at(1, 1), at(1, 3), at(2, 2), at(2, 4), at(3, 1), at(3, 3)};
    EXPECT_EQ(walked(store.cells, at(1, 1), at(3, 4)), expected);
    // The corners may come in any order and with absolute marks.
    EXPECT_EQ(walked(store.cells, makeAddress(3 | kAbsoluteBit, 1), at(1, 4)), expected);
}

TEST(CellWalk, AnEmptyRangeGivesNothing) {
    HeldStore store;
    store->newCell(at(0, 0));
    CellWalk walk;
    ACell* first = reinterpret_cast<ACell*>(1);
    int index = -1;
    EXPECT_EQ(store->setupRange(at(5, 5), at(9, 9), 0, walk, &first, index), 0);
    EXPECT_EQ(first, nullptr);
    EXPECT_EQ(walk.next(), nullptr);
    EXPECT_EQ(store->setupRange(CellAddress::none(), at(9, 9), 0, walk), 0);
}

TEST(CellWalk, AWalkOf512CellsEndsWithNull) {
    HeldStore store;
    for (std::uint32_t c = 0; c < 512; ++c) store->newCell(at(7, c));
    CellWalk walk;
    EXPECT_EQ(store->setupRange(at(0, 0), at(maxCoord, maxCoord), 0, walk), 512);
    int n = 0;
    for (ACell* cell = walk.current(); cell; cell = walk.next()) ++n;
    EXPECT_EQ(n, 512);
    EXPECT_EQ(walk.next(), nullptr);
}

TEST(CellWalk, NestedWalksOnOneStoreKeepTheirOwnPlace) {
    HeldStore store;
    for (std::uint32_t r = 0; r < 4; ++r)
        for (std::uint32_t c = 0; c < 4; ++c) store->newCell(at(r, c));
    CellWalk outer;
    store->setupRange(at(0, 0), at(3, 3), 0, outer);
    int outerCells = 0;
    int innerCells = 0;
    for (ACell* cell = outer.current(); cell; cell = outer.next()) {
        ++outerCells;
        // What a formula read during the walk would do: walk part of the
        // same sheet to its end.
        CellWalk inner;
        store->setupRange(at(2, 2), at(3, 3), 0, inner);
        for (ACell* c = inner.current(); c; c = inner.next()) ++innerCells;
    }
    EXPECT_EQ(outerCells, 16);
    EXPECT_EQ(innerCells, 16 * 4);
}

TEST(CellWalk, CellsCreatedOrDeletedDuringAWalkAreNeverGivenTwiceOrAfterTheyWent) {
    HeldStore store;
    for (std::uint32_t c = 0; c < 40; c += 2) store->newCell(at(0, c));
    for (std::uint32_t c = 0; c < 40; c += 2) store->newCell(at(1, c));
    CellWalk walk;
    store->setupRange(at(0, 0), at(1, 39), 0, walk);
    std::set<std::uint64_t> seen;
    CellAddress last = at(0, 0);
    bool first = true;
    for (ACell* cell = walk.current(); cell; cell = walk.next()) {
        EXPECT_TRUE(seen.insert(cell->address.bits).second);
        if (!first) {
            EXPECT_LT(cellComp(last, cell->address), 0);
        }
        first = false;
        last = cell->address;
        const std::uint32_t row = rowOfAddress(cell->address), col = colOfAddress(cell->address);
        // Grow the row (moving its cells in memory) and remove what lies ahead.
        store->newCell(at(row, col + 1));
        store->deleteCell(at(row, col + 4));
        cell = store->findCell(last);
        ASSERT_NE(cell, nullptr);
    }
    // Every cell the walk reached was the next one after the last it gave.
    EXPECT_GT(seen.size(), 20u);
}

TEST(CellWalk, HugeSparseSheetsWalkAtOnce) {
    HeldStore store;
    store->setCellToNumber(at(0, 0), 1);
    store->setCellToNumber(at(1000000000, 1000000000), 2);
    CellWalk walk;
    EXPECT_EQ(store->setupRange(at(0, 0), at(maxCoord, maxCoord), 0, walk), 2);
    EXPECT_EQ(walk.current()->value().number, 1);
    EXPECT_EQ(walk.next()->value().number, 2);
    EXPECT_EQ(walk.next(), nullptr);
    EXPECT_EQ(store->setupRange(at(1, 0), at(999999999, maxCoord), 0, walk), 0);
}

TEST(CellWalk, AnotherSheetsStoreIsWalkedByItsKey) {
    HeldStore here(1);
    HeldStore there(2);
    here.bridge.sheets[2] = &there.cells;
    here->newCell(at(0, 0));
    there->newCell(at(500, 3));
    there->newCell(at(600, 3));
    CellWalk walk;
    EXPECT_EQ(here->setupRange(at(400, 0), at(700, 5), 2, walk), 2);
    EXPECT_EQ(walk.cells(), &there.cells);
    EXPECT_EQ(walk.current()->address, at(500, 3));
    // Its own key names this sheet; a key of no sheet gives nothing.
    EXPECT_EQ(here->setupRange(at(0, 0), at(0, 0), 1, walk), 1);
    EXPECT_EQ(here->setupRange(at(0, 0), at(700, 5), 9, walk), 0);
    EXPECT_EQ(walk.cells(), nullptr);
    EXPECT_EQ(walk.current(), nullptr);
}

// A column of one-cell rows is walked down its rows, skipping the rows whose
// cells lie outside the columns of the range, also while rows come and go.
TEST(CellWalk, AColumnOfOneCellRowsIsWalkedWhileRowsComeAndGo) {
    HeldStore store;
    for (std::uint32_t r = 0; r < 200; r += 2) store->setCellToNumber(at(r, 3), r);
    store->setCellToNumber(at(51, 9), -1);  // right of the range
    store->setCellToNumber(at(53, 1), -1);  // left of it
    store->setCellToNumber(at(55, 1), -1);
    store->setCellToNumber(at(55, 4), 55);
    CellWalk walk;
    store->setupRange(at(0, 2), at(199, 5), 0, walk);
    std::vector<double> seen;
    for (ACell* cell = walk.current(); cell; cell = walk.next()) {
        seen.push_back(cell->valueNumber());
        if (rowOfAddress(cell->address) == 20) {
            // A row ahead and one behind are created, one ahead deleted.
            store->setCellToNumber(at(21, 2), 21);
            store->setCellToNumber(at(1, 3), 1);
            store->deleteCell(at(40, 3));
        }
    }
    std::vector<double> expected;
    for (int r = 0; r < 200; r += 2) {
        if (r == 40) continue;
        expected.push_back(r);
        if (r == 20) expected.push_back(21);
        if (r == 54) expected.push_back(55);
    }
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(walk.index(), static_cast<int>(expected.size()));
}

}  // namespace vorn
