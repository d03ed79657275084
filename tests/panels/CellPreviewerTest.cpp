// The cell previewer's drawing as a recording context receives it.
#include "panels/CellPreviewer.h"

#include "engine/ACell.h"
#include "engine/Cells.h"
#include "engine/FixedFontProvider.h"
#include "view/drawing/DPSChat.h"
#include "view/drawing/DrawingGlobals.h"
#include "view/drawing/TbMetrics.h"
#include "tests/common/SequenceText.h"

#include <gtest/gtest.h>

namespace vorn {

namespace {

// Renders one cell into a recording context and searches the recorded drawing text for the
// expected numbers. textCell() stores a string at the first position, setCell() gives the
// previewer the cell and its size, and draw() clears the recording before drawing, so each search
// sees one pass. The context must be current before the drawing objects are created, and those are
// destroyed before it is withdrawn.
class CellPreviewerTest : public ::testing::Test {
protected:
    CellPreviewerTest() {
        FontProvider::setCurrent(&fonts);
        DrawingContext::setCurrent(&recording);
        createDrawingObjects();
        cells.init();
        previewer.resize(200, 100);
    }
    ~CellPreviewerTest() override {
        cells.free();
        destroyDrawingObjects();
        DrawingContext::setCurrent(nullptr);
        FontProvider::setCurrent(nullptr);
    }

    ACell* textCell(const char* text) {
        cells.newCell(makeAddress(0, 0))->setString(text);
        return cells.findCell(makeAddress(0, 0));
    }
    std::string draw() {
        recording.clear();
        previewer.drawRect({0, 0, 200, 100});
        return recordedText(recording);
    }
    // Goes through float and the PostScript number writer, so that expected values are spelled as
    // in the recorded text.
    static std::string num(double v) { return postScriptNumber(float(v)); }

    FixedFontProvider fonts;
    RecordingContext recording{true};
    Cells cells;
    CellPreviewer previewer;
};

}  // namespace

TEST_F(CellPreviewerTest, WithoutACellOnlyTheBackgroundIsFilled) {
    const std::string text = draw();
    EXPECT_NE(text.find("0 0 200 100"), std::string::npos) << text;
    EXPECT_EQ(text.find("xyshow"), std::string::npos) << text;
    EXPECT_EQ(text.find("show"), std::string::npos) << text;
}

TEST_F(CellPreviewerTest, TheThreeBaselinesFollowTheVerticalPosition) {
    ACell* cell = textCell("Hi");
    previewer.setCell(cell, &cells, {0, 0, 80, 20});
    // The cell is centred in the 200 by 100 view: (200 - 80) / 2 = 60 and (100 - 20) / 2 = 40.
    ASSERT_DOUBLE_EQ(previewer.cellRect().x, 60);
    ASSERT_DOUBLE_EQ(previewer.cellRect().y, 40);
    const double cap = dpm->capHeight, descent = dpm->descent;
    // In order: from the bottom edge at 60 up by the descent and 1, from the middle at 50 down by
    // the same amount, and from the top edge at 40 down by 1.1 cap heights and 3.
    const double expected[3] = {40 + 20 - (descent + 1), 40 + 10 + (descent + 1), 40 + 1.1 * cap + 3.0};
    for (int base = 0; base < 3; ++base) {
        Format format = cell->getFormat();
        format.otherInfo2.setNbaseLine(unsigned(base));
        cell->setFormat(format);
        const std::string text = draw();
        // The text starts 2 units inside the cell's left edge, 60 + 2 = 62.
        EXPECT_NE(text.find(num(62) + " " + num(expected[base]) + " moveto"), std::string::npos) << base << "\n" << text;
    }
}

TEST_F(CellPreviewerTest, UnderlinesSpanTheTextWidth) {
    ACell* cell = textCell("Wide text");
    previewer.setCell(cell, &cells, {0, 0, 80, 20});
    const double width = dpm->getWidthOf("Wide text");
    const double t = (dpm->capHeight + dpm->descent) / 14;
    for (int kind = 1; kind <= 3; ++kind) {
        Format format = cell->getFormat();
        format.otherInfo2.setUnderline(unsigned(kind));
        cell->setFormat(format);
        const std::string text = draw();
        EXPECT_NE(text.find(num(width) + " 0 rlineto"), std::string::npos) << kind << "\n" << text;
        // Kind 3 is drawn with twice the line width of the other two.
        const double lineWidth = kind == 3 ? 2 * t : t;
        EXPECT_NE(text.find(num(lineWidth) + " setlinewidth"), std::string::npos) << kind << "\n" << text;
    }
}

TEST_F(CellPreviewerTest, ThreePointBordersLieInsideAtTopAndLeftOutsideAtBottomAndRight) {
    ACell* cell = textCell("");
    previewer.setCell(cell, &cells, {0, 0, 80, 20});
    Format format = cell->getFormat();
    format.otherInfo.setBorder(3);
    format.otherInfo.setTopBorder(1);
    format.otherInfo.setBottomBorder(1);
    format.otherInfo.setLeftBorder(1);
    format.otherInfo.setRightBorder(1);
    format.borderColor = 0x0000ff;
    cell->setFormat(format);
    const std::string text = draw();
    // The cell covers 60 to 140 across and 40 to 60 down. The bottom band starts at 60 and the
    // right one at 140, both beyond the cell; the top and left bands start at 40 and 60, on the
    // cell's own area.
    for (const char* band : {"60 60 80 3", "60 40 80 3", "60 40 3 20", "140 40 3 20"})
        EXPECT_NE(text.find(band), std::string::npos) << band << "\n" << text;
}

}  // namespace vorn
