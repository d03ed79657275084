// Graphs drawn over the recording context (the operators dpsc sends): the
// shapes, the knobs of the selected graph, a chart's background and frame
// when printing, rich text from its runs, an EPS placeholder, and frames
// that draw nothing. Fixed metrics: a character is 0.625 em wide.

#include "GraphFixture.h"

#include "charts/DrawChart.h"
#include "charts/RichText.h"
#include "charts/render/GraphDraw.h"
#include "engine/Graph.h"
#include "platform/dps/PostScriptFileContext.h"
#include "platform/foundation/Log.h"
#include "view/drawing/DPSChat.h"
#include "view/drawing/DrawingGlobals.h"

#include <QBuffer>
#include <QImage>

#include <cmath>
#include <functional>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

namespace vorn {

namespace {

// Each test adds a graph, draws it through dpsc into a recording context and searches the
// resulting operator text for fragments, so expected numbers are coordinates within the graph's
// own frame. Tests of printed output first switch the recording away from screen drawing, and one
// swaps in a PostScript file context instead. The fixture also collects log lines and the fonts
// set, and the inherited list of renders tells whether a chart was rendered.
bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Moves on by one character after a match, so overlapping matches count too: "aa" occurs twice in
// "aaa".
std::size_t count(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

}  // namespace

class GraphDrawTest : public GraphFixture {
protected:
    GraphDrawTest() {
        // The sink captures this fixture, so the destructor must put the previous one back before
        // the list of lines is destroyed.
        previousSink_ = setLogSink([this](const std::string& line) { logged.push_back(line); });
    }
    ~GraphDrawTest() override {
        setLogSink(previousSink_);
    }

    std::string drawn(Graph& g) {
        draw(g, g.bounds);
        return flushed();
    }

    // The sequences sent while drawing, keeping the fonts set apart.
    std::string text_(Graph& g) {
        draw(g, g.bounds);
        dpsc->flush();
        fonts_.clear();
        // The first matrix element is the font size, rounded to a whole number, which gives
        // entries such as "Helvetica-Bold 18". The list holds only the latest drawing, so
        // fontsSet() is read after text_().
        for (const auto& entry : recording.entries())
            if (entry.kind == RecordingContext::Kind::Font)
                fonts_.push_back(entry.text + " " + std::to_string(static_cast<int>(std::lround(entry.matrix[0]))));
        return flushed();
    }
    std::vector<std::string> fontsSet() const { return fonts_; }

    std::vector<std::string> logged;

private:
    std::vector<std::string> fonts_;
    LogSink previousSink_;
};

TEST_F(GraphDrawTest, ShapesDrawTheirFillOutlineAndArrowsInsideTheirFrame) {
    struct Case {
        const char* what;
        int type;
        std::function<void(Graph&)> setUp;
        std::vector<std::string> parts;    // in this order
        std::vector<std::string> missing;  // nowhere
    };
    // The frame starts at 10, 10 on the sheet, yet the expected operators start at 0 0. An outline
    // moves in by half its width: a border of 4 in a 100 by 50 frame gives 2 2 96 46.
    const Case cases[] = {
        {"a filled rectangle without a border", kGraphRectangle,
         [](Graph& g) {
             // On a rectangle or oval this flag at 1 goes with a fill in colors[0]; on a chart, as
             // in a later test, it goes with no background at all.
             g.hasClearBkg = 1;
             g.colors[0] = TbColorFromRGB(255, 0, 0, 0);
             g.borderWidth = 0;
         },
         {"0 0 100 50 rectclip", "1 0 0 setrgbcolor", "[0 0 100 50] rectfill"},
         {"rectstroke"}},
        {"an unfilled rectangle's outline lies inside the frame", kGraphRectangle,
         [](Graph& g) { g.borderWidth = 4; },
         {"4 setlinewidth", "2 2 96 46 rectstroke"},
         {"rectfill"}},
        {"an unfilled oval without a border gets the thinnest line", kGraphOval,
         [](Graph& g) { g.borderWidth = 0; },
         {"0 setlinewidth", "arc", "stroke"},
         {"fill"}},
        {"a filled oval is filled, then outlined", kGraphOval,
         [](Graph& g) {
             g.hasClearBkg = 1;
             g.colors[0] = TbColorFromRGB(0, 0, 255, 0);
             g.borderWidth = 2;
         },
         {"2 setlinewidth", "arc", "0 0 1 setrgbcolor", "fill", "grestore", "stroke"},
         {}},
        {"a line with arrows at both ends pointing outward", kGraphLine,
         [](Graph& g) {
             // On a line these two label flags ask for the arrowheads; the case that leaves them
             // alone expects no fill.
             g.topRowLabels = 1;
             g.leftColumnLabels = 1;
         },
         {"3 3 moveto 94 44 lineto stroke", "3 3 moveto", "fill", "94 44 moveto", "fill"},
         {}},
        {"a line without arrows", kGraphLine, [](Graph&) {}, {"3 3 moveto 94 44 lineto stroke"}, {"fill"}},
        {"a command button shows its title centred", kGraphButton,
         [](Graph& g) { g.text = "Go"; },
         {"(Helvetica) [9 0 0 -9 0 0] selectfont", "(Go)"},
         {}},
    };
    for (const Case& c : cases) {
        Graph& g = add(c.type, {10, 10, 100, 50});
        c.setUp(g);
        const std::string text = drawn(g);
        std::size_t at = 0;
        // Each search starts after the previous match, so a fragment listed twice, like the
        // arrows' "fill", must occur twice. A fragment that isn't found leaves the position alone,
        // and the rest are still checked.
        for (const std::string& part : c.parts) {
            const std::size_t found = text.find(part, at);
            EXPECT_NE(found, std::string::npos) << c.what << ": " << part << " in " << text;
            if (found != std::string::npos) at = found + part.size();
        }
        for (const std::string& part : c.missing) EXPECT_FALSE(has(text, part)) << c.what << ": " << text;
    }
    EXPECT_TRUE(renders.empty());
}

TEST_F(GraphDrawTest, TheSelectedGraphsKnobsSitAroundItsFrameAndAtALinesEnds) {
    Graph& box = add(kGraphRectangle, {0, 0, 100, 50});
    drawSelectedDots(box);
    const std::string knobs = flushed();
    EXPECT_TRUE(has(knobs, "0.33333334 0.33333334 0.33333334 setrgbcolor")) << knobs;
    // Four corners, then the middles of the four sides, each knob 5 points square and inside the
    // frame: 100 - 5 = 95, 50 - 5 = 45, and the middles at 95 / 2 = 47.5 and 45 / 2 = 22.5.
    EXPECT_TRUE(has(knobs, "[0 0 5 5 95 0 5 5 95 45 5 5 0 45 5 5 0 22.5 5 5 95 22.5 5 5 47.5 0 5 5 47.5 45 5 5] rectfill"))
        << knobs;

    Graph& line = add(kGraphLine, {0, 0, 100, 50});
    drawSelectedDots(line);
    const std::string ends = flushed();
    // These 6 point squares are centred on the line's ends: 0 + 3 = 3 and 91 + 3 = 94 across, 41 +
    // 3 = 44 up, matching the 3 3 and 94 44 of the shapes test.
    EXPECT_TRUE(has(ends, "[0 0 6 6] rectfill")) << ends;
    EXPECT_TRUE(has(ends, "[91 41 6 6] rectfill")) << ends;
}

TEST_F(GraphDrawTest, APrintedChartIsRenderedEachTimeAndLeavesItsCacheInvalid) {
    recording.setDrawingToScreen(false);
    Graph& chart = add(kGraphColumn, {0, 0, 120, 80});
    chart.bkgColor = 0x00ff00;
    chart.borderWidth = 2;
    chart.borderColor = TbColorFromRGB(0, 0, 255, 0);
    const std::string first = drawn(chart);
    EXPECT_TRUE(has(first, "0 1 0 setrgbcolor [0 0 120 80] rectfill")) << first;
    // The border is four filled strips 2 points thick, the far ones at 80 - 2 = 78 and 120 - 2 =
    // 118.
    EXPECT_TRUE(has(first, "0 0 1 setrgbcolor [0 0 120 2 0 78 120 2 0 0 2 80 118 0 2 80] rectfill")) << first;
    drawn(chart);
    EXPECT_EQ(renders, (std::vector<int>{chart.graphNumber, chart.graphNumber}));
    EXPECT_EQ(chart.cacheValid, 0);
}

TEST_F(GraphDrawTest, AChartWithAClearBackgroundAndNoBorderDrawsNeitherAndLogsWhenItHasNoData) {
    recording.setDrawingToScreen(false);
    Graph& chart = add(kGraphColumn, {0, 0, 120, 80});
    chart.hasClearBkg = 1;
    chart.borderWidth = 0;
    // Background and border would both come out as rectfill, so one search covers the two.
    EXPECT_FALSE(has(drawn(chart), "rectfill"));
    EXPECT_EQ(std::count(logged.begin(), logged.end(), "Data Error in graph"), 1);
}

TEST_F(GraphDrawTest, RichTextIsDrawnFromItsRunsDownFromTheTopOfTheBox) {
    recording.setDrawingToScreen(false);
    Graph& box = add(kGraphText, {0, 0, 200, 60});
    box.borderWidth = 0;
    RichText text;
    RichRun plain;
    plain.text = "Hello ";
    RichRun bold = plain;
    bold.text = "world";
    bold.bold = true;
    bold.size = 18;
    bold.color = TbColorFromRGB(255, 0, 0, 0);
    // The second paragraph returns to the plain run, so its font has to be set again after the
    // bold one.
    text.paragraphs = {{plain, bold}, {plain}};
    box.rtfData = writeRtf(text);
    const std::string drawnText = text_(box);
    // Flipped: the first baseline 0.8 of the tallest run below the top.
    EXPECT_TRUE(has(drawnText, "0 60 translate 1 -1 scale")) << drawnText;
    EXPECT_EQ(fontsSet(), (std::vector<std::string>{"Helvetica 12", "Helvetica-Bold 18", "Helvetica 12"}));
    // The 18 point run sets the height of the whole line: 0.8 * 18 = 14.4, plus 1 point of inset,
    // is 15.4, even though this run is only 12 points.
    EXPECT_TRUE(has(drawnText, "1 15.4 moveto (Hello )")) << drawnText;
    EXPECT_TRUE(has(drawnText, "1 0 0 setrgbcolor")) << drawnText;
    EXPECT_EQ(count(drawnText, "(Hello )"), 2u) << drawnText;
}

TEST_F(GraphDrawTest, LongRichTextWrapsInsideTheBoxAndStopsAtItsBottom) {
    recording.setDrawingToScreen(false);
    Graph& box = add(kGraphText, {0, 0, 80, 40});
    // With no space to break at, the wrapping has to split the word itself.
    box.rtfData = writeRtf(RichText::plain(std::string(10000, 'x')));
    const std::string drawnText = drawn(box);
    // 7.5 points a character in 76 points: 10 a line; lines of 12.6 points
    // in 36: three fit.
    EXPECT_EQ(count(drawnText, "(xxxxxxxxxx)"), 3u) << drawnText.substr(0, 400);
}

TEST_F(GraphDrawTest, AnEpsPictureWithoutPreviewShowsAFramedPlaceholderWithItsTitle) {
    Graph& eps = add(kGraphRectangle, {0, 0, 100, 40});
    const std::string source = "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 100 40\n%%Title: (Plan)\n%%EndComments\n";
    eps.setGraphToImage(ByteBuffer(source.begin(), source.end()), kGraphImageEPS);
    const std::string text = drawn(eps);
    EXPECT_TRUE(has(text, "0.5 0.5 99 39 rectstroke")) << text;
    EXPECT_TRUE(has(text, "(Plan)")) << text;
}

TEST_F(GraphDrawTest, APrintedPictureGoesIntoAPostScriptFileAsItsPixels) {
    QImage halves(2, 1, QImage::Format_RGB32);
    halves.setPixel(0, 0, qRgb(255, 0, 0));
    halves.setPixel(1, 0, qRgb(0, 255, 0));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(halves.save(&buffer, "PNG"));
    Graph& picture = add(kGraphRectangle, {0, 0, 40, 20});
    picture.setGraphToImage(ByteBuffer(png.begin(), png.end()), kGraphImageBitmap);
    const std::string junk = "not a picture";
    Graph& broken = add(kGraphRectangle, {0, 0, 40, 20});
    broken.setGraphToImage(ByteBuffer(junk.begin(), junk.end()), kGraphImageBitmap);
    // Sends what is still pending to the recording before the context is switched, so that it
    // doesn't end up in the file.
    dpsc->flush();
    const auto printed = [](Graph& g) {
        std::ostringstream out;
        {
            PostScriptFileContext file(out, {"Picture", 200, 100, true});
            // The inner block ends the scope first and then the file context, and only afterwards
            // is the text read.
            CurrentContextScope scope(&file);
            dpsc->startPrinting();
            dpsc->setcolor(0x0000ff);
            draw(g, g.bounds);
            EXPECT_TRUE(file.errors().empty());
        }
        return out.str();
    };
    // The colour set before comes first; the pixels follow the operator.
    const std::string pixels = printed(picture);
    const std::size_t colour = pixels.find("setrgbcolor"), image = pixels.find("colorimage\nFF000000FF00\n");
    // Must stop the test here: npos is the largest value, so the order check below would pass
    // without an image.
    ASSERT_NE(image, std::string::npos) << pixels;
    EXPECT_LT(colour, image);
    EXPECT_FALSE(has(pixels, "0.5 0.5 39 19 rectstroke"));
    const std::string placeholder = printed(broken);
    EXPECT_TRUE(has(placeholder, "0.5 0.5 39 19 rectstroke")) << placeholder;
    EXPECT_FALSE(has(placeholder, "colorimage"));
}

TEST_F(GraphDrawTest, FramesWithoutAreaOrNotNumbersDrawNothing) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // No size, a width that is not a number, and a negative height. Comparisons with NaN are
    // false, so a test like width <= 0 would let the second one through.
    for (const VRect& frame : {VRect{5, 5, 0, 0}, VRect{5, 5, nan, 20}, VRect{5, 5, 20, -3}}) {
        for (int type : {kGraphColumn, kGraphRectangle, kGraphText, kGraphImageBitmap}) {
            Graph& g = add(type, {0, 0, 10, 10});
            g.setRect(frame);
            EXPECT_EQ(drawn(g), "") << type;
        }
    }
    EXPECT_TRUE(renders.empty());
}

}  // namespace vorn
