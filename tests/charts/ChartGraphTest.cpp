/*
 * Checks how a Graph and its chart renderer stay in step as graphs are created, moved, resized,
 * retyped and given fonts. The graph owns the renderer, and the renderer points back at its graph,
 * so the tests look from both sides. One test installs a counting renderer through the factory,
 * which the fixture puts back afterwards.
 */
#include "ChartsTestSupport.h"

#include "charts/RichText.h"
#include "engine/pFont.h"

namespace vorn {

namespace {

// A renderer that counts the times its cached picture is dropped.
struct SpyRenderer : DrawChart {
    // The count is static because the graph creates its renderer through the factory, and the test
    // holds no spy object to ask.
    static inline int drops = 0;
    void uncache() override { ++drops; }
};

std::unique_ptr<GraphRenderer> makeSpy(Cells* cells, Graph* graph) {
    auto spy = std::make_unique<SpyRenderer>();
    spy->init(10, 10, cells, graph);
    return spy;
}

// The array is taken by reference to keep its length of four in the type; it is filled with x and
// y of the first end, then of the second.
void lineEnds(const Graph& g, double (&p)[4]) { drawChartOf(g)->getLineCoord(p[0], p[1], p[2], p[3]); }

}  // namespace

using ChartGraph = ChartsTest;

TEST_F(ChartGraph, EveryGraphOwnsARendererSetUpWithTenRowsAndColumns) {
    HeldStore store;
    Graph* g = store->newGraphAt(VRect{0, 0, 50, 50});
    const DrawChart* chart = drawChartOf(*g);
    ASSERT_NE(chart, nullptr);
    EXPECT_EQ(chart->rows, 10);
    EXPECT_EQ(chart->cols, 10);
    EXPECT_EQ(chart->graph, g);
    // The array moves as it grows; every renderer is pointed at its graph again.
    for (int i = 0; i < 40; ++i) store->newGraphAt(VRect{});
    // The loop takes references, since a copy would have another address than the one its renderer
    // holds. The pointer g is not used any more, because growth may have moved its graph.
    for (Graph& each : store->graphs()) EXPECT_EQ(drawChartOf(each)->graph, &each);
    store->clearGraph(store->graphs().front().graphNumber);
    for (Graph& each : store->graphs()) EXPECT_EQ(drawChartOf(each)->graph, &each);
}

TEST_F(ChartGraph, ALineGetsItsEndPointsAndAMarginAroundThem) {
    Graph g;
    g.init(nullptr, VRect{0, 0, 100, 50});
    g.topRowLabels = g.leftColumnLabels = 1;
    g.setType(kGraphLine);
    double p[4];
    lineEnds(g, p);
    EXPECT_EQ(std::vector<double>(p, p + 4), (std::vector<double>{3, 3, 94, 44}));
    EXPECT_EQ(g.topRowLabels, 0);
    EXPECT_EQ(g.leftColumnLabels, 0);

    // A margin of 3 surrounds the line: the origin 10 becomes 7, and the size 100 by 50 becomes
    // 106 by 56. Inside the bounds the first end lies at y 56 - 3 = 53 and the second at 3.
    g.setLineGraphLocation(10, 10, 110, 60);
    EXPECT_EQ(g.frame, (VRect{7, 7, 106, 56}));
    EXPECT_EQ(g.bounds, (VRect{0, 0, 106, 56}));
    lineEnds(g, p);
    EXPECT_EQ(std::vector<double>(p, p + 4), (std::vector<double>{3, 53, 103, 3}));
    // The knobs of a line are at its ends.
    EXPECT_EQ(g.corner(VPoint{4, 52}), 3);
    EXPECT_EQ(g.corner(VPoint{102, 4}), 7);
    EXPECT_EQ(g.corner(VPoint{50, 30}), 0);
    g.free();
}

TEST_F(ChartGraph, MovingKeepsTheCachedPictureAndResizingDropsIt) {
    // The factory has to be in place before init(), so that the graph gets a spy as its renderer.
    setGraphRendererFactory(&makeSpy);
    Graph g;
    g.init(nullptr, VRect{0, 0, 100, 50});
    g.type = kGraphColumn;
    // Setting up the graph may already have dropped pictures, so counting starts here.
    SpyRenderer::drops = 0;
    g.setRect(VRect{30, 40, 100, 50});
    EXPECT_EQ(SpyRenderer::drops, 0);
    g.setRect(VRect{30, 40, 120, 50});
    EXPECT_EQ(SpyRenderer::drops, 1);
    EXPECT_EQ(g.bounds, (VRect{0, 0, 120, 50}));
    // An image keeps its picture either way.
    g.setGraphToImage(ByteBuffer{1, 2}, kGraphImageBitmap);
    g.setRect(VRect{0, 0, 10, 10});
    EXPECT_EQ(SpyRenderer::drops, 1);
    EXPECT_EQ(g.image, (ByteBuffer{1, 2}));
    g.free();
}

TEST_F(ChartGraph, ARichTextBoxStartsAsRichTextEachTimeItsTypeIsSet) {
    Graph g;
    g.init(nullptr, VRect{0, 0, 100, 50});
    g.setType(kGraphText);
    auto content = readRtf(ByteView(g.rtfData));
    ASSERT_TRUE(content);
    EXPECT_EQ(content->plainText(), "Rich Text");
    // The content is changed and the same type set again, to show that setType() resets the text
    // even when the type stays as it was.
    g.rtfData = writeRtf(RichText::plain("mine"));
    g.setType(kGraphText);
    EXPECT_EQ(readRtf(ByteView(g.rtfData))->plainText(), "Rich Text");
    g.free();
}

TEST_F(ChartGraph, FontSlotsOutsideTheSevenChangeNothing) {
    HeldStore store;
    Graph* g = store->newGraphAt(VRect{});
    pFont font;
    font.initName("Courier", 10.0f);
    g->setFont(&font, 4);
    const int courier = g->fonts[4];
    EXPECT_NE(courier, 0);
    const auto before = g->fonts;
    // A known text is put into the argument, so that a write past the font slots could show up as
    // a change to it.
    const std::string argument = g->commandArgument = "argument";
    g->setFont(&font, 7);
    g->setFont(&font, 8);
    g->setFont(&font, -1);
    EXPECT_EQ(g->fonts, before);
    // Nothing beside the slots was written either.
    EXPECT_EQ(g->textRects[0], VRect{});
    EXPECT_EQ(g->commandArgument, argument);
    EXPECT_EQ(g->getFont(4)->getName(), "Courier");
    // Reading with a slot number out of range falls back to slot 0, whereas setting one does
    // nothing.
    EXPECT_EQ(g->getFont(99), g->getFont(0));
    font.free();
}

}  // namespace vorn
