#include "SheetTestSupport.h"
#include "formula/FormulaErrorCode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vorn {

namespace {

struct RecalcTest : SheetFixture {
    static std::string a(int row) { return "A" + std::to_string(row + 1); }
    void putRow(int row, const std::string& text) {
        sheet.setCellString(text.c_str(), makeAddress(row, 0), 0, nullptr, nullptr, 0, 0);
    }
    ACell* rowCell(int row) { return sheet.cells.findCell(makeAddress(row, 0)); }
    // Rows 0..count-1 of column A whose value is an error, listed.
    std::vector<int> rowsWithErrors(int count) {
        std::vector<int> rows;
        for (int r = 0; r < count; ++r)
            if (rowCell(r)->value().type == kValueError) rows.push_back(r);
        return rows;
    }
    void recalcAll(int reset) { sheet.cells.recalcRange(makeAddress(0, 0), makeAddress(maxCoord, maxCoord), reset); }
};

TEST_F(RecalcTest, ForwardReferenceIsEvaluatedOnDemandAndOnlyOnce) {
    put("A1", "=A5+1");
    put("A5", "=2*3");
    sheet.doRecalc();
    EXPECT_EQ(number("A1"), 7.0);
    EXPECT_EQ(shown("A1"), "7");
    EXPECT_EQ(cell("A1")->recalc(), unsigned(kRecalcDone));
    EXPECT_EQ(cell("A5")->recalc(), unsigned(kRecalcDone));

    // Made visible through the progress text, given only for a formula the
    // pass evaluates at its own position: row 5000 is position 5000 of 5001.
    for (int r = 1; r < 5000; ++r) putRow(r, "=1");
    putRow(5000, "=2");
    putRow(0, "=" + a(5000) + "+1");
    bridge.clear();
    sheet.doRecalc();
    EXPECT_EQ(rowCell(0)->value().number, 3.0);
    EXPECT_EQ(bridge.count("showProgress"), 0);

    putRow(0, "=1");  // row 5000 is now reached at its own position
    bridge.clear();
    sheet.doRecalc();
    EXPECT_EQ(bridge.count("showProgress"), 1);
}

TEST_F(RecalcTest, ReversedChainOfAThousandCompletesThroughTheBackwardPass) {
    const int n = 1000;
    for (int r = 0; r < n - 1; ++r) putRow(r, "=" + a(r + 1) + "+1");
    putRow(n - 1, "=1");
    sheet.doRecalc();
    EXPECT_EQ(rowsWithErrors(n), std::vector<int>{});
    for (int r = 0; r < n; ++r) ASSERT_EQ(rowCell(r)->value().number, n - r) << r;
    EXPECT_EQ(rowCell(0)->recalc(), unsigned(kRecalcDone));
}

TEST_F(RecalcTest, ChainDeepInBothDirectionsCompletesInFurtherPasses) {
    // Link j reads link j + 1; even links run down from the top, odd links up
    // from the bottom, so the chain ends in the middle of the list and both
    // the forward and the backward pass are cut off at the nesting limit.
    const int n = 3000;
    const auto rowOf = [n](int j) { return j % 2 == 0 ? j / 2 : n - 1 - (j - 1) / 2; };
    for (int j = 0; j < n - 1; ++j) putRow(rowOf(j), "=" + a(rowOf(j + 1)) + "+1");
    putRow(rowOf(n - 1), "=1");
    sheet.doRecalc();
    EXPECT_EQ(rowsWithErrors(n), std::vector<int>{});
    for (int j = 0; j < n; ++j) ASSERT_EQ(rowCell(rowOf(j))->value().number, n - j) << j;
}

TEST_F(RecalcTest, MutualReferencesAreCircular) {
    put("A1", "=B1");
    put("B1", "=A1");
    sheet.doRecalc();
    EXPECT_EQ(error("B1"), kErrCircular);  // met A1 while A1 was being evaluated
    EXPECT_EQ(error("A1"), kErrCircular);
    EXPECT_EQ(shown("B1"), "(none)");
}

TEST_F(RecalcTest, PartialRangeLeavesOtherFormulasAlone) {
    put("B1", "1");
    put("A1", "=B1+1");
    put("C1", "=B1*10");
    put("A2", "=C2");  // reads a formula outside the range
    put("C2", "=B1*100");
    put("B1", "5");
    sheet.doRecalc(ref("A1"), ref("A10"));
    EXPECT_EQ(number("A1"), 6.0);
    EXPECT_EQ(number("C1"), 10.0);  // outside and unread: untouched
    EXPECT_EQ(number("A2"), 500.0);
    EXPECT_EQ(number("C2"), 500.0);  // evaluated because A2 read it
}

TEST_F(RecalcTest, WithoutResetEvaluatedCellsStay) {
    put("B1", "1");
    put("A1", "=B1+1");
    sheet.doRecalc();
    put("B1", "5");
    recalcAll(0);
    EXPECT_EQ(number("A1"), 2.0);  // still state 3 from the last recalculation
    put("A2", "=B1");              // evaluated at entry: 5
    put("B1", "9");
    cell("A2")->setRecalc(kRecalcStale);
    recalcAll(0);
    EXPECT_EQ(number("A2"), 9.0);  // only the stale formula
    EXPECT_EQ(number("A1"), 2.0);
    recalcAll(1);
    EXPECT_EQ(number("A1"), 10.0);
}

TEST_F(RecalcTest, ProgressTextEveryFiveThousandFormulas) {
    for (int r = 0; r < 20000; ++r) putRow(r, "=1");
    bridge.clear();
    sheet.doRecalc();
    std::vector<std::string> progress;
    for (const std::string& line : bridge.notices)
        if (line.rfind("showProgress ", 0) == 0) progress.push_back(line.substr(13));
    EXPECT_EQ(progress, (std::vector<std::string>{"25.000000%", "50.000000%", "75.000000%"}));
}

TEST_F(RecalcTest, DebuggingRecalculationStopsAtTheFirstError) {
    put("A1", "=1+1");
    put("A2", "=1/0");
    put("A3", "=2+2");
    put("A4", "=A5");
    put("A5", "=A4");
    put("A6", "=3");
    sheet.getGlobalFormat()->_debugOn = 1;
    bridge.clear();
    recalcAll(1);
    EXPECT_EQ(cell("A1")->recalc(), unsigned(kRecalcDone));
    EXPECT_EQ(cell("A2")->recalc(), unsigned(kRecalcDone));
    EXPECT_EQ(cell("A3")->recalc(), unsigned(kRecalcStale));
    EXPECT_EQ(bridge.count("sheetChanged"), 1);

    // Mode 2 goes on past other errors and stops at a circular reference.
    sheet.getGlobalFormat()->_debugOn = 2;
    bridge.clear();
    recalcAll(1);
    EXPECT_EQ(cell("A3")->recalc(), unsigned(kRecalcDone));
    EXPECT_EQ(error("A4"), kErrCircular);
    EXPECT_EQ(cell("A6")->recalc(), unsigned(kRecalcStale));
    EXPECT_EQ(bridge.count("sheetChanged"), 1);

    // The stop hook ends the walk at once.
    bridge.stopAnswer = 1;
    recalcAll(1);
    EXPECT_EQ(cell("A1")->recalc(), unsigned(kRecalcStale));
}

TEST_F(RecalcTest, ResetCalcTimeMakesEveryCellStale) {
    put("A1", "7");
    put("A2", "=A1");
    sheet.doRecalc();
    sheet.cells.resetCalcTime();
    EXPECT_EQ(cell("A1")->recalc(), unsigned(kRecalcStale));
    EXPECT_EQ(cell("A2")->recalc(), unsigned(kRecalcStale));
}

// Only a formula's text can change in a recalculation, and a text changes
// the spill of its own row only: the spill of rows that hold a formula is
// worked out again, that of rows of constants is kept.
TEST_F(RecalcTest, RecalculationResetsSpillOfFormulaRowsAndRedraws) {
    put("A1", std::string(20, 'a').c_str());
    put("A2", std::string(20, 'a').c_str());
    put("E2", "=1+1");
    put("A3", std::string(20, 'a').c_str());
    for (const char* at : {"A1", "A2", "A3"}) {
        cell(at)->calcBleed(&sheet.cells);
        ASSERT_EQ(cell(at)->theFlags.rBleed(), 2u) << at;
    }
    bridge.clear();
    sheet.doRecalc();
    EXPECT_EQ(cell("A1")->theFlags.rBleed(), 2u);
    EXPECT_EQ(cell("A2")->theFlags.rBleed(), kBleedUnknown);
    EXPECT_EQ(cell("A3")->theFlags.rBleed(), 2u);
    EXPECT_EQ(number("E2"), 2.0);
    EXPECT_EQ(bridge.notices, (std::vector<std::string>{"noteCommand 4", "noteCommand 5", "redrawAll"}));
}

// Sums over columns read through their caches: one column of formulas,
// one with a single formula among constants, cached while evaluated. The
// full recalculation makes them stale before the sums, early in the list,
// read the columns again.
TEST_F(RecalcTest, ColumnCachesFollowTheValuesAFullRecalculationChanges) {
    constexpr int kRows = 1000;
    sheet.setAutorecalc(0);
    put("A1", "1");
    for (int row = 1; row < kRows; ++row) putRow(row, "=$A$1");
    for (int row = 1; row <= kRows; ++row) put(("E" + std::to_string(row)).c_str(), row == 500 ? "=A1" : "1");
    sheet.doRecalc();
    // Entered after the recalculation, the sums cache the evaluated columns.
    put("C1", "=SUM(A1:A1000)");
    put("F1", "=SUM(E1:E1000)");
    ASSERT_EQ(number("C1"), kRows);
    ASSERT_EQ(number("F1"), kRows);
    for (const char* entry : {"2", "5"}) {
        put("A1", entry);
        sheet.doRecalc();
        const double first = std::stod(entry);
        EXPECT_EQ(number("C1"), kRows * first) << entry;
        EXPECT_EQ(number("F1"), kRows - 1 + first) << entry;
    }
}

// Formula rows next to each other, one far below, two formulas in a row:
// exactly those rows have their spill worked out again.
TEST_F(RecalcTest, SpillIsResetInEveryFormulaRowAndNoOther) {
    for (int row = 0; row < 9; ++row) putRow(row, std::string(20, 'a'));
    for (const char* at : {"E2", "E3", "E8", "G8"}) put(at, "=1+1");
    std::vector<unsigned> before;
    for (int row = 0; row < 9; ++row) {
        rowCell(row)->calcBleed(&sheet.cells);
        before.push_back(rowCell(row)->theFlags.rBleed());
        ASSERT_NE(before.back(), kBleedUnknown) << row;
    }
    sheet.doRecalc();
    for (int row = 0; row < 9; ++row) {
        const bool formulaRow = row == 1 || row == 2 || row == 7;
        EXPECT_EQ(rowCell(row)->theFlags.rBleed(), formulaRow ? kBleedUnknown : before[row]) << row;
    }
}

}  // namespace

}  // namespace vorn
