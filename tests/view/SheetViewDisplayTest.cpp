// What the sheet view repaints and what it shows: a one-cell move repaints
// the two cells only, sweeps repaint only the strips that change, and the
// painted view shows the grid, numbers against the right edge of their cell
// and text running on over empty neighbours.

#include "SheetViewTestSupport.h"
#include "ViewTestSupport.h"

#include "engine/Sheet.h"
#include "platform/dps/PainterContext.h"
#include "platform/dps/RecordingContext.h"
#include "view/drawing/DPSChat.h"
#include "view/drawing/DrawingGlobals.h"
#include "view/SheetPainter.h"

#include <QApplication>
#include <QImage>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace vorn {

namespace {

// Checks the sheet view by comparing the region it painted with one worked out from cell
// rectangles, and also by reading pixels, selection state and recorded operators. In the repaint
// tests the setup is settled first, then one action runs and processEvents lets the pending paint
// events arrive. The expected region takes a cell or range rectangle, grows it by one point and
// passes it through pixelsOf, which rounds outwards: 71.5 to 144.2 becomes pixels 71 up to 145.
// The regions are compared for equality, so painting too much fails just as painting too little
// does.
QRect pixelsOf(const VRect& r) {
    return QRect(int(std::floor(r.x)), int(std::floor(r.y)), int(std::ceil(r.maxX()) - std::floor(r.x)),
                 int(std::ceil(r.maxY()) - std::floor(r.y)));
}

// The smallest rectangle around both, including any space between them: x 0 to 10 and x 30 to 40
// give 0 to 40. It suits touching cells only when nothing between should be left out.
VRect unite(const VRect& a, const VRect& b) {
    const double x0 = std::min(a.x, b.x);
    const double y0 = std::min(a.y, b.y);
    return VRect{x0, y0, std::max(a.maxX(), b.maxX()) - x0, std::max(a.maxY(), b.maxY()) - y0};
}

// The size grows by 2 because the origin moves back by 1: 72 to 144 becomes 71 to 145.
VRect grownBy1(const VRect& r) { return VRect{r.x - 1, r.y - 1, r.width + 2, r.height + 2}; }

} // namespace

class SheetViewDisplayTest : public SheetViewFixture {};

TEST_F(SheetViewDisplayTest, MovingByOneRepaintsOnlyTheTwoCells) {
    makeCurrent(at(3, 2));
    settle();
    QTest::keyClick(view, Qt::Key_Right);
    QApplication::processEvents();
    const QRect expected = pixelsOf(grownBy1(unite(rectOf(at(3, 2)), rectOf(at(3, 3)))));
    // The two cells touch, so one rectangle around both is expected rather than two separate ones.
    EXPECT_EQ(view->painted, QRegion(expected));

    settle();
    QTest::keyClick(view, Qt::Key_Down);
    QApplication::processEvents();
    EXPECT_EQ(view->painted, QRegion(pixelsOf(grownBy1(unite(rectOf(at(3, 3)), rectOf(at(4, 3)))))));
}

TEST_F(SheetViewDisplayTest, AFarMoveRepaintsTheOldAndTheNewCellApart) {
    makeCurrent(at(1, 1));
    settle();
    view->setCellAd(at(9, 5));
    QApplication::processEvents();
    // Two separate regions are added here, because unite would also take in all the cells between
    // B2 and F10.
    const QRegion expected =
        QRegion(pixelsOf(grownBy1(rectOf(at(1, 1))))) + QRegion(pixelsOf(grownBy1(rectOf(at(9, 5)))));
    EXPECT_EQ(view->painted, expected);
}

TEST_F(SheetViewDisplayTest, SweepingTheFarCornerRepaintsOnlyTheChangedStrip) {
    view->setupSelect(at(0, 0), at(1, 1), at(1, 1));
    settle();
    view->nextSelection(at(1, 3));
    QApplication::processEvents();
    // From B1 to D2: the columns that gained the highlight, not A1:D2.
    VRect strip;
    // The strip starts at column 1, the old far column, and not at column 2, the first newly
    // highlighted one.
    sheet->getRectForRange(&strip, at(0, 1), at(1, 3));
    // Growing a range that touches row 0 pushes it past the view's top edge, where nothing is
    // painted, so the expectation is cut to the view.
    EXPECT_EQ(view->painted, QRegion(pixelsOf(grownBy1(strip))) & view->rect());
}

TEST_F(SheetViewDisplayTest, MovingBothCornersRepaintsTheLargerRangeOrBoth) {
    struct Case {
        const char* name;
        CellAddress oldUl, oldLr, newUl, newLr;
        // Ranges whose union must be painted; an empty list means no repaint at all.
        std::vector<std::pair<CellAddress, CellAddress>> repainted;
    };
    const CellAddress none = CellAddress::none();
    const std::vector<Case> cases = {
        {"new holds old", at(1, 1), at(2, 2), at(0, 0), at(3, 3), {{at(0, 0), at(3, 3)}}},
        {"old holds new", at(0, 0), at(3, 3), at(1, 1), at(2, 2), {{at(0, 0), at(3, 3)}}},
        {"apart", at(0, 0), at(1, 1), at(3, 3), at(4, 4), {{at(0, 0), at(1, 1)}, {at(3, 3), at(4, 4)}}},
        {"the same range", at(0, 0), at(1, 1), at(0, 0), at(1, 1), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        view->setupSelect(c.oldUl, c.oldLr, none);
        settle();
        // The lower right corner is passed first, the opposite order to setupSelect.
        view->doHighlight(c.newLr, c.newUl);
        QApplication::processEvents();
        QRegion expected;
        for (const auto& [ul, lr] : c.repainted) {
            VRect r;
            sheet->getRectForRange(&r, ul, lr);
            expected += pixelsOf(grownBy1(r));
        }
        EXPECT_EQ(view->painted, expected & view->rect());
    }
}

TEST_F(SheetViewDisplayTest, AFirstHighlightRepaintsTheWholeRange) {
    RecordingSheetView fresh;
    fresh.setCellNum(nullptr, book.get(), nullptr, sheet, nullptr);
    fresh.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&fresh));
    QApplication::processEvents();
    // Showing the window paints it in full. That region is dropped here so that only the
    // highlight's own repaint is compared.
    fresh.painted = QRegion();
    fresh.doHighlight(at(2, 2), at(1, 1));
    QApplication::processEvents();
    VRect r;
    sheet->getRectForRange(&r, at(1, 1), at(2, 2));
    EXPECT_EQ(fresh.painted, QRegion(pixelsOf(grownBy1(r))));
}

TEST_F(SheetViewDisplayTest, TheViewShowsGridNumbersAndSpillingText) {
    sheet->enterCellString("12345", at(1, 1), 0, nullptr, nullptr);
    sheet->enterCellString("a long label that runs on", at(3, 1), 0, nullptr, nullptr);
    makeCurrent(at(12, 6));  // the cursor frame out of the way
    settle();
    const QImage image = view->grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(image.isNull());
    const auto ink = [&image](const QRect& box) {
        int count = 0;
        for (int y = box.top(); y <= box.bottom(); ++y)
            for (int x = box.left(); x <= box.right(); ++x) count += qGray(image.pixel(x, y)) < 128;
        return count;
    };
    // Accepts a mid grey such as 0xaaaaaa, whose grey value is 170, and rejects both the white
    // ground and dark glyph pixels.
    const auto isGrid = [&image](int x, int y) {
        const QRgb p = image.pixel(x, y);
        return p != qRgb(255, 255, 255) && qGray(p) > 60;
    };

    // Grid lines between the empty cells E7:F8.
    const VRect e7 = rectOf(at(6, 4));
    // A cell's maxX is the first pixel column of its right neighbour, and the line between the two
    // is drawn there.
    EXPECT_TRUE(isGrid(int(e7.maxX()), int(e7.y + e7.height / 2)));
    EXPECT_TRUE(isGrid(int(e7.x + e7.width / 2), int(e7.maxY())));
    EXPECT_EQ(image.pixel(int(e7.x + e7.width / 2), int(e7.y + e7.height / 2)), qRgb(255, 255, 255));

    // The number sits against the right edge of B2: ink in its right half,
    // none in its left quarter.
    const VRect b2 = rectOf(at(1, 1));
    // The inset of 2 keeps the grid lines around the cell from being counted as ink.
    const QRect rightHalf(int(b2.x + b2.width / 2), int(b2.y + 2), int(b2.width / 2) - 2, int(b2.height) - 4);
    const QRect leftQuarter(int(b2.x + 2), int(b2.y + 2), int(b2.width / 4), int(b2.height) - 4);
    EXPECT_GT(ink(rightHalf), 10);
    EXPECT_EQ(ink(leftQuarter), 0);

    // The label in B4 runs on over the empty C4: ink there, and the grid
    // line between B4 and C4 is gone within the row, while the one between
    // the next two empty cells of that row is drawn.
    const VRect c4 = rectOf(at(3, 2));
    EXPECT_GT(ink(QRect(int(c4.x + 2), int(c4.y + 2), int(c4.width) - 4, int(c4.height) - 4)), 10);
    // The exact grid colour is sampled between two empty cells. Counting with isGrid instead would
    // also take the grey edges of glyphs for grid pixels.
    const QRgb grid = image.pixel(int(e7.maxX()), int(e7.y + e7.height / 2));
    const auto gridPixelsDown = [&](int x) {
        int count = 0;
        for (int y = int(c4.y + 2); y < int(c4.maxY() - 2); ++y) count += image.pixel(x, y) == grid;
        return count;
    };
    const VRect e4 = rectOf(at(3, 4));
    // A couple of matches are allowed, since the edge of a glyph crossing this column can happen
    // to have the grid's grey.
    EXPECT_LT(gridPixelsDown(int(c4.x)), 3);
    // Each pixel the loop visits must match: a row from y 54 to 72 is read from 56 up to 70, which
    // makes 14.
    EXPECT_EQ(gridPixelsDown(int(e4.maxX())), int(c4.maxY() - 2) - int(c4.y + 2));
}

TEST_F(SheetViewDisplayTest, ARectangleThinnerThanATenthOfAPointPaintsNothing) {
    QImage image(40, 40, QImage::Format_RGB32);
    image.fill(Qt::red);
    {
        ImageContext context(&image);
        CurrentContextScope scope(&context);
        view->drawSelf(VRect{0, 0, 0.05, 40}, 1, -1);
    }
    EXPECT_EQ(image.pixel(20, 20), qRgb(255, 0, 0));
}

TEST_F(SheetViewDisplayTest, GetCurrentRangeGivesTheCurrentCellTwiceWithoutSelection) {
    makeCurrent(at(2, 2));
    CellAddress start, end;
    view->getCurrentRange(start, end);
    EXPECT_EQ(start, at(2, 2));
    EXPECT_EQ(end, at(2, 2));
}

TEST_F(SheetViewDisplayTest, SelectAllKeepsTheCurrentCellInside) {
    makeCurrent(at(2, 2));
    view->selectAll(nullptr);
    EXPECT_EQ(view->upperLeftCorner(), at(0, 0));
    // The corners are inclusive, so the last row and column are one less than the totals.
    EXPECT_EQ(view->lowerRightCorner(), at(std::uint32_t(view->totalRows() - 1), std::uint32_t(view->totalColumns() - 1)));
    EXPECT_EQ(view->theCellAddress(), at(2, 2));
}

TEST_F(SheetViewDisplayTest, AShrunkSheetMovesTheSelectionHomeOrToA1) {
    view->setHome(at(2, 2));
    view->setRange(at(30, 1), at(35, 3), at(31, 1), 0);
    GlobalFormat* format = sheet->getGlobalFormat();
    // With 32 rows the last one is 31. The current cell in row 31 still exists but the range's end
    // in row 35 does not, and that alone sends the selection home.
    format->numRows = 32;
    // The row count was written straight into the format, so the row starts are recalculated
    // before the view is told to look at the sizes again.
    sheet->cells.rowSizes().recalcStarts();
    view->changedSizes();
    EXPECT_EQ(view->theCellAddress(), at(2, 2));
    EXPECT_TRUE(view->upperLeftCorner().isNone());

    view->setHome(at(60, 0));
    view->setRange(at(20, 1), at(31, 3), at(25, 1), 0);
    // Only rows 0 to 19 remain, so neither the range nor the home cell in row 60 exists, and A1 is
    // the fallback.
    format->numRows = 20;
    sheet->cells.rowSizes().recalcStarts();
    view->changedSizes();
    EXPECT_EQ(view->theCellAddress(), at(0, 0));
    EXPECT_EQ(view->totalRows(), 20);  // falling back does not grow the sheet again
}

TEST_F(SheetViewDisplayTest, ACurrentCellInAHiddenRowMovesUpToAVisibleOne) {
    makeCurrent(at(5, 3));
    sheet->cells.rowSizes().hide(5, 1);
    // Row 4 is hidden as well, so the search upwards has to pass over it to row 3; the column
    // stays the same.
    sheet->cells.rowSizes().hide(4, 1);
    view->changedSizes();
    EXPECT_EQ(view->theCellAddress(), at(3, 3));
}

TEST_F(SheetViewDisplayTest, PrintingShowsNeitherTheSelectionNorTheCursorFrame) {
    view->setRange(at(1, 1), at(2, 3), at(1, 1), 0);
    const VRect area{0, 0, 300, 100};
    // Records what is sent for the area, drawn either through the view or by the bare painter with
    // no highlight, which serves as the reference.
    const auto sent = [&](bool screen, bool throughView) {
        RecordingContext recording(screen);
        CurrentContextScope scope(&recording);
        if (throughView)
            view->drawSelf(area, 1, -1);
        else
            drawSheet(area, CellAddress::none(), CellAddress::none(), -1, -1, 0, &sheet->cells);
        // Flushed before the recording is read, so that operators still held back are included.
        dpsc->flush();
        return recordedSequences(recording);
    };
    EXPECT_EQ(sent(false, true), sent(false, false));
    // The counterpart: on screen the same view must send something different, or the equality
    // above would prove nothing.
    EXPECT_NE(sent(true, true), sent(false, false));
}

}  // namespace vorn
