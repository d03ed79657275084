// The sheet painter over the recording context (the operators dpsc sends)
// and over an image (the pixels they give). Fixed metrics: a character is
// 7.5 wide at 12 points, cap height 9, descent 3; cells are 72 by 18 and
// the grid is grey 0xaaaaaa unless a test says otherwise.

#include "CellDrawingSupport.h"

#include "platform/dps/PainterContext.h"
#include "platform/dps/PatternPostScript.h"
#include "view/drawing/DPSChat.h"
#include "view/drawing/DrawingGlobals.h"
#include "view/SheetPainter.h"
#include "view/SheetPainterLayout.h"

#include <QImage>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace vorn {

namespace {

std::string num(double v) { return postScriptNumber(static_cast<float>(v)); }

std::string rects(const std::vector<VRect>& list) {
    std::string out;
    for (const VRect& r : list)
        out += (out.empty() ? "" : " ") + num(r.x) + " " + num(r.y) + " " + num(r.width) + " " + num(r.height);
    return "[" + out + "] rectfill";
}

const std::string black = "0 0 0 setrgbcolor";
const std::string white = "1 1 1 setrgbcolor";
const std::string grey = "0.6666667 0.6666667 0.6666667 setrgbcolor";
const std::string helvetica = "(Helvetica) [12 0 0 -12 0 0] selectfont";

// A run of characters all 7.5 wide.
std::string run(double x, double y, const std::string& text) {
    std::string advances;
    for (std::size_t i = 0; i < text.size(); ++i) advances += (i ? " " : "") + std::string("7.5 0");
    return num(x) + " " + num(y) + " moveto (" + text + ") [" + advances + "] xyshow";
}

std::string clipped(const VRect& r, const std::string& inside) {
    return "gsave " + num(r.x) + " " + num(r.y) + " " + num(r.width) + " " + num(r.height) + " rectclip " + inside +
           " grestore";
}

const char* const longText = "abcdefghijklmnopqrst"; // 150 wide

// What the graph hook saw: the graph's number, and whether it drew knobs.
std::vector<std::pair<int, bool>> graphCalls;

void recordDraw(Graph* graph, const VRect&) { graphCalls.emplace_back(graph->graphNumber, false); }
void recordKnobs(Graph* graph, const VRect&) { graphCalls.emplace_back(graph->graphNumber, true); }

} // namespace

class SheetPainterTest : public CellDrawingFixture {
protected:
    SheetPainterTest() { graphCalls.clear(); }
    ~SheetPainterTest() override { setGraphDrawRoutines({}); }

    void putText(CellAddress a, const char* text) { cells.newCell(a)->setString(text); }
    void putNumber(CellAddress a, double n) { cells.newCell(a)->setNumber(n); }

    std::string paint(const VRect& rect, int onScreen = 1, CellAddress ul = CellAddress::none(),
                      CellAddress lr = CellAddress::none()) {
        EXPECT_EQ(drawSheet(rect, ul, lr, -1, -1, onScreen, &cells), -1);
        return flushed();
    }

    Graph& addGraph(int number, int type, int layer, int order, const VRect& frame) {
        Graph& g = cells.graphs().emplace_back();
        g.graphNumber = number;
        g.type = type;
        g.layer = layer;
        g.order = order;
        g.frame = frame;
        return g;
    }

    // Paints into an image of the rectangle's size, first filled magenta so
    // that what the painter leaves out shows.
    QImage render(const VRect& rect, int expected = -1) {
        QImage image(static_cast<int>(rect.width), static_cast<int>(rect.height), QImage::Format_RGB32);
        image.fill(magenta);
        {
            ImageContext context(&image);
            DrawingContext::setCurrent(&context);
            EXPECT_EQ(drawSheet(rect, CellAddress::none(), CellAddress::none(), -1, -1, 1, &cells), expected);
            DrawingContext::setCurrent(&recording);
        }
        return image;
    }

    static constexpr QRgb magenta = qRgb(255, 0, 255);

    // Whether any pixel of the box (left, top, right, bottom, inclusive) is
    // dark, as glyphs are.
    static bool hasInk(const QImage& image, int left, int top, int right, int bottom) {
        for (int y = top; y <= bottom; ++y)
            for (int x = left; x <= right; ++x)
                if (qGray(image.pixel(x, y)) < 110) return true;
        return false;
    }
};

TEST_F(SheetPainterTest, DrawingSwitchOffSendsNothingAndReturnsZero) {
    putText(at(0, 0), "text");
    cells.setShouldDraw(0);
    EXPECT_EQ(drawSheet(VRect{0, 0, 144, 36}, CellAddress::none(), CellAddress::none(), -1, -1, 1, &cells), 0);
    EXPECT_EQ(flushed(), "");
    const QImage untouched = render(VRect{0, 0, 144, 36}, 0);
    for (int y = 0; y < 36; ++y)
        for (int x = 0; x < 144; ++x) ASSERT_EQ(untouched.pixel(x, y), magenta) << x << "," << y;

    cells.setShouldDraw(1);
    EXPECT_EQ(drawSheet(VRect{0, 0, 144, 36}, CellAddress::none(), CellAddress::none(), -1, -1, 1, &cells), -1);
    EXPECT_NE(flushed(), "");
}

TEST_F(SheetPainterTest, EmptySheetGetsItsGroundAndTheGridOfItsVisibleLinesOnly) {
    cells.sheetDefaults().hasClearBkg = 0;
    cells.sheetDefaults().theSheetColor = 0x00FF00;
    // Rows 0 and 1, columns 0 and 1; the lines of row 0 and column 0 lie
    // outside the rectangle.
    EXPECT_EQ(paint(VRect{10, 5, 100, 30}),
              "gsave 10 5 100 30 rectclip " + white + " " + rects({{10, 5, 100, 30}}) + " 0 1 0 setrgbcolor " +
                  rects({{10, 5, 100, 30}}) + " " + grey + " " + rects({{10, 18, 100, 1}, {72, 5, 1, 30}}) +
                  " grestore");

    // Without a grid only the ground.
    cells.sheetDefaults().hasGrid = 0;
    EXPECT_EQ(paint(VRect{0, 0, 72, 18}), "gsave 0 0 72 18 rectclip " + white + " " + rects({{0, 0, 72, 18}}) +
                                              " 0 1 0 setrgbcolor " + rects({{0, 0, 72, 18}}) + " grestore");
}

TEST_F(SheetPainterTest, ClearSheetIsWhiteOnScreenAndUnpaintedInPrint) {
    const std::string grid = rects({{0, 0, 72, 1}, {0, 0, 1, 18}});
    EXPECT_EQ(paint(VRect{0, 0, 72, 18}, 1),
              "gsave 0 0 72 18 rectclip " + white + " " + rects({{0, 0, 72, 18}}) + " " + grey + " " + grid + " grestore");
    // Printed: the layered order, vertical lines drawn in pieces inside
    // their own save (a line starts one point below the rectangle's top).
    EXPECT_EQ(paint(VRect{0, 0, 72, 18}, 0), "gsave 0 0 72 18 rectclip " + grey + " " + rects({{0, 0, 72, 1}}) +
                                                 " gsave " + rects({{0, 1, 1, 17}}) + " grestore grestore");
}

TEST_F(SheetPainterTest, NumberIsRightAlignedInItsCell) {
    putNumber(at(0, 0), 5);
    // 1 + 71 - 2 - 7.5; baseline 1 + 17 - (3 + 1).
    EXPECT_EQ(paint(VRect{0, 0, 72, 18}), "gsave 0 0 72 18 rectclip " + white + " " + rects({{0, 0, 72, 18}}) + " " +
                                              grey + " " + rects({{0, 0, 72, 1}, {0, 0, 1, 18}}) + " " + black + " " +
                                              helvetica + " " + run(62.5, 14, "5") + " grestore");

    const QImage image = render(VRect{0, 0, 72, 18});
    EXPECT_TRUE(hasInk(image, 62, 4, 71, 15));
    EXPECT_FALSE(hasInk(image, 2, 2, 58, 15));
    EXPECT_EQ(image.pixel(30, 10), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(0, 10), qRgb(0xaa, 0xaa, 0xaa));
    EXPECT_EQ(image.pixel(30, 0), qRgb(0xaa, 0xaa, 0xaa));
}

TEST_F(SheetPainterTest, NumberTooWideForItsColumnShowsHashes) {
    cells.columnSizes().setSizeOf(0, 30);
    putNumber(at(0, 0), 12345); // 37.5 wide: (30 - 1) / 7.5 gives 3 "#", 22.5 wide
    const std::string out = paint(VRect{0, 0, 30, 18});
    EXPECT_NE(out.find(run(5.5, 14, "###")), std::string::npos) << out;
    EXPECT_EQ(out.find("12345"), std::string::npos) << out;

    // The digits, right-aligned and clipped, would reach the cell's left
    // edge; the hashes start at 5.5.
    const QImage image = render(VRect{0, 0, 30, 18});
    EXPECT_TRUE(hasInk(image, 7, 4, 27, 15));
    EXPECT_FALSE(hasInk(image, 1, 1, 4, 17));
}

TEST_F(SheetPainterTest, LongStringSpillsIntoEmptyNeighboursAndIsCutByAFilledOne) {
    putText(at(0, 0), longText); // would reach into column 2
    putText(at(0, 2), "x");
    // The spill over column 1 covers the grid line at 72 (inset by the
    // grid width); the text is clipped to columns 0 and 1.
    EXPECT_EQ(paint(VRect{0, 0, 216, 18}),
              "gsave 0 0 216 18 rectclip " + white + " " + rects({{0, 0, 216, 18}}) + " " + grey + " " +
                  rects({{0, 0, 216, 1}, {0, 0, 1, 18}, {72, 0, 1, 18}, {144, 0, 1, 18}}) + " " + white + " " +
                  rects({{1, 1, 143, 17}}) + " " + black + " " + helvetica + " " +
                  clipped({1, 1, 143, 17}, run(3, 14, longText)) + " " + run(147, 14, "x") + " grestore");

    const QImage image = render(VRect{0, 0, 216, 18});
    EXPECT_TRUE(hasInk(image, 76, 3, 140, 15));                  // the string over column 1
    EXPECT_EQ(image.pixel(72, 2), qRgb(255, 255, 255));         // no grid line inside the spill
    EXPECT_EQ(image.pixel(144, 2), qRgb(0xaa, 0xaa, 0xaa));     // but at the filled cell
    EXPECT_TRUE(hasInk(image, 146, 3, 156, 15));                // "x"
    EXPECT_FALSE(hasInk(image, 158, 1, 215, 17));               // nothing of the string beyond it
}

TEST_F(SheetPainterTest, SpillCellsBesideThePaintedColumnsAreDrawnClippedToTheirText) {
    putText(at(0, 0), longText);   // column 0 spills over 1 and 2
    putText(at(1, 4), longText);   // column 4, right-aligned, spills back over 3 and 2
    cells.setCellToAlignment(at(1, 4), 2);
    putText(at(2, 0), "short");    // ends in its own column: not a spill cell
    cells.newCell(at(0, 1));       // an empty cell on the way is passed over
    const std::string out = paint(VRect{150, 0, 60, 54});
    EXPECT_NE(out.find(clipped({1, 1, 215, 17}, run(3, 14, longText))), std::string::npos) << out;
    // 145 + 215 - 2 - 150.
    EXPECT_NE(out.find(clipped({145, 19, 215, 17}, run(208, 32, longText))), std::string::npos) << out;
    EXPECT_EQ(out.find("short"), std::string::npos) << out;
    // Both spill rectangles are covered inside the painted rectangle.
    EXPECT_NE(out.find(rects({{150, 1, 60, 17}, {150, 19, 60, 17}})), std::string::npos) << out;

    // A spill cell whose own column is hidden draws nothing.
    cells.columnSizes().hide(0, 1);
    cells.resetBleed();
    const std::string hidden = paint(VRect{80, 0, 60, 18});
    EXPECT_EQ(hidden.find(" 14 moveto"), std::string::npos) << hidden;
}

TEST_F(SheetPainterTest, HiddenRowsAndColumnsAreSkipped) {
    cells.rowSizes().hide(1, 1);
    cells.columnSizes().hide(1, 1);
    putText(at(1, 0), "hiddenrow");
    cells.setCellToBkgColor(at(1, 0), 0x0000FF);
    putText(at(0, 1), "hiddencol");
    cells.setCellToBkgColor(at(0, 1), 0x0000FF);
    cells.setCellToBorder(at(0, 1), 1);
    cells.setCellToTopBorder(at(0, 1), 1);
    putText(at(0, 2), "c");
    // Rows 0 and 2, columns 0 and 2, each with one grid line.
    EXPECT_EQ(paint(VRect{0, 0, 144, 36}),
              "gsave 0 0 144 36 rectclip " + white + " " + rects({{0, 0, 144, 36}}) + " " + grey + " " +
                  rects({{0, 0, 144, 1}, {0, 18, 144, 1}, {0, 0, 1, 36}, {72, 0, 1, 36}}) + " " + black + " " +
                  helvetica + " " + run(75, 14, "c") + " grestore");

    const QImage image = render(VRect{0, 0, 144, 36});
    for (int y = 0; y < 36; ++y)
        for (int x = 0; x < 144; ++x) ASSERT_NE(image.pixel(x, y), qRgb(255, 0, 0)) << x << "," << y;
}

// Hidden rows and columns get no slot in the working arrays: a rectangle
// over a million hidden rows holds only the rows it shows.
TEST_F(SheetPainterTest, WorkingArraysHoldOnlyRowsAndColumnsWithASize) {
    cells.sheetDefaults().numRows = 2000000;
    cells.sheetDefaults().numCols = 2000;
    for (int r = 1; r <= 1000000; ++r) cells.rowSizes().hide(r, 1);
    for (int c = 1; c <= 1000; ++c) cells.columnSizes().hide(c, 1);
    putText(at(1000001, 1001), "after");
    PainterBlankCell blank(&cells);
    SheetPainterLayout layout;
    layout.build(VRect{0, 0, 144, 180}, &cells, &blank.cell, CellAddress::none(), CellAddress::none());
    // Rows 0 and 1000001 to 1000010 (the last one starts at the bottom
    // edge), columns 0, 1001 and 1002.
    ASSERT_EQ(layout.rowCount(), 11);
    ASSERT_EQ(layout.columnCount(), 3);
    EXPECT_EQ(layout.row(0).number, 0);
    EXPECT_EQ(layout.row(1).number, 1000001);
    EXPECT_EQ(layout.row(1).start, 18.0);
    EXPECT_EQ(layout.column(1).number, 1001);
    EXPECT_EQ(layout.column(1).start, 72.0);
    EXPECT_EQ(layout.slot(1, 2).cell, cells.findCell(at(1000001, 1001)));
    EXPECT_EQ(layout.slot(1, 1).cell, &blank.cell);

    EXPECT_NE(paint(VRect{0, 0, 144, 180}).find(run(75, 32, "after")), std::string::npos);
}

TEST_F(SheetPainterTest, HighlightedRangeIsShadedKeepingItsLeftAndTopGridLines) {
    cells.sheetDefaults().theGridColor = 0;
    const std::string ground = "gsave 0 0 216 18 rectclip " + white + " " + rects({{0, 0, 216, 18}}) + " " + black +
                               " " + rects({{0, 0, 216, 1}, {0, 0, 1, 18}, {72, 0, 1, 18}, {144, 0, 1, 18}});
    EXPECT_EQ(paint(VRect{0, 0, 216, 18}), ground + " grestore");
    EXPECT_EQ(paint(VRect{0, 0, 216, 18}, 1, at(0, 0), at(0, 1)),
              ground + " " + grey + " " + rects({{1, 1, 71, 17}, {73, 1, 71, 17}}) + " grestore");
    // Corners in either order.
    EXPECT_EQ(paint(VRect{0, 0, 216, 18}, 1, at(0, 1), at(0, 0)),
              ground + " " + grey + " " + rects({{1, 1, 71, 17}, {73, 1, 71, 17}}) + " grestore");
}

TEST_F(SheetPainterTest, BackgroundsAndBordersOfCellsAndOfTheDefaultFormat) {
    putNumber(at(0, 0), 1);
    cells.setCellToBkgColor(at(0, 0), 0x0000FF);
    cells.setCellToBorder(at(0, 1), 1);
    cells.setCellToBottomBorder(at(0, 1), 1);
    const std::string out = paint(VRect{0, 0, 144, 18});
    // The background inset by the grid width, then the text, then B1's
    // bottom border in its own rectangle.
    EXPECT_NE(out.find("1 0 0 setrgbcolor " + rects({{1, 1, 71, 17}})), std::string::npos) << out;
    EXPECT_NE(out.find(rects({{72, 17.75, 72, 0.25}})), std::string::npos) << out;
    EXPECT_LT(out.find("xyshow"), out.find("17.75"));

    // A default format with borders frames every visible cell, the empty
    // ones too.
    Format framed = cells.defaultFormat();
    framed.otherInfo.setBorder(1);
    framed.otherInfo.setLeftBorder(1);
    cells.deleteCell(at(0, 0));
    cells.deleteCell(at(0, 1));
    cells.formatTable().removeAll();
    cells.formatTable().addUniqueFormat(framed);
    const std::string all = paint(VRect{0, 0, 144, 36});
    for (const char* strip : {"0 0 0.25 18", "72 0 0.25 18", "0 18 0.25 18", "72 18 0.25 18"})
        EXPECT_NE(all.find(strip), std::string::npos) << strip << "\n" << all;
}

TEST_F(SheetPainterTest, PrintedClearSheetLeavesGapsInVerticalLinesWhereTextSpills) {
    putText(at(0, 0), longText);
    putText(at(0, 2), "x");
    const std::string out = paint(VRect{0, 0, 216, 36}, 0);
    // The line at 72 starts below row 0, whose text crosses it; the lines
    // at 0 and 144 are whole (text starting at a line does not block it).
    EXPECT_NE(out.find("gsave " + rects({{0, 1, 1, 35}, {72, 19, 1, 17}, {144, 1, 1, 35}}) + " grestore"),
              std::string::npos)
        << out;
    EXPECT_EQ(out.find(white), std::string::npos) << out; // nothing painted over

    // A rectangle that starts inside a row has no horizontal line at its
    // top: the vertical lines start at its very edge.
    const std::string inside = paint(VRect{0, 5, 216, 31}, 0);
    EXPECT_NE(inside.find("gsave " + rects({{0, 5, 1, 31}, {72, 19, 1, 17}, {144, 5, 1, 31}}) + " grestore"),
              std::string::npos)
        << inside;
}

TEST_F(SheetPainterTest, GraphsArePaintedByLayerFromBackToFront) {
    setGraphDrawRoutines({recordDraw, recordKnobs});
    addGraph(1, kGraphRectangle, 0, 1, {10, 10, 20, 20});
    addGraph(2, kGraphOval, 0, 0, {10, 10, 20, 20});
    addGraph(3, kGraphFirstChart, 2, 0, {10, 10, 20, 20});
    addGraph(4, kGraphImageBitmap, 0, 2, {500, 500, 20, 20}); // outside the rectangle
    addGraph(5, kGraphFirstChart, 1, 5, {10, 10, 20, 20});

    // Layer 1 switches to the layered order, on screen too.
    EXPECT_EQ(drawSheet(VRect{0, 0, 144, 36}, CellAddress::none(), CellAddress::none(), 2, -1, 1, &cells), -1);
    const std::string out = flushed();
    const std::vector<std::pair<int, bool>> layered{{3, false}, {5, false}, {1, false}, {2, false}, {2, true}};
    EXPECT_EQ(graphCalls, layered);
    EXPECT_NE(out.find(" gsave " + rects({{0, 1, 1, 35}, {72, 1, 1, 35}}) + " grestore"), std::string::npos) << out;
    // Each graph draws from its lower-left corner with y up.
    EXPECT_NE(out.find("gsave 10 30 translate 1 -1 scale grestore"), std::string::npos) << out;

    // Knobs only on screen, and only for a layer-0 graph.
    graphCalls.clear();
    drawSheet(VRect{0, 0, 144, 36}, CellAddress::none(), CellAddress::none(), 2, -1, 0, &cells);
    EXPECT_EQ(std::count(graphCalls.begin(), graphCalls.end(), std::make_pair(2, true)), 0);
    graphCalls.clear();
    drawSheet(VRect{0, 0, 144, 36}, CellAddress::none(), CellAddress::none(), 3, -1, 1, &cells);
    EXPECT_EQ(std::count(graphCalls.begin(), graphCalls.end(), std::make_pair(3, true)), 0);
    flushed();
}

TEST_F(SheetPainterTest, OneChartIsRedrawnAloneWithTheShapesAndImagesOverIt) {
    setGraphDrawRoutines({recordDraw, recordKnobs});
    addGraph(1, kGraphFirstChart, 0, 0, {10, 10, 20, 20});
    addGraph(2, kGraphFirstChart + 1, 0, 1, {10, 10, 20, 20});
    addGraph(3, kGraphLine, 0, 2, {10, 10, 20, 20});
    addGraph(4, kGraphImageEPS, 0, 3, {10, 10, 20, 20});
    putText(at(0, 0), "cell");
    EXPECT_EQ(drawSheet(VRect{0, 0, 144, 36}, CellAddress::none(), CellAddress::none(), -1, 1, 1, &cells), -1);
    const std::vector<std::pair<int, bool>> drawn{{4, false}, {3, false}, {1, false}};
    EXPECT_EQ(graphCalls, drawn);
    const std::string out = flushed();
    // Neither ground, grid nor cells: only the graphs' frames of reference.
    EXPECT_EQ(out.find("rectfill"), std::string::npos) << out;
    EXPECT_EQ(out.find("cell"), std::string::npos) << out;
    EXPECT_EQ(out.rfind("gsave 0 0 144 36 rectclip", 0), 0u) << out;
}

TEST_F(SheetPainterTest, GraphsWithoutAnInstalledPainterDrawNothing) {
    addGraph(1, kGraphRectangle, 0, 0, {10, 10, 20, 20});
    const std::string out = paint(VRect{0, 0, 72, 18});
    EXPECT_EQ(out.find("translate"), std::string::npos) << out;
}

}  // namespace vorn
