// Setting and clearing page breaks, and their undo.
#include "tests/workbook/WorkbookTestSupport.h"

#include "engine/Sheet.h"
#include "reports/WorkbookMgrDoesPrint.h"
#include "workbook/MiscUndoManager.h"
#include "workbook/WorkbookMgr.h"

#include <gtest/gtest.h>

namespace vorn {

namespace {

// Holds one new workbook for each test and reads the breaks back from the sheet itself, so undo is
// judged by its effect. The world is declared before the manager, so it is built first and
// destroyed last.
class PageBreaksTest : public ::testing::Test {
protected:
    std::vector<int> rowBreaks() {
        std::vector<int> out;
        // Looks at rows 0 to 19 only; a break further down would go unseen.
        for (int n = 0; n < 20; ++n)
            if (sheet().cells.rowSizes().isBroken(n)) out.push_back(n);
        return out;
    }
    Sheet& sheet() { return *mgr->theSheet(); }
    // The columns are always 1 to 3, which is why a column break is expected at 3.
    void select(std::uint32_t r0, std::uint32_t r1) {
        mgr->setRange(makeAddress(r0, 1), makeAddress(r1, 3), sheet().sheetKey);
    }

    PinnedWorkbookWorld world;
    std::unique_ptr<WorkbookMgr> mgr = WorkbookMgr::initNew("Book");
};

}  // namespace

TEST_F(PageBreaksTest, UndoOfClearBreaksBringsBackEveryBreak) {
    for (int n : {2, 4, 7}) sheet().setPageBreak(makeAddress(static_cast<std::uint32_t>(n), 0), 1, 0);
    // Rows 1 to 8 take in all three breaks, so one clearing removes them together and one undo
    // must restore them together.
    select(1, 8);
    clearBreaks(*mgr, 1);
    EXPECT_TRUE(rowBreaks().empty());
    EXPECT_EQ(mgr->undoMgr().undoName().value_or(""), "Undo Clear Break");
    mgr->undoMgr().undo();
    EXPECT_EQ(rowBreaks(), (std::vector<int>{2, 4, 7}));
    mgr->undoMgr().redo();
    EXPECT_TRUE(rowBreaks().empty());
}

TEST_F(PageBreaksTest, UndoOfSetBreakTakesBackOnlyWhatItSet) {
    sheet().setPageBreak(makeAddress(2, 0), 1, 0);
    select(1, 4);
    setBreaks(*mgr, 1);
    // The new break goes at row 4, the last one selected; the break at row 2 was there before, so
    // undo must leave it.
    EXPECT_EQ(rowBreaks(), (std::vector<int>{2, 4}));
    mgr->undoMgr().undo();
    EXPECT_EQ(rowBreaks(), (std::vector<int>{2}));
    mgr->undoMgr().redo();
    EXPECT_EQ(rowBreaks(), (std::vector<int>{2, 4}));
    // Setting a break that is there already: undo keeps it.
    setBreaks(*mgr, 1);
    // The second setBreaks changed nothing, so undoing it must not remove the break that the first
    // one set.
    mgr->undoMgr().undo();
    EXPECT_EQ(rowBreaks(), (std::vector<int>{2, 4}));
}

TEST_F(PageBreaksTest, ColumnBreaksGoAtTheSelectionsLastColumn) {
    select(1, 4);
    setBreaks(*mgr, 0);
    EXPECT_TRUE(sheet().cells.columnSizes().isBroken(3));
    // The 0 passed to setBreaks chooses columns, where 1 chose rows, and the rows stay untouched.
    EXPECT_TRUE(rowBreaks().empty());
    mgr->undoMgr().undo();
    EXPECT_FALSE(sheet().cells.columnSizes().isBroken(3));
}

}  // namespace vorn
