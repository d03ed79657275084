// What a compiled program reads, taken from programs the compiler writes.

#include "engine/ACell.h"
#include "engine/Cells.h"
#include "engine/ReferenceText.h"
#include "formula/ProgramReads.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vorn {

namespace {

struct ReadsCase {
    const char* formula;
    // The expected order counts: reads are listed as their operands stand in the formula.
    std::vector<std::string> reads;  // "sheet|A1:B2", sheet empty for the own one
    bool isVolatile;
};

// Puts a read into the text form used in the table. Both corners are written even for a single
// cell, so $B$2 gives "|B2:B2".
std::string describe(const ProgramRead& read) {
    std::string first, second;
    adToStr(read.first, first);
    adToStr(read.second, second);
    return std::string(read.sheet) + "|" + first + ":" + second;
}

TEST(ProgramReads, OperandsLinksAndVolatileFunctions) {
    // A range comes back with its corners sorted, C3:A1 as A1:C3. Where the place read is known
    // only by computing a text, as with INDIRECT or a joined sheet name, the program must count as
    // volatile.
    const std::vector<ReadsCase> cases = {
        {"=A1+$B$2", {"|A1:A1", "|B2:B2"}, false},
        {"=SUM(C3:A1)*2", {"|A1:C3"}, false},
        {"=SUM(\"Two\"!A1:A9)+B1", {"Two|A1:A9", "|B1:B1"}, false},
        {"=\"Two\"!B5", {"Two|B5:B5"}, false},
        {"=IF(A1>0,B1,C1)", {"|A1:A1", "|B1:B1", "|C1:C1"}, false},
        {"=RAND()+A1", {"|A1:A1"}, true},
        {"=NOW()", {}, true},
        {"=TODAY()", {}, true},
        {"=INDIRECT(\"A1\")", {}, true},
        {"=CELL(\"row\",A1)", {"|A1:A1"}, true},
        {"=(\"Tw\"&\"o\")!A1", {"|A1:A1"}, true},
        {"=1+2", {}, false},
    };
    Cells store;
    store.init();
    for (const ReadsCase& c : cases) {
        SCOPED_TRACE(c.formula);
        CellAddress at = CellAddress::none();
        // Z99 is outside all references in the table, so no formula refers to its own cell.
        isCellNum("Z99", at, 0);
        store.setCellString(at, c.formula, 0, nullptr, nullptr, 0);
        const ACell* cell = store.findCell(at);
        ASSERT_TRUE(cell && cell->hasFormula());
        const ProgramReads found =
            programReads(cell->program(), static_cast<std::size_t>(cell->programLength()));
        std::vector<std::string> reads;
        for (const ProgramRead& read : found.reads) reads.push_back(describe(read));
        EXPECT_EQ(reads, c.reads);
        EXPECT_EQ(found.isVolatile, c.isVolatile);
    }
    store.free();
}

// A program that cannot be followed to its end may read anything, so it has to count as volatile.
// Null with length 0 reads nothing and does not.
TEST(ProgramReads, ACutProgramIsVolatile) {
    const std::uint8_t truncated[4] = {10, 0, 0, 0};  // an address header cut short
    EXPECT_TRUE(programReads(truncated, sizeof truncated).isVolatile);
    EXPECT_FALSE(programReads(nullptr, 0).isVolatile);
}

}  // namespace

}  // namespace vorn
