#include "ViewTestSupport.h"

#include "engine/Sheet.h"
#include "platform/dps/PainterContext.h"
#include "view/Ruler.h"

#include <QImage>
#include <QPainter>

namespace vorn {

namespace {

constexpr QRgb kGrey = 0xffaaaaaa;
constexpr QRgb kWhite = 0xffffffff;
constexpr QRgb kBlack = 0xff000000;

// A ruler drawn alone onto an image, on screen or as when printing.
class RulerDrawingTest : public DrawingFixture {
protected:
    RulerDrawingTest() {
        sheet.init();
        sheet.setMaxNumberOfColumns(40);
    }
    ~RulerDrawingTest() override { sheet.free(); }

    QImage draw(int orientation, bool screen, QSize size) {
        Ruler ruler(QRect(QPoint(0, 0), size), orientation);
        ruler.setSheet(&sheet);
        QImage image(size, QImage::Format_ARGB32);
        image.fill(0xff123456);
        QPainter painter(&image);
        PainterContext context(&painter, screen);
        CurrentContextScope scope(&context);
        ruler.drawRect(VRect{0, 0, double(size.width()), double(size.height())});
        return image;
    }
    // Pixels of a colour in a column of the image between two rows.
    static int countIn(const QImage& image, QRect area, QRgb colour) {
        int n = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                if (image.pixel(x, y) == colour) ++n;
        return n;
    }

    Sheet sheet;
};

TEST_F(RulerDrawingTest, SeparatorsMarkPageBreaksAndSkipHiddenColumns) {
    Size& columns = sheet.cells.columnSizes();
    columns.setBreak(1, 1);  // B carries a break: a black line after it
    columns.hide(3, 1);      // D hidden, its break not shown
    columns.setBreak(3, 1);
    columns.recalcStarts();
    const QImage image = draw(0, true, QSize(500, 18));
    EXPECT_EQ(image.pixel(72, 8), kWhite) << "start of B";
    EXPECT_EQ(image.pixel(144, 8), kBlack) << "start of C, after B's break";
    EXPECT_EQ(image.pixel(216, 8), kWhite) << "start of E, D hidden";
    EXPECT_EQ(image.pixel(288, 8), kWhite) << "start of F";
    EXPECT_EQ(image.pixel(100, 3), kGrey) << "the ground";
    EXPECT_EQ(image.pixel(100, 17), kBlack) << "the border along the cells";
    EXPECT_EQ(image.pixel(100, 16), kGrey);
    EXPECT_EQ(image.pixel(100, 0), kWhite);
    // Labels in white: C has one, E follows it directly.
    EXPECT_GT(countIn(image, QRect(150, 2, 60, 12), kWhite), 0);
}

TEST_F(RulerDrawingTest, LabelsNeedRoom) {
    // The fixed fonts make "B" 7.5 points wide; a column of 8 points shows
    // it, one of 7 does not.
    sheet.setColSizeOfRange(8, makeAddress(0, 1), makeAddress(0, 1), 0);
    sheet.setColSizeOfRange(7, makeAddress(0, 2), makeAddress(0, 2), 0);
    const QImage image = draw(0, true, QSize(200, 18));
    EXPECT_GT(countIn(image, QRect(73, 2, 7, 12), kWhite), 0) << "B";
    EXPECT_EQ(countIn(image, QRect(81, 2, 6, 12), kWhite), 0) << "C";

    // A row lower than the label font's height shows no number.
    sheet.setRowSizeOfRange(11, makeAddress(1, 0), makeAddress(1, 0), 0);
    const QImage rows = draw(1, true, QSize(45, 100));
    EXPECT_GT(countIn(rows, QRect(2, 2, 40, 14), kWhite), 0) << "row 1";
    EXPECT_EQ(countIn(rows, QRect(2, 20, 40, 8), kWhite), 0) << "row 2, 11 points high";
    EXPECT_EQ(rows.pixel(44, 50), kBlack) << "the border along the cells";
}

TEST_F(RulerDrawingTest, PrintedHeadingsAreBlackOnTheSheet) {
    const QImage image = draw(0, false, QSize(300, 18));
    EXPECT_EQ(image.pixel(100, 3), 0xff123456u) << "no ground when printing";
    EXPECT_EQ(image.pixel(100, 0), kBlack);
    EXPECT_EQ(image.pixel(100, 17), kBlack);
    EXPECT_EQ(image.pixel(144, 8), kBlack);
    EXPECT_EQ(countIn(image, QRect(0, 0, 300, 18), kWhite), 0);
}

}  // namespace

}  // namespace vorn
