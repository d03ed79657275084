// The result cache of HISTOGRAM: one computation for the cells of a block,
// none kept from one recalculation pass to the next.

#include "engine/Cells.h"
#include "formula/CacheResult.h"

#include <gtest/gtest.h>

#include <string>

namespace vorn {

namespace {

// Together these two corners span the whole sheet, so a recalculation over them reaches all cells.
const CellAddress kFirst = makeAddress(0, 0);
const CellAddress kLast = makeAddress(maxCoord, maxCoord);

TEST(ResultCache, ABlockSharesOneResultAndEachPassStartsAfresh) {
    Cells cells;
    cells.init();
    // Puts 1 to 8 into A1:A8; the row comes first in makeAddress.
    for (int r = 0; r < 8; ++r) cells.setCellToNumber(makeAddress(static_cast<std::uint32_t>(r), 0), r + 1.0);
    // D1 to D4 hold the same text with absolute references, so all four make the same request and
    // can share one result.
    for (int r = 0; r < 4; ++r)
        cells.setCellString(makeAddress(static_cast<std::uint32_t>(r), 3), "=HISTOGRAM($D$1,4,$A$1:$A$8)", 0,
                            nullptr, nullptr, 0);
    EXPECT_EQ(cells.resultCacheCount(), 1u);
    for (int pass = 0; pass < 3; ++pass) {
        cells.recalcRange(kFirst, kLast, 1);
        // A result left over from the previous pass would raise the count above 1.
        EXPECT_EQ(cells.resultCacheCount(), 1u) << "pass " << pass;
    }
    // The values 1 to 8 in four equal bins give two to each.
    EXPECT_EQ(cells.findCell(makeAddress(3, 3))->value().number, 2.0);
    cells.free();
    EXPECT_EQ(cells.resultCacheCount(), 0u);
}

TEST(ResultCache, AResultIsFoundOnlyForTheSameRequest) {
    Cells cells;
    cells.init();
    cells.setCellToNumber(kFirst, 1.0);
    CacheRequest request;
    request.firstStart = kFirst;
    request.firstEnd = makeAddress(9, 0);
    request.functionCode = kHistogramOpcode;
    request.rows = 4;
    request.columns = 1;
    auto* result = new CacheResult;
    // init enters the result into the store's cache, where the lookup below finds it. The test
    // does not delete it but leaves that to cells.free().
    result->init(&cells, request);
    EXPECT_EQ(cells.resultCache(request), result);
    // Each variant starts again from the full request and changes one field, so a miss can be put
    // down to that field.
    CacheRequest other = request;
    other.firstEnd = makeAddress(8, 0);
    EXPECT_EQ(cells.resultCache(other), nullptr);
    other = request;
    other.upperBound = 10.0;
    EXPECT_EQ(cells.resultCache(other), nullptr);
    other = request;
    other.rows = 5;
    EXPECT_EQ(cells.resultCache(other), nullptr);
    double value = -1.0;
    int err = 0;
    result->getResult(0, 2, value, err);
    EXPECT_EQ(err, 0);
    // With 4 rows and 1 column, an offset of 5 is outside in either direction.
    result->getResult(5, 0, value, err);
    EXPECT_EQ(err, 11);
    cells.free();
}

}  // namespace

}  // namespace vorn
