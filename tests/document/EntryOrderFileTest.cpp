// A sheet's saved bytes do not depend on the order its cells were entered
// in: a few thousand rows typed in row order, in reverse and shuffled save
// to the same bytes once recalculated, and the shuffled one loads back.

#include "engine/Cells.h"
#include "engine/FixedFontProvider.h"
#include "engine/Sheet.h"
#include "tests/common/SheetRecordBytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <numeric>
#include <random>
#include <string>
#include <vector>

namespace vorn {

namespace {

constexpr std::uint32_t kRows = 2000;

struct Entry {
    CellAddress address;
    std::string text;
};

// Numbers, a chain of formulas down column B reading the row below, texts
// and a second cell in some rows; every fifth row left out.
std::vector<Entry> entries() {
    std::vector<Entry> all;
    for (std::uint32_t r = 0; r < kRows; ++r) {
        if (r % 5 == 4) continue;
        all.push_back({makeAddress(r, 0), std::to_string(r * 3)});
        all.push_back({makeAddress(r, 1), "=A" + std::to_string(r + 1) + "+B" + std::to_string(r + 2)});
        if (r % 4 == 0) all.push_back({makeAddress(r, 3), "text " + std::to_string(r)});
    }
    return all;
}

ByteBuffer savedBytes(const std::vector<Entry>& all, const std::vector<std::size_t>& order) {
    Sheet sheet;
    sheet.init();
    sheet.name = "Order";
    for (const std::size_t i : order)
        sheet.cells.setCellString(all[i].address, all[i].text.c_str(), 0, nullptr, nullptr, 0);
    // What each formula read when it was entered depends on the order; a
    // full recalculation settles every value.
    sheet.cells.recalcRange(makeAddress(0, 0), makeAddress(maxCoord, maxCoord), 1);
    ByteBuffer bytes = saveSheet(sheet);
    sheet.free();
    return bytes;
}

}  // namespace

TEST(EntryOrderFile, CellsEnteredInAnyOrderSaveToTheSameBytes) {
    FixedFontProvider fonts;
    FontProvider::setCurrent(&fonts);
    const std::vector<Entry> all = entries();
    std::vector<std::size_t> order(all.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    const ByteBuffer want = savedBytes(all, order);

    std::vector<std::size_t> reverse(order.rbegin(), order.rend());
    std::vector<std::size_t> shuffled = order;
    std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(18));
    EXPECT_TRUE(savedBytes(all, reverse) == want) << "reverse";
    const ByteBuffer fromShuffled = savedBytes(all, shuffled);
    EXPECT_TRUE(fromShuffled == want) << "shuffled";

    std::unique_ptr<Sheet> loaded = loadSheet(fromShuffled);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->cells.cellCount(), all.size());
    ACell* top = loaded->cells.findCell(makeAddress(0, 1));
    ASSERT_NE(top, nullptr);
    // B1 = A1 + B2 = A1 + A2 + B3 ... over the rows up to the first gap.
    EXPECT_EQ(top->value().number, 0.0 + 3 + 6 + 9);
    loaded->free();
    FontProvider::setCurrent(nullptr);
}

}  // namespace vorn
