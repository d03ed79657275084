// The regression, inversion and recalculation commands on the current
// range, with their undo.
#include "tests/workbook/WorkbookTestSupport.h"

#include "document/RangeSnapshot.h"
#include "engine/Sheet.h"
#include "tests/workbook/SelectionListener.h"
#include "workbook/WorkbookListener.h"
#include "workbook/WorkbookMgr.h"

#include <gtest/gtest.h>

#include <memory>

namespace vorn {

namespace {

// Row first, both from zero: at(5, 3) is D6.
CellAddress at(std::uint32_t row, std::uint32_t column) { return makeAddress(row, column); }

// The commands take their range from the listener, which therefore plays the window's part, and an
// undo writes the range back into it. The beep handler sits in the shared Environment and captures
// this fixture, so the destructor must clear it. The listener is declared after the book and dies
// before it, hence the detaching there.
class AnalysisCommandsTest : public ::testing::Test {
protected:
    PinnedWorkbookWorld world;
    std::unique_ptr<WorkbookMgr> book = WorkbookMgr::initNew("UNTITLED-1");
    SelectionListener listener;
    Sheet& sheet = *book->theSheet();
    int beeps = 0;

    AnalysisCommandsTest() {
        book->setListener(&listener);
        Environment::shared().setBeepHandler([this] { ++beeps; });
    }
    ~AnalysisCommandsTest() override {
        Environment::shared().setBeepHandler({});
        book->setListener(nullptr);
    }
    void select(CellAddress start, CellAddress end) {
        listener.selStart = start;
        listener.selEnd = end;
    }
    // An empty cell or one without a number gives -12345.0, so a wrong cell fails the comparison
    // instead of being followed through a null pointer.
    double number(CellAddress a) {
        const ACell* cell = sheet.cells.findCell(a);
        return cell && cell->value().type == kValueNumber ? cell->value().number : -12345.0;
    }
};

// A and B are the inputs, C the result and D the output, which receives the constant term first
// and then the factors of A and B.
TEST_F(AnalysisCommandsTest, RegressionWritesTheLastColumnAndUndoes) {
    // C = 4 + 2 A - 0.5 B over ten rows; D holds something to keep.
    for (std::uint32_t r = 0; r < 10; ++r) {
        // b runs through 0.5, 2.5, 4.5, 1.5, 3.5 and round again, so it is no linear function of a
        // and the factors are determined.
        const double a = r + 1.0, b = (r * 7) % 5 + 0.5;
        sheet.cells.setCellToNumber(at(r, 0), a);
        sheet.cells.setCellToNumber(at(r, 1), b);
        sheet.cells.setCellToNumber(at(r, 2), 4 + 2 * a - 0.5 * b);
    }
    sheet.setCellString("kept", at(5, 3), 0, nullptr, nullptr, 0, 0);
    // The snapshot holds the empty cells of D as well as "kept" in D6, so the comparison after the
    // undo covers the whole column.
    const ByteBuffer before = takeRangeSnapshot(sheet, at(0, 3), at(9, 3));
    select(at(0, 0), at(9, 3));
    book->doRegression();
    EXPECT_NEAR(number(at(0, 3)), 4.0, 1e-9);
    EXPECT_NEAR(number(at(1, 3)), 2.0, 1e-9);
    EXPECT_NEAR(number(at(2, 3)), -0.5, 1e-9);
    EXPECT_EQ(book->undoMgr().undoName(), "Undo Regression");
    EXPECT_TRUE(world.alerts.empty());

    // Selecting a far cell first proves that the undo brings the range back and does not merely
    // leave it alone.
    select(at(20, 20), at(20, 20));
    book->undoMgr().undo();
    EXPECT_EQ(takeRangeSnapshot(sheet, at(0, 3), at(9, 3)), before);
    EXPECT_EQ(listener.selStart, at(0, 0));
    EXPECT_EQ(listener.selEnd, at(9, 3));
    book->undoMgr().redo();
    EXPECT_NEAR(number(at(1, 3)), 2.0, 1e-9);
}

// Two columns are too few for a regression, and three rows by five columns is not a square with
// equal room beside it. Each is refused with one beep before a cell or an undo exists.
TEST_F(AnalysisCommandsTest, WrongShapesOnlyBeep) {
    select(at(0, 0), at(9, 1));
    book->doRegression();
    select(at(0, 0), at(2, 4));
    book->invertMatrix();
    EXPECT_EQ(beeps, 2);
    EXPECT_EQ(book->undoMgr().numberOfUndos(), 0u);
    EXPECT_EQ(sheet.cells.cellCount(), 0u);
}

// The range is n rows by 2n columns: the matrix on the left, its inverse on the right. Here the
// last row of the inverse is -0.5, 0, 1.
TEST_F(AnalysisCommandsTest, InversionFillsTheRightHalfAndUndoes) {
    const double m[3][3] = {{2, 0, 0}, {0, 4, 0}, {1, 0, 1}};
    for (std::uint32_t r = 0; r < 3; ++r)
        for (std::uint32_t c = 0; c < 3; ++c) sheet.cells.setCellToNumber(at(r, c), m[r][c]);
    // E2 lies in the output half, so its 99 must give way to 0.25 and come back with the undo. D1
    // was empty and must be no cell at all again.
    sheet.cells.setCellToNumber(at(1, 4), 99.0);
    select(at(0, 0), at(2, 5));
    book->invertMatrix();
    EXPECT_NEAR(number(at(0, 3)), 0.5, 1e-12);
    EXPECT_NEAR(number(at(1, 4)), 0.25, 1e-12);
    EXPECT_NEAR(number(at(2, 3)), -0.5, 1e-12);
    EXPECT_NEAR(number(at(2, 5)), 1.0, 1e-12);
    EXPECT_EQ(book->undoMgr().undoName(), "Undo Invert");
    book->undoMgr().undo();
    EXPECT_EQ(number(at(1, 4)), 99.0);
    EXPECT_EQ(sheet.cells.findCell(at(0, 3)), nullptr);
}

// The rows 1 2 and 2 4 have the determinant 1 * 4 - 2 * 2 = 0, so there is no inverse. The output
// half must keep its 7 and gain no new cell.
TEST_F(AnalysisCommandsTest, AFailedInversionShowsTheAlertAndKeepsTheCells) {
    sheet.cells.setCellToNumber(at(0, 0), 1.0);
    sheet.cells.setCellToNumber(at(0, 1), 2.0);
    sheet.cells.setCellToNumber(at(1, 0), 2.0);
    sheet.cells.setCellToNumber(at(1, 1), 4.0);
    sheet.cells.setCellToNumber(at(0, 2), 7.0);
    select(at(0, 0), at(1, 3));
    book->invertMatrix();
    EXPECT_EQ(world.alerts, std::vector<std::string>{"Regression|Bad regression"});
    EXPECT_EQ(number(at(0, 2)), 7.0);
    EXPECT_EQ(sheet.cells.findCell(at(1, 3)), nullptr);
}

TEST_F(AnalysisCommandsTest, RecalculationOfTheSheetOrOfTheRange) {
    // With automatic recalculation off, B1 and B6 keep their 2 and 3 when A1 becomes 10.
    // Recalculating the range B1 makes only that cell 11; the whole sheet then brings B6 to 12.
    sheet.cells.sheetDefaults().autoRecalc = 0;
    sheet.setCellString("1", at(0, 0), 0, nullptr, nullptr, 0, 0);
    sheet.setCellString("=A1+1", at(0, 1), 0, nullptr, nullptr, 0, 0);
    sheet.setCellString("=A1+2", at(5, 1), 0, nullptr, nullptr, 0, 0);
    sheet.cells.setCellToNumber(at(0, 0), 10.0);
    select(at(0, 1), at(0, 1));
    book->recalcRange();
    EXPECT_EQ(number(at(0, 1)), 11.0);
    EXPECT_EQ(number(at(5, 1)), 3.0);
    book->doRecalc();
    EXPECT_EQ(number(at(5, 1)), 12.0);
}

}  // namespace

}  // namespace vorn
