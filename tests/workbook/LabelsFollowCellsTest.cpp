// Labels of a sheet follow its cells when a block moves or a range grows.
#include "tests/workbook/WorkbookTestSupport.h"

#include "engine/Sheet.h"
#include "workbook/WorkbookMgr.h"

#include <gtest/gtest.h>

namespace vorn {

namespace {

class LabelsFollowCellsTest : public ::testing::Test {
protected:
    PinnedWorkbookWorld world;
    std::unique_ptr<WorkbookMgr> book = WorkbookMgr::initNew("UNTITLED-1");
    // Bound to the book's document, so it has to be declared after book.
    WorkbookDocument& doc = book->document();

    void corners(const char* name, CellAddress& first, CellAddress& last) {
        std::uint16_t key = 0;
        // A failed ASSERT leaves only this helper; the calling test carries on with whatever the
        // corners hold.
        ASSERT_EQ(doc.labels.findLabel(name, first, last, key), 1);
    }
};

TEST_F(LabelsFollowCellsTest, InsertedRowsMoveTheLabelsOfTheirSheetOnly) {
    // Taken before addSheet, after which theSheet returns the new sheet.
    Sheet* first = book->theSheet();
    book->addSheet();
    Sheet* second = book->theSheet();
    book->addLabel("Data", makeAddress(4, 0), makeAddress(8, 0), first->sheetKey, 0);
    // Same cells as Data, so only the sheet key can keep this label in place.
    book->addLabel("Other", makeAddress(4, 0), makeAddress(8, 0), second->sheetKey, 0);
    first->cells.setCellToNumber(makeAddress(4, 0), 5);
    first->setCellString("=SUM(Data)", makeAddress(0, 3), 0, nullptr, nullptr, 0, 0);

    // One row inserted above row 3: rows 3 on move down one.
    first->moveRange(makeAddress(2, 0), makeAddress(maxCoord - 1, maxCoord), makeAddress(3, 0),
                     makeAddress(maxCoord, maxCoord));
    CellAddress a, b;
    corners("Data", a, b);
    EXPECT_EQ(a, makeAddress(5, 0));
    EXPECT_EQ(b, makeAddress(9, 0));
    corners("Other", a, b);
    EXPECT_EQ(a, makeAddress(4, 0));
    first->doRecalc();
    // The 5 went from A5 to A6 and the label went with it, so the formula in D1, above the moved
    // rows, still finds it.
    EXPECT_EQ(first->cells.findCell(makeAddress(0, 3))->value().number, 5);

    CellAddress start = makeAddress(5, 0);
    CellAddress end = makeAddress(9, 0);
    // Data was added with a grow argument of 0, yet its end still follows from A10 to A11.
    first->cells.growRange(start, end);
    corners("Data", a, b);
    EXPECT_EQ(b, makeAddress(10, 0));
}

}  // namespace

}  // namespace vorn
