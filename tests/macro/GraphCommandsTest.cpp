// The macro commands and functions on charts: making, moving, sizing,
// stacking and deleting them, and their single settings by item number.
#include "MacroTestSupport.h"

#include "charts/ChartServices.h"
#include "charts/DrawChart.h"
#include "charts/GraphItems.h"
#include "engine/ACell.h"
#include "engine/Cells.h"
#include "engine/Graph.h"
#include "formula/FormulaErrorCode.h"
#include "tests/common/LayerGuard.h"

#include <cstdio>
#include <string>
#include <vector>

namespace vorn {

namespace {

// Gives the chart tests a sheet with numbers in A1:C4 and a way to write a statement and its
// outcome as two short strings.
struct GraphCommandsTest : MacroFixture {
    // As a member of the derived struct it is constructed after everything in MacroFixture and
    // destroyed before it, so the chart layer goes away while the sheet still exists.
    LayerGuard<installCharts, uninstallCharts> charts;

    // The number is row times 10 plus column, both from 0, so C4 holds 3 * 10 + 2 = 32.
    GraphCommandsTest() {
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 3; ++c) sheet.cells.newCell(makeAddress(r, c))->setNumber(r * 10 + c);
    }
    // What the statement leaves in ?r: "n:%g", "s:text", "range" or, when
    // the macro fails, "#code".
    std::string result(const std::string& statement) {
        // A nonzero error code ends here, before ?r is read, because a failed macro may have left
        // an old value there.
        if (const int code = runText("?r := " + statement)) return "#" + std::to_string(code);
        const StackValue* v = script.getVar("?r");
        // A null string prints as "s:", the same as an empty one.
        if (v->type == kValueString) return std::string("s:") + (v->string ? v->string : "");
        if (v->type == kValueRange) return "range";
        char text[64];
        // Whatever is neither a string nor a range is printed as its number. %g drops trailing
        // zeros, so 40.0 reads "n:40" and 12.5 reads "n:12.5".
        std::snprintf(text, sizeof text, "n:%g", v->number);
        return text;
    }
    struct Step {
        const char* statement;
        const char* expected;
    };
    // The steps run in order on one sheet, so a step may rely on charts and settings left by those
    // before it. A mismatch prints the statement and the remaining steps still run.
    void runSteps(const std::vector<Step>& steps) {
        for (const Step& s : steps) EXPECT_EQ(result(s.statement), s.expected) << s.statement;
    }
    Graph* chart(const char* name) { return sheet.cells.getGraphWithName(name); }
    // Puts the four frame values in one string, so that a single comparison covers them and a
    // failure shows the whole frame.
    static std::string frameOf(const Graph* g) {
        char text[96];
        std::snprintf(text, sizeof text, "%g %g %g %g", g->frame.x, g->frame.y, g->frame.width, g->frame.height);
        return text;
    }
};

TEST_F(GraphCommandsTest, MakingMovingAndSizingCharts) {
    // The refused statements sit between the good ones on purpose: the counts and frames checked
    // after the list show that they left nothing behind.
    runSteps({
        {"GRAPH(A1:C4, 3)", "s:Graph 0"},
        {"GRAPH(A1:C4, 5, \"Sales\")", "s:Sales"},
        // A name taken already makes nothing.
        {"GRAPH(B1:C4, 3, \"Sales\")", "n:-1"},
        {"GRAPH(A1, 3, \"One\")", "#11"},
        {"GRAPH(A1:A1, 3, \"One\")", "#11"},
        {"GRAPH(A1:C4, 1, \"T\")", "#11"},
        {"GRAPH(A1:C4, 16, \"T\")", "#11"},
        {"GRAPH(A1:C4, 1e300, \"T\")", "#11"},
        {"GRAPH(A1:C4, 1/0, \"T\")", "#6"},
        {"GRAPH(A1:C4, 3, \"\")", "#11"},
        {"GRAPH(A1:C4, 3, 7)", "#11"},
        {"GRAPH(5, 3, \"T\")", "#11"},
        // Headless: 400 by 300 at the origin, 40 points in on every side.
        {"GETGRAPHX(\"Sales\")", "n:40"},
        {"GETGRAPHY(\"Sales\")", "n:40"},
        {"GETGRAPHWIDTH(\"Sales\")", "n:320"},
        {"GETGRAPHHEIGHT(\"Sales\")", "n:220"},
        {"SETGRAPHXY(\"Sales\", 10, 20)", "s:Sales"},
        {"GETGRAPHX(\"Sales\") + GETGRAPHY(\"Sales\")", "n:30"},
        {"SETGRAPHSIZE(\"Sales\", -1, 50)", "#11"},
        {"SETGRAPHSIZE(\"Sales\", 0, 50)", "s:Sales"},
        {"GETGRAPHWIDTH(\"Sales\")", "n:0"},
        {"SETGRAPHXY(\"Sales\", 0, -0.5)", "#11"},
        {"SETGRAPHXY(\"Sales\", 1/0, 5)", "#6"},
        {"SETGRAPHXY(\"Nobody\", 1, 1)", "#11"},
        {"SETGRAPHXY(4, 1, 1)", "#11"},
        {"GETGRAPHX(\"Nobody\")", "#11"},
        {"GETGRAPHX(\"\")", "#11"},
        {"GETGRAPHX(12)", "#11"},
    });
    // Only "Graph 0" and "Sales" exist; the refused names and types added no chart.
    ASSERT_EQ(sheet.cells.graphCount(), 2);
    // 10 and 20 come from SETGRAPHXY, 0 and 50 from the accepted SETGRAPHSIZE. The negative and
    // failing operands that came later or in between changed nothing.
    EXPECT_EQ(frameOf(chart("Sales")), "10 20 0 50");
    // Still the type of the first "Sales": the second GRAPH with that name asked for 3 and was
    // turned away.
    EXPECT_EQ(chart("Sales")->type, 5);
    EXPECT_EQ(chart("Graph 0")->type, 3);
    // C4 is row 3, column 2, counted from 0.
    EXPECT_EQ(chart("Sales")->dataEnd, makeAddress(3, 2));
    EXPECT_GE(bridge.count("updateLayers"), 1);
}

TEST_F(GraphCommandsTest, TheFrameComesFromTheVisibleRectangle) {
    struct Case {
        VRect visible;
        const char* frame;
    };
    // The first rectangle loses 40 points on every side: x 100 + 40 = 140, y 200 + 40 = 240, width
    // 500 - 80 = 420, height 400 - 80 = 320. In the second, 100 - 80 would leave a width of just
    // 20.
    const Case cases[] = {
        {{100, 200, 500, 400}, "140 240 420 320"},
        // Too small to inset: the visible rectangle itself.
        {{0, 0, 100, 300}, "0 0 100 300"},
    };
    for (const Case& c : cases) {
        // Must be set before the statement runs, since the frame is worked out when the chart is
        // made.
        bridge.visible = c.visible;
        ASSERT_EQ(result("GRAPH(A1:C4, 3, \"F\")"), "s:F");
        EXPECT_EQ(frameOf(chart("F")), c.frame);
        // Frees the name "F"; otherwise the next case would get -1 for a name already taken.
        sheet.cells.clearGraph(chart("F")->graphNumber);
    }
}

TEST_F(GraphCommandsTest, ALongNameIsKeptWhole) {
    const std::string name(10000, 'n');
    // The name is passed through cell F1, so the macro text itself stays short.
    sheet.cells.newCell(makeAddress(0, 5))->setString(name.c_str());
    EXPECT_EQ(result("GRAPH(A1:C4, 3, F1)"), "s:" + name);
    EXPECT_EQ(result("GETGRAPHWIDTH(F1)"), "n:320");
    // The duplicate check also has to work for a name of this length.
    EXPECT_EQ(result("GRAPH(A1:C4, 3, F1)"), "n:-1");
}

TEST_F(GraphCommandsTest, StackingLayersAndDeleting) {
    for (const std::string name : {"A", "B", "C"})
        ASSERT_EQ(result("GRAPH(A1:C4, 3, \"" + name + "\")"), "s:" + name);
    // The newest in front.
    EXPECT_EQ(chart("C")->order, 0);
    // With the newest in front the order is C, B, A. Sending C back gives B, A, C, and bringing A
    // forward gives A, B, C.
    runSteps({{"SENDTOBACK(\"C\")", "n:0"}, {"BRINGTOFRONT(\"A\")", "n:0"}});
    EXPECT_EQ(chart("A")->order, 0);
    EXPECT_EQ(chart("B")->order, 1);
    EXPECT_EQ(chart("C")->order, 2);
    // The three statements run on one chart in turn, so each layer has to replace the one before.
    const struct {
        const char* statement;
        int layer;
    } layers[] = {{"UNDERALL(\"B\")", 2}, {"ABOVESHADING(\"B\")", 1}, {"ABOVESHEET(\"B\")", 0}};
    for (const auto& l : layers) {
        EXPECT_EQ(result(l.statement), "n:0") << l.statement;
        EXPECT_EQ(chart("B")->layer, l.layer) << l.statement;
    }
    // The second CLEARGRAPH of "A" fails because the first has already removed it.
    runSteps({
        {"CLEARGRAPH(\"A\")", "n:0"},
        {"CLRGRAPH(\"B\")", "n:0"},
        {"CLEARGRAPH(\"A\")", "#11"},
        {"SENDTOBACK(\"\")", "#11"},
        {"UNDERALL(3)", "#11"},
    });
    ASSERT_EQ(sheet.cells.graphCount(), 1);
    // C was at 2 behind A and B; once they are deleted the remaining orders close up to start at
    // 0.
    EXPECT_EQ(chart("C")->order, 0);
}

TEST_F(GraphCommandsTest, AnUnnamedShapeIsNotFoundByTheEmptyName) {
    // Adds a shape without going through GRAPH, so it has no name.
    sheet.cells.addShapeAt(kGraphRectangle, VPoint{50, 50});
    // The lookup itself does match the empty name, so the refusals below must come from the
    // commands and not from a failed search.
    ASSERT_TRUE(chart(""));
    runSteps({{"CLEARGRAPH(\"\")", "#11"}, {"GETGRAPHITEMVALUE(\"\", 1)", "#11"}, {"SETGRAPHTYPE(\"\", 3)", "#11"}});
    EXPECT_EQ(sheet.cells.graphCount(), 1);
}

// Starts with one chart named "c" of type 3 over A1:C4. The pointer belongs to the sheet and holds
// as long as the chart is not deleted.
struct GraphItemsTest : GraphCommandsTest {
    Graph* c = nullptr;
    GraphItemsTest() {
        // EXPECT and not ASSERT, because a fatal assertion returns from its function and cannot be
        // used in a constructor.
        EXPECT_EQ(result("GRAPH(A1:C4, 3, \"c\")"), "s:c");
        c = chart("c");
    }
};

TEST_F(GraphItemsTest, ReadingAndChangingItems) {
    // Item 2 is set directly and then read by the macro through xMaxGraphItem; further down the
    // macro sets it and the test reads it directly, so both directions are covered.
    setItemDouble(*c, 2, 12.5);
    runSteps({
        {"GETGRAPHITEMVALUE(\"c\", xMaxGraphItem)", "n:12.5"},
        {"SETGRAPHITEMVALUE(\"c\", xMaxGraphItem, 99.25)", "n:0"},
        {"GETGRAPHITEMVALUE(\"c\", 1)", "n:1"},
        {"SETGRAPHITEMVALUE(\"c\", 1, 3.4)", "n:0"},
        {"SETGRAPHITEMCOLOR(\"c\", BORDERCOLORGRAPHITEM, 255)", "n:0"},
        {"SETGRAPHITEMSTRING(\"c\", 2, \"Title\")", "n:0"},
        {"GETGRAPHITEMSTRING(\"c\", 2)", "s:Title"},
        {"SETGRAPHITEMRANGE(\"c\", 1, B2:C3)", "n:0"},
        {"GETGRAPHITEMRANGE(\"c\", 1)", "range"},
        {"GETGRAPHTYPE(\"c\")", "n:3"},
        {"SETGRAPHTYPE(\"c\", 5)", "s:c"},
        {"GETGRAPHTYPE(\"c\")", "n:5"},
    });
    EXPECT_EQ(getItemDouble(*c, 2), 99.25);
    // 3.4 was given for item 1, and a whole-number item rounds it to 3.
    EXPECT_EQ(c->borderWidth, 3);
    // Red in the low byte of the colour word.
    EXPECT_EQ(c->borderColor, 0x0000ffu);
    // The last series of the chart's colours takes one.
    const int lastSeries = drawChartOf(*c)->colorCount() - 1;
    // Stops here if the chart has no colours, since the index would then be -1.
    ASSERT_GE(lastSeries, 0);
    EXPECT_EQ(result("SETGRAPHELEMENTCOLOR(\"c\", " + std::to_string(lastSeries) + ", 65280)"), "n:0");
    EXPECT_EQ(getElementColor(*c, lastSeries), 0x00ff00u);
    // Range item 1 is kept at index 0 of the extra ranges; B2 is row 1, column 1.
    EXPECT_EQ(c->extraStart[0], makeAddress(1, 1));
    EXPECT_EQ(c->extraEnd[0], makeAddress(2, 2));
    EXPECT_EQ(c->type, 5);
    // result() says no more than "range", so the value is fetched again and resolved to its
    // corners. Item 0 is the chart's own data range, A1:C4.
    add("R", "?g := GETGRAPHITEMRANGE(\"c\", 0)");
    ASSERT_TRUE(run("R"));
    CellAddress first = CellAddress::none(), last = CellAddress::none();
    Cells* store = nullptr;
    ASSERT_TRUE(script.getVar("?g")->isAnAddress(first, last, store));
    EXPECT_EQ(first, makeAddress(0, 0));
    EXPECT_EQ(last, makeAddress(3, 2));
    EXPECT_EQ(store, &sheet.cells);
}

TEST_F(GraphItemsTest, BadItemsAndUnknownChartsGiveErrorElevenAndChangeNothing) {
    // Taken before the steps, to be compared with the chart once all of them have been refused.
    const std::uint32_t border = c->borderColor;
    const int type = c->type;
    runSteps({
        // An unknown chart: the readers give 11, the setters 0.
        {"GETGRAPHITEMVALUE(\"none\", 1)", "#11"},
        {"GETGRAPHITEMSTRING(\"none\", 2)", "#11"},
        {"GETGRAPHITEMRANGE(\"none\", 0)", "#11"},
        {"GETGRAPHTYPE(\"none\")", "#11"},
        {"SETGRAPHTYPE(\"none\", 3)", "#11"},
        {"SETGRAPHITEMVALUE(\"none\", 1, 5)", "n:0"},
        {"SETGRAPHELEMENTCOLOR(\"none\", 99, 5)", "n:0"},
        // Item numbers outside their kind.
        {"GETGRAPHITEMVALUE(\"c\", 40)", "#11"},
        {"GETGRAPHITEMVALUE(\"c\", -9)", "#11"},
        {"SETGRAPHITEMVALUE(\"c\", 40, 1)", "#11"},
        {"GETGRAPHITEMSTRING(\"c\", 4)", "#11"},
        {"GETGRAPHITEMSTRING(\"c\", -3)", "#11"},
        {"SETGRAPHITEMSTRING(\"c\", 4, \"x\")", "#11"},
        {"GETGRAPHITEMRANGE(\"c\", 7)", "#11"},
        {"SETGRAPHITEMRANGE(\"c\", -3, A1:B2)", "#11"},
        {"SETGRAPHITEMCOLOR(\"c\", 5, 0)", "#11"},
        {"SETGRAPHITEMCOLOR(\"c\", -1, 0)", "#11"},
        {"GETGRAPHITEMVALUE(\"c\", 1e300)", "#11"},
        // Series past the chart's colours.
        {"SETGRAPHELEMENTCOLOR(\"c\", 99, 1)", "#11"},
        {"SETGRAPHELEMENTCOLOR(\"c\", -1, 1)", "#11"},
        // Chart types only.
        {"SETGRAPHTYPE(\"c\", 16)", "#11"},
        {"SETGRAPHTYPE(\"c\", 1)", "#11"},
        {"SETGRAPHTYPE(\"c\", 1e300)", "#11"},
        {"SETGRAPHTYPE(\"c\", 256)", "#11"},
        // Values.
        {"SETGRAPHITEMVALUE(\"c\", 1, 1e300)", "#11"},
        {"SETGRAPHITEMVALUE(\"c\", 1, \"x\")", "#11"},
        {"SETGRAPHITEMVALUE(\"c\", xMaxGraphItem, 1/0)", "#6"},
        {"SETGRAPHITEMCOLOR(\"c\", 1, -1)", "#11"},
        {"SETGRAPHITEMSTRING(\"c\", 2, 5)", "#11"},
        {"SETGRAPHITEMRANGE(\"c\", 1, 5)", "#11"},
        // The item's error comes before the name's.
        {"GETGRAPHITEMVALUE(1/0, 1/0)", "#6"},
        {"GETGRAPHITEMVALUE(5, 1)", "#11"},
    });
    EXPECT_EQ(c->borderColor, border);
    EXPECT_EQ(c->type, type);
    // 1 is the width a new chart starts with, as the reading test sees before it changes it.
    EXPECT_EQ(c->borderWidth, 1);
    const int count = drawChartOf(*c)->colorCount();
    // The count itself is the first index past the end; the reading test shows that count - 1 is
    // accepted.
    EXPECT_EQ(result("SETGRAPHELEMENTCOLOR(\"c\", " + std::to_string(count) + ", 1)"), "#11");
    // No refused colour may have reached a series. The default colours repeat after eight, so
    // series 8 would have the colour of series 0.
    for (int i = 0; i < count; ++i)
        EXPECT_EQ(getElementColor(*c, i), DrawChart::defaultColors()[static_cast<std::size_t>(i % 8)]);
}

}  // namespace

}  // namespace vorn
