/*
 * Draws tabs and a tab sheet into a small image and checks single pixels, then looks up the
 * application's own windows by screen point. The drawing tests draw first, call finish() to end
 * the painter, and only then read pixels through at().
 */
#include "ViewTestSupport.h"

#include "platform/dps/PainterContext.h"
#include "view/drawing/PSProcedures.h"

#include <QApplication>
#include <QImage>
#include <QWidget>

namespace vorn {

namespace {

// Tabs are drawn in unflipped coordinates: y up from the bottom of the image.
class TabTest : public ::testing::Test {
protected:
    TabTest() : image(240, 40, QImage::Format_ARGB32_Premultiplied) {
        image.fill(Qt::white);
        painter.begin(&image);
        // Moves the origin to the bottom edge before turning the y axis upwards; flipped first,
        // the same shift would go the wrong way.
        painter.translate(0, image.height());
        painter.scale(1, -1);
        context = std::make_unique<PainterContext>(&painter, true);
        DrawingContext::setCurrent(context.get());
    }
    // The context draws through the painter, so it goes first. After finish() it is already null
    // and the reset does nothing.
    ~TabTest() override {
        DrawingContext::setCurrent(nullptr);
        context.reset();
    }
    void finish() {
        // The message is evaluated only when the check fails, so front() is not called on an empty
        // list.
        EXPECT_TRUE(context->errors().empty()) << context->errors().front();
        context.reset();
        painter.end();
    }
    // With a height of 40, yUp 10 is image row 29.
    QColor at(int x, int yUp) const { return image.pixelColor(x, image.height() - 1 - yUp); }

    QImage image;
    QPainter painter;
    std::unique_ptr<PainterContext> context;
};

} // namespace

TEST_F(TabTest, ATabNarrowerThanAHundredIsDrawnAHundredWide) {
    PSWDrawTab(60, 0, 0, 60, 0.5f, 0.9f, 0.5f, "", 2, 0, 0, 1, 0, 1);
    finish();
    // Not selected: the body in the colour less 0.26.
    const QColor body = at(90, 10);
    EXPECT_NEAR(body.redF(), 0.24, 0.02);
    EXPECT_NEAR(body.greenF(), 0.64, 0.02);
    EXPECT_EQ(at(110, 10), QColor(Qt::white));
    // The content frame's border runs along the top of an unselected tab.
    // (a one-unit line on a pixel edge shares two rows)
    EXPECT_LT(std::min(at(50, 17).lightness(), at(50, 18).lightness()), 160);
    EXPECT_GT(at(50, 25).lightness(), 250);
}

TEST_F(TabTest, TheSelectedTabHasItsOwnColourAndItsTitle) {
    PSWDrawTab(120, 10, 0, 120, 0.6f, 0.8f, 1.0f, "Sheet1", 2, 1, 0, 1, 0, 0);
    finish();
    const QColor body = at(100, 12);
    EXPECT_NEAR(body.redF(), 0.6, 0.02);
    EXPECT_NEAR(body.blueF(), 1.0, 0.02);
    int ink = 0;
    for (int x = 18; x < 60; ++x) {
        // The tab's colour has a lightness of about 204, so the limit of 80 singles out the dark
        // title.
        for (int y = 4; y < 14; ++y) ink += at(x, y).lightness() < 80;
    }
    EXPECT_GT(ink, 20);
}

TEST_F(TabTest, TheTabSheetFramesTheContent) {
    PSWDrawTabSheet(200, 30, 10, 5, 0, 0.8f, 0.8f, 0.8f, 1, 0, 1, 2, 3, 3);
    finish();
    EXPECT_NEAR(at(100, 20).redF(), 0.8, 0.02);
    EXPECT_EQ(at(5, 20), QColor(Qt::white));
}

TEST(FindOwnedWindow, FindsOnlyOurWindows) {
    int window = -1;
    float wx = -1;
    float wy = -1;
    PSWfindownedwindow(5000, 5000, &wx, &wy, &window);
    EXPECT_EQ(window, 0);
    EXPECT_EQ(wx, -1); // untouched when nothing is found

    QWidget widget;
    widget.setGeometry(100, 120, 200, 150);
    widget.show();
    QApplication::processEvents();
    PSWfindownedwindow(150, 140, &wx, &wy, &window);
    EXPECT_GT(window, 0);
    // The position is relative to the window found. The geometry is read back because the window
    // system may place the widget elsewhere than asked.
    EXPECT_NEAR(wx, 150 - widget.geometry().x(), 1);
    EXPECT_NEAR(wy, 140 - widget.geometry().y(), 1);
    int again = 0;
    PSWfindownedwindow(160, 150, &wx, &wy, &again);
    EXPECT_EQ(again, window);
}

}  // namespace vorn
