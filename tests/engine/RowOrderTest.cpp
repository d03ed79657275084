// A store filled in row order, in reverse and shuffled holds the same rows,
// cells, formula list and recorded capacities, and walks them alike; deleting
// cells and creating rows during a walk keep it consistent. The stores span
// thousands of rows, so their row table and formula list run over many
// chunks that split and empty.

#include "CellTestSupport.h"

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace vorn {

namespace {

constexpr std::uint32_t kRows = 3000;

// Row r (with gaps every seventh row) holds a number in column 0, a formula
// in column 2 on even rows and a string in column 5 on every third row.
struct Entry {
    CellAddress address;
    std::string text;
};

std::vector<Entry> entries() {
    std::vector<Entry> all;
    for (std::uint32_t r = 0; r < kRows; ++r) {
        if (r % 7 == 3) continue;
        all.push_back({at(r, 0), std::to_string(r)});
        if (r % 2 == 0) all.push_back({at(r, 2), "=A" + std::to_string(r + 1) + "*2"});
        if (r % 3 == 0) all.push_back({at(r, 5), "row" + std::to_string(r)});
    }
    return all;
}

// Everything a store shows of its structure, in the store's own order.
struct Shape {
    std::vector<int> rows;
    std::vector<int> rowCapacities;
    std::vector<std::uint64_t> walked;
    std::vector<std::uint64_t> formulas;
    int rowCapacity = 0;
    bool operator==(const Shape&) const = default;
};

Shape shapeOf(Cells& cells) {
    Shape shape;
    for (int i = 0; i < cells.rowCount(); ++i) {
        shape.rows.push_back(cells.rowAt(i).row);
        shape.rowCapacities.push_back(cells.recordedCapacity(cells.rowAt(i)));
    }
    CellWalk walk;
    const int count = cells.setupRange(at(0, 0), at(maxCoord, maxCoord), 0, walk);
    for (ACell* cell = walk.current(); cell; cell = walk.next()) shape.walked.push_back(cell->address.bits);
    EXPECT_EQ(count, static_cast<int>(shape.walked.size()));
    EXPECT_EQ(count, static_cast<int>(cells.cellCount()));
    for (int i = 0; i < cells.formulaList().count(); ++i) shape.formulas.push_back(cells.formulaList().at(i).bits);
    shape.rowCapacity = cells.rowCapacity();
    return shape;
}

void enter(Cells& cells, const std::vector<Entry>& all, const std::vector<std::size_t>& order) {
    for (const std::size_t i : order) cells.setCellString(all[i].address, all[i].text.c_str(), 0, nullptr, nullptr, 0);
}

std::vector<std::size_t> inOrder(std::size_t n) {
    std::vector<std::size_t> order(n);
    std::iota(order.begin(), order.end(), std::size_t{0});
    return order;
}

}  // namespace

TEST(RowOrder, EntryInAnyOrderGivesTheSameRowsWalksAndFormulaList) {
    const std::vector<Entry> all = entries();
    HeldStore reference;
    enter(reference.cells, all, inOrder(all.size()));
    const Shape want = shapeOf(reference.cells);
    ASSERT_GT(want.formulas.size(), 1024u);  // more than one chunk of the formula list

    std::vector<std::size_t> reverse = inOrder(all.size());
    std::reverse(reverse.begin(), reverse.end());
    std::vector<std::size_t> shuffled = inOrder(all.size());
    std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(18));
    // Rows from both ends towards the middle: every row goes into the
    // middle of the table.
    std::vector<std::size_t> inward;
    for (std::size_t lo = 0, hi = all.size(); lo < hi;) {
        inward.push_back(lo++);
        if (lo < hi) inward.push_back(--hi);
    }
    const std::pair<const char*, std::vector<std::size_t>> orders[] = {
        {"reverse", reverse}, {"shuffled", shuffled}, {"inward", inward}};
    for (const auto& [name, order] : orders) {
        SCOPED_TRACE(name);
        HeldStore store;
        enter(store.cells, all, order);
        EXPECT_TRUE(shapeOf(store.cells) == want);
        for (const Entry& e : all) {
            ACell* cell = store->findCell(e.address);
            ASSERT_NE(cell, nullptr);
            EXPECT_EQ(cell->address, e.address);
        }
        EXPECT_EQ(store->findCell(at(3, 0)), nullptr);
        EXPECT_EQ(store->findRow(kRows + 1), nullptr);
        EXPECT_EQ(store->firstRowIndexFrom(3), 3u);
        EXPECT_EQ(store->rowAt(static_cast<int>(store->firstRowIndexFrom(kRows - 2))).row,
                  static_cast<int>(kRows - 2));
    }
}

// A cell pointer holds until the next creation or deletion in its own row,
// however many rows are created around it.
TEST(RowOrder, ACellStaysPutWhileRowsAreCreatedAboveAndBelowIt) {
    HeldStore store;
    ACell* held = store->newCell(at(1500, 4));
    std::vector<std::uint32_t> rows(3000);
    std::iota(rows.begin(), rows.end(), 0u);
    std::shuffle(rows.begin(), rows.end(), std::mt19937(3));
    for (const std::uint32_t r : rows)
        if (r != 1500) store->newCell(at(r, 0));
    EXPECT_EQ(store->findCell(at(1500, 4)), held);
}

TEST(RowOrder, DeletingCellsLeavesRowsWalksAndTheFormulaListConsistent) {
    const std::vector<Entry> all = entries();
    HeldStore store;
    std::vector<std::size_t> shuffled = inOrder(all.size());
    std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(5));
    enter(store.cells, all, shuffled);
    const int rows = store->rowCount();

    // Every formula of the first thousand rows goes (whole chunks of the
    // formula list empty), and then every cell of some rows.
    const auto before = [](std::uint64_t a, std::uint64_t b) { return cellComp(CellAddress{a}, CellAddress{b}) < 0; };
    std::set<std::uint64_t, decltype(before)> left(before);
    for (const Entry& e : all) left.insert(e.address.bits);
    for (std::uint32_t r = 0; r < 1000; r += 2) {
        store->deleteCell(at(r, 2));
        left.erase(at(r, 2).bits);
    }
    for (std::uint32_t r = 2000; r < 2100; ++r)
        for (const std::uint32_t c : {0u, 2u, 5u}) {
            store->deleteCell(at(r, c));
            left.erase(at(r, c).bits);
        }
    store->deleteCell(at(3, 0));  // a cell that never was

    // Rows stay, empty or not; the walk and the list give what is left.
    EXPECT_EQ(store->rowCount(), rows);
    const _rowHeader* emptied = store->findRow(2050);
    ASSERT_NE(emptied, nullptr);
    EXPECT_TRUE(emptied->cells.empty());
    const Shape shape = shapeOf(store.cells);
    EXPECT_TRUE(std::equal(shape.walked.begin(), shape.walked.end(), left.begin(), left.end()));
    std::vector<std::uint64_t> formulasLeft;
    for (const std::uint64_t bits : left)
        if (colOfAddress(CellAddress{bits}) == 2) formulasLeft.push_back(bits);
    EXPECT_EQ(shape.formulas, formulasLeft);
    for (std::uint32_t r = 0; r < 1000; r += 2) EXPECT_EQ(store->getFormNum(store->findCell(at(r, 2))), -1);

    // Cells come back into the emptied rows and the emptied list.
    store->setCellString(at(2050, 2), "=1+1", 0, nullptr, nullptr, 0);
    store->setCellString(at(12, 2), "=2+2", 0, nullptr, nullptr, 0);
    EXPECT_EQ(store->getFormNum(store->findCell(at(12, 2))), 0);
    EXPECT_GE(store->getFormNum(store->findCell(at(2050, 2))), 0);
    EXPECT_EQ(store->rowCount(), rows);
}

// A walk down thousands of rows while rows are created ahead of it and
// behind it (splitting the chunk it is in) gives each cell once, in order,
// and reaches the rows created ahead.
TEST(RowOrder, AWalkAcrossChunksKeepsItsPlaceWhileRowsAreCreated) {
    HeldStore store;
    for (std::uint32_t r = 0; r < 4000; r += 2) store->setCellToNumber(at(r, 1), r);
    CellWalk walk;
    store->walkRange(at(0, 0), at(maxCoord, 3), 0, walk);
    std::vector<std::uint32_t> seen;
    for (ACell* cell = walk.current(); cell; cell = walk.next()) {
        const std::uint32_t row = rowOfAddress(cell->address);
        seen.push_back(row);
        if (row % 100 == 0 && row >= 100 && row < 3900) {
            store->setCellToNumber(at(row + 51, 1), row + 51);  // ahead: given
            store->setCellToNumber(at(row - 1, 0), -1);         // behind: not given
        }
    }
    std::vector<std::uint32_t> want;
    for (std::uint32_t r = 0; r < 4000; r += 2) want.push_back(r);
    for (std::uint32_t r = 151; r < 3951; r += 100) want.push_back(r);
    std::sort(want.begin(), want.end());
    EXPECT_EQ(seen, want);
}

}  // namespace vorn
