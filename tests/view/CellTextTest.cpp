#include "CellDrawingSupport.h"

#include "engine/pFont.h"
#include "platform/dps/PatternPostScript.h"
#include "view/CellText.h"
#include "view/drawing/DPSChat.h"
#include "view/drawing/DrawingGlobals.h"
#include "view/drawing/TbMetrics.h"

#include <memory>
#include <string>

namespace vorn {

// Metrics of the fixed fonts: a character is 0.625 em wide, the space 0.25
// em; cap height 0.75 em, descent 0.25 em. At 12 points: 7.5 a character,
// cap height 9, descent 3, font height 12.

namespace {

std::string num(double v) { return postScriptNumber(static_cast<float>(v)); }

std::string selected(int size) {
    return "(Helvetica) [" + std::to_string(size) + " 0 0 -" + std::to_string(size) + " 0 0] selectfont";
}

const std::string black = "0 0 0 setrgbcolor";

// One text run of characters all `each` wide.
std::string run(double x, double y, const std::string& text, double each) {
    std::string advances;
    for (std::size_t i = 0; i < text.size(); ++i) advances += (i ? " " : "") + num(each) + " 0";
    return num(x) + " " + num(y) + " moveto (" + text + ") [" + advances + "] xyshow";
}

std::string clipped(const VRect& r, const std::string& inside) {
    return "gsave " + num(r.x) + " " + num(r.y) + " " + num(r.width) + " " + num(r.height) + " rectclip " +
           inside + " grestore";
}

} // namespace

class CellTextTest : public CellDrawingFixture {
protected:
    CellTextTest() : buffers(std::make_unique<CellTextBuffers>()) {}

    ACell* put(CellAddress a, const char* text) {
        cells.newCell(a)->setString(text);
        return cells.findCell(a);
    }
    ACell* putNumber(CellAddress a, double number) {
        cells.newCell(a)->setNumber(number);
        return cells.findCell(a);
    }
    void useFont(CellAddress a, float size) {
        pFont font;
        font.initName("Helvetica", size);
        cells.setCellToFont(a, &font);
        font.free();
    }
    // The cell's text in a slot whose column is the text rectangle's own.
    std::string draw(CellAddress a, const VRect& textRect) {
        return draw(a, textRect, textRect.x, textRect.width);
    }
    std::string draw(CellAddress a, const VRect& textRect, double columnLeft, double columnWidth) {
        drawCellText(cells.findCell(a), textRect, columnLeft, columnWidth, &cells, *buffers);
        return flushed();
    }
    std::string drawSpill(CellAddress a, const VRect& textRect) {
        drawSpillCellText(cells.findCell(a), textRect, &cells, *buffers);
        return flushed();
    }

    std::unique_ptr<CellTextBuffers> buffers;
};

TEST_F(CellTextTest, PlacesTextByAlignmentAndBaseline) {
    // Inner rectangle (101, 51, 59, 19); "ab" is 15 wide.
    const VRect textRect{100, 50, 60, 20};
    struct Case {
        int alignment;
        int baseline;
        double x;
        double y;
        const char* text;
    };
    const Case cases[] = {
        {0, 0, 103, 66, "ab"},     // bottom: 51 + 19 - (3 + 1)
        {0, 2, 103, 63.9, "ab"},   // top: 51 + 1.1 x 9 + 3
        {0, 1, 103, 64.5, "ab"},   // centre: 51 + 19 / 2 + 3 + 1
        {0, 3, 103, 64.5, "ab"},   // any other baseline is centred too
        {2, 0, 143, 66, "ab"},     // 101 + 59 - 2 - 15
        {1, 0, 122.5, 66, "ab"},   // on the column: 100 + (60 - 15) / 2
        {4, 0, 104, 66, "ababab"}, // vornrint(59 / 15) - 1 = 3 copies
        {3, 0, 103, 66, "ab"},     // general: a string goes left
        {6, 0, 103, 66, "ab"},     // codes no command stores: left
    };
    for (const Case& c : cases) {
        const CellAddress a = at(0, 0);
        put(a, "ab");
        cells.setCellToAlignment(a, c.alignment);
        cells.setCellToBaseline(a, c.baseline);
        EXPECT_EQ(draw(a, textRect), black + " " + selected(12) + " " + run(c.x, c.y, c.text, 7.5))
            << c.alignment << " " << c.baseline;
    }
}

TEST_F(CellTextTest, EmptyCellsShowNothingButSetTheirColour) {
    cells.newCell(at(0, 0));
    cells.setCellToColor(at(0, 0), 0x0000FF);
    EXPECT_EQ(draw(at(0, 0), VRect{0, 0, 60, 20}), "1 0 0 setrgbcolor");
    put(at(0, 1), "");
    EXPECT_EQ(draw(at(0, 1), VRect{0, 0, 60, 20}), black);
    put(at(0, 2), "ab");
    EXPECT_EQ(drawSpill(at(0, 2), VRect{0, 0, 0, 20}), black);
    drawCellText(nullptr, VRect{0, 0, 60, 20}, 0, 60, &cells, *buffers);
    EXPECT_EQ(flushed(), "");
}

TEST_F(CellTextTest, NumbersTooWideForTheirColumnShowHashes) {
    // "12345" is 37.5 wide; right-aligned by the general alignment.
    putNumber(at(0, 0), 12345);
    // Column 30 <= 37.5 + 2: trunc(29 / 7.5) = 3 "#", 22.5 wide, at 1 + 29 - 2 - 22.5.
    EXPECT_EQ(draw(at(0, 0), VRect{0, 0, 30, 20}), black + " " + selected(12) + " " + run(5.5, 16, "###", 7.5));
    // The test goes by the column, not by the text rectangle.
    EXPECT_EQ(draw(at(0, 0), VRect{0, 0, 100, 20}, 0, 30),
              black + " " + selected(12) + " " + run(75.5, 16, "###", 7.5));

    // "12" is 15 wide: a column of 17 gives "##", one of 17.5 the digits;
    // both are clipped, since with the inset they need more than the inner
    // rectangle.
    putNumber(at(0, 1), 12);
    EXPECT_EQ(draw(at(0, 1), VRect{0, 0, 17, 20}),
              black + " " + selected(12) + " " + clipped({1, 1, 16, 19}, run(0, 16, "##", 7.5)));
    EXPECT_EQ(draw(at(0, 1), VRect{0, 0, 17.5, 20}),
              black + " " + selected(12) + " " + clipped({1, 1, 16.5, 19}, run(0.5, 16, "12", 7.5)));

    // In the text format a number counts as a string: no hashes, left.
    cells.setCellToDisplayFormat(at(0, 0), kDisplayText);
    EXPECT_EQ(draw(at(0, 0), VRect{0, 0, 30, 20}),
              black + " " + selected(12) + " " + clipped({1, 1, 29, 19}, run(3, 16, "12345", 7.5)));
    // Nor does a string.
    put(at(0, 2), "12345");
    EXPECT_EQ(draw(at(0, 2), VRect{0, 0, 30, 20}),
              black + " " + selected(12) + " " + clipped({1, 1, 29, 19}, run(3, 16, "12345", 7.5)));
}

// A date or time cut at its column's edge would read as another date: it
// shows hashes as a number does, at its own (left) alignment.
TEST_F(CellTextTest, DatesAndTimesTooWideForTheirColumnShowHashes) {
    for (const char* typed : {"25/12/2026", "15:45:00"}) {
        SCOPED_TRACE(typed);
        ACell* cell = cells.newCell(at(0, 0));
        cell->setString(typed, 0, nullptr, nullptr, &cells, 0);  // read as typed
        ASSERT_EQ(cell->value().type, kValueDate);
        EXPECT_EQ(draw(at(0, 0), VRect{0, 0, 30, 20}), black + " " + selected(12) + " " + run(3, 16, "###", 7.5));
        // With room to spare the text itself.
        const std::string shown = cell->displayString();
        EXPECT_NE(draw(at(0, 0), VRect{0, 0, 200, 20}).find("(" + shown + ")"), std::string::npos);
    }
}

TEST_F(CellTextTest, HashCountStaysBetweenOneAndSixtyFour) {
    putNumber(at(0, 0), 12345);
    for (const float ems : {0.01f, 0.0f}) {
        fonts.setUnitWidth(U'#', ems);
        dpm->setFont(nullptr); // measure the changed widths afresh
        const std::string text = draw(at(0, 0), VRect{0, 0, 30, 20});
        const std::size_t open = text.find('(', text.find("selectfont"));
        const std::string hashes = text.substr(open + 1, text.find(')', open) - open - 1);
        EXPECT_EQ(hashes, std::string(ems > 0 ? 64 : 1, '#')) << ems;
    }
}

TEST_F(CellTextTest, TextThatDoesNotFitIsClippedToItsInnerRectangle) {
    // Left: 3 + 2 inset; "abcd" + 2 = 32 fits in 32, "abcde" does not.
    put(at(0, 0), "abcd");
    EXPECT_EQ(draw(at(0, 0), VRect{0, 0, 33, 20}), black + " " + selected(12) + " " + run(3, 16, "abcd", 7.5));
    put(at(0, 0), "abcde");
    EXPECT_EQ(draw(at(0, 0), VRect{0, 0, 33, 20}),
              black + " " + selected(12) + " " + clipped({1, 1, 32, 19}, run(3, 16, "abcde", 7.5)));

    // Centred on its own column: it may spill over its text rectangle but
    // not touch either edge of the inner one.
    put(at(0, 1), "abcdef"); // 45 wide
    cells.setCellToAlignment(at(0, 1), 1);
    EXPECT_EQ(draw(at(0, 1), VRect{80, 0, 60, 20}, 100, 20),
              black + " " + selected(12) + " " + run(87.5, 16, "abcdef", 7.5));
    put(at(0, 1), "abcdefgh"); // 60 wide: starts at 80, left of the inner 81
    EXPECT_EQ(draw(at(0, 1), VRect{80, 0, 60, 20}, 100, 20),
              black + " " + selected(12) + " " + clipped({81, 1, 59, 19}, run(80, 16, "abcdefgh", 7.5)));
}

TEST_F(CellTextTest, RowsTooLowForTheFontClipVertically) {
    // Font height 12, cap height 9, descent 3.
    struct Case {
        int baseline;
        double innerHeight;
        int grid;
        bool clips;
    };
    const Case cases[] = {
        {0, 13, 1, true},  {0, 13, 0, false}, {0, 12, 0, true},   // font height + grid >= height
        {2, 16.9, 1, true}, {2, 17, 1, false},                    // 3 + 1 >= height - (9.9 + 3)
        {1, 16, 0, true},  {1, 17, 1, false},                     // baseline + 3 + 1 reaches the bottom
    };
    for (const Case& c : cases) {
        cells.sheetDefaults().hasGrid = c.grid;
        put(at(0, 0), "ab");
        cells.setCellToBaseline(at(0, 0), c.baseline);
        const std::string text = draw(at(0, 0), VRect{0, 0, 60, c.innerHeight + 1});
        EXPECT_EQ(text.find("rectclip") != std::string::npos, c.clips)
            << c.baseline << " " << c.innerHeight << " " << c.grid;
    }
}

TEST_F(CellTextTest, FillRepeatsTheTextAcrossTheCell) {
    const CellAddress a = at(0, 0);
    struct Case {
        const char* text;
        double innerWidth;
        const char* shown;
        bool clips;
    };
    // 16 points: 10 a character.
    const Case cases[] = {
        {"ab", 100, "abababab", false}, // vornrint(100 / 20) - 1 = 4 copies; 80 + 3 < 100
        {"abcdefg", 100, "abcdefg", false}, // wider than two thirds: once
        {"ab", 83, "ababab", false},    // vornrint(4.15) - 1 = 3 copies
        {"ab", 90, "abababab", false},  // vornrint(4.5) - 1 = 4 copies
        {"abcdefghijkl", 100, "abcdefghijkl", true},
    };
    for (const Case& c : cases) {
        put(a, c.text);
        useFont(a, 16);
        cells.setCellToAlignment(a, 4);
        const VRect textRect{0, 0, c.innerWidth + 1, 30};
        const std::string shown = run(4, 1 + 29 - (4 + 1), c.shown, 10);
        EXPECT_EQ(draw(a, textRect),
                  black + " " + selected(16) + " " +
                      (c.clips ? clipped({1, 1, c.innerWidth, 29}, shown) : shown))
            << c.text << " " << c.innerWidth;
    }
    // A text without width is drawn once.
    fonts.setUnitWidth(U'z', 0);
    put(a, "zz");
    useFont(a, 18);
    cells.setCellToAlignment(a, 4);
    EXPECT_EQ(draw(a, VRect{0, 0, 101, 30}), black + " " + selected(18) + " " + run(4, 1 + 29 - (4.5 + 1), "zz", 0));
}

TEST_F(CellTextTest, RepeatedTextStaysWithinTheFillBuffer) {
    const CellAddress a = at(0, 0);
    struct Case {
        std::string text;
        std::size_t copies;
    };
    const std::string euro = "\xE2\x82\xAC";
    const Case cases[] = {
        {"a", 1999},                      // bounded by the buffer, not by the copies wanted
        {"\xC3\xA9", 999},                // two bytes a character: whole characters only
        {euro, 666},
        {std::string(1500, 'b'), 1},      // a second copy would not fit
        {std::string(2500, 'c'), 1},      // longer than the buffer: shown as it is
        {std::string(1999, 'd'), 1},
    };
    for (const Case& c : cases) {
        for (const char32_t ch : {U'a', U'b', U'c', U'd', U'\u00E9', U'\u20AC'}) fonts.setUnitWidth(ch, 0.001f);
        dpm->setFont(nullptr);
        put(a, c.text.c_str());
        cells.setCellToAlignment(a, 4);
        std::string expected;
        for (std::size_t i = 0; i < c.copies; ++i) expected += c.text;
        const std::string text = draw(a, VRect{0, 0, 5000, 20});
        EXPECT_NE(text.find("(" + expected + ")"), std::string::npos) << c.text.substr(0, 8);
        EXPECT_EQ(text.find(expected + c.text.substr(0, 1) + ")"), std::string::npos) << c.text.substr(0, 8);
    }
}

TEST_F(CellTextTest, UnderlinesRunUnderTheTextAndItsInset) {
    // 14 points: font height 14, so the line unit is 1; "ab" is 17.5 wide,
    // the baseline 1 + 19 - (3.5 + 1) = 15.5.
    const CellAddress a = at(0, 0);
    const VRect textRect{0, 0, 60, 20};
    struct Case {
        int underline;
        int alignment;
        const char* lines;
    };
    const Case cases[] = {
        {1, 0, "3 16.5 moveto 19.5 0 rlineto 1 setlinewidth stroke"},
        {2, 0, "1 setlinewidth 3 15.5 moveto 19.5 0 rlineto 3 18.5 moveto 19.5 0 rlineto stroke"},
        {3, 0, "3 17.5 moveto 19.5 0 rlineto 2 setlinewidth stroke"},
        {1, 2, "40.5 16.5 moveto 19.5 0 rlineto 1 setlinewidth stroke"},  // the inset is on the right
        {1, 1, "21.25 16.5 moveto 17.5 0 rlineto 1 setlinewidth stroke"}, // no inset when centred
        {1, 4, "4 16.5 moveto 38 0 rlineto 1 setlinewidth stroke"},       // two copies and 3
        {0, 0, ""},
    };
    for (const Case& c : cases) {
        put(a, "ab");
        useFont(a, 14);
        cells.setCellToAlignment(a, c.alignment);
        cells.setCellToUnderline(a, c.underline);
        const std::string text = draw(a, textRect);
        const std::size_t end = text.find("xyshow");
        ASSERT_NE(end, std::string::npos);
        std::string lines = text.substr(end + 6);
        if (!lines.empty()) lines.erase(0, 1);
        EXPECT_EQ(lines, c.lines) << c.underline << " " << c.alignment;
    }
}

TEST_F(CellTextTest, WrappedTextIsLaidOutOverLinesAndAlwaysClipped) {
    // Inner width 40: room for "abcd " (33) and not for "abcd e" (40.5).
    const CellAddress a = at(0, 0);
    put(a, "abcd efgh");
    cells.setCellToWrap(a, 1);
    cells.setCellToUnderline(a, 1);
    const float u = 12.0f / 14.0f;
    // The lines are laid out in single precision.
    const auto below = [&](double baseline) { return num(static_cast<float>(baseline) + u); };
    const std::string line1 = run(3, 13.9, "abcd", 7.5) + " 3 " + below(13.9) + " moveto 30 0 rlineto " +
                              num(u) + " setlinewidth stroke";
    const std::string line2 = run(3, 27.1, "efgh", 7.5) + " 3 " + below(27.1) + " moveto 30 0 rlineto " +
                              num(u) + " setlinewidth stroke";
    EXPECT_EQ(draw(a, VRect{0, 0, 41, 60}),
              black + " " + selected(12) + " " + clipped({1, 1, 40, 59}, line1 + " " + line2));
    // Even when it fits on one line.
    put(a, "ab");
    EXPECT_EQ(draw(a, VRect{0, 0, 41, 60}),
              black + " " + selected(12) + " " +
                  clipped({1, 1, 40, 59}, run(3, 13.9, "ab", 7.5) + " 3 " + below(13.9) +
                                              " moveto 15 0 rlineto " + num(u) + " setlinewidth stroke"));
}

TEST_F(CellTextTest, SpillCellsAreAlwaysClippedAndCentredOnTheirOwnColumn) {
    // Columns are 72 wide; column 2 starts at 144. The text is 120 wide.
    const CellAddress a = at(0, 2);
    const VRect textRect{72, 0, 216, 20};
    const VRect inner{73, 1, 215, 19};
    struct Case {
        int alignment;
        double x;
    };
    const Case cases[] = {
        {0, 75},
        {4, 75},                 // no repetition
        {2, 73 + 215 - 2 - 120},
        {1, 144 + (72 - 120) / 2.0},
    };
    for (const Case& c : cases) {
        put(a, "abcdefghijklmnop");
        cells.setCellToAlignment(a, c.alignment);
        cells.setCellToColor(a, 0x00FF00);
        EXPECT_EQ(drawSpill(a, textRect),
                  "0 1 0 setrgbcolor " + selected(12) + " " + clipped(inner, run(c.x, 16, "abcdefghijklmnop", 7.5)))
            << c.alignment;
    }
    // The underline is as long as the text alone.
    cells.setCellToUnderline(a, 3);
    const std::string text = drawSpill(a, textRect);
    EXPECT_NE(text.find("moveto 120 0 rlineto"), std::string::npos) << text;
}

TEST_F(CellTextTest, LongTextsStayWithinTheBuffers) {
    // Longer than either buffer, in every way of drawing; the sanitizers
    // watch the buffers.
    std::string text;
    for (int i = 0; i < 1200; ++i) text += "w\xF0\x9F\x99\x82 ";
    const CellAddress a = at(0, 0);
    for (int alignment = 0; alignment <= 7; ++alignment) {
        for (int wrap = 0; wrap <= 1; ++wrap) {
            put(a, text.c_str());
            cells.setCellToAlignment(a, alignment);
            cells.setCellToWrap(a, wrap);
            const std::string sent = draw(a, VRect{0, 0, 300, 2000});
            EXPECT_NE(sent.find("w\xF0\x9F\x99\x82"), std::string::npos);
            EXPECT_FALSE(drawSpill(a, VRect{0, 0, 300, 20}).empty());
        }
    }
}

}  // namespace vorn
