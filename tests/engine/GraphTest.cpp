#include "CellTestSupport.h"

#include "engine/Sheet.h"
#include "platform/foundation/Environment.h"

namespace vorn {

namespace {

struct PinnedClock {
    explicit PinnedClock(double seconds) { Environment::shared().pinNow(seconds); }
    ~PinnedClock() { Environment::shared().unpinNow(); }
    void set(double seconds) { Environment::shared().pinNow(seconds); }
};

std::vector<int> ordersOf(Cells& cells) {
    std::vector<int> orders;
    for (const Graph& g : cells.graphs()) orders.push_back(g.order);
    return orders;
}

}  // namespace

TEST(GraphList, NumbersComeFromTheClockAndStayUniqueAndSortedWhenItGoesBack) {
    PinnedClock clock(1000.75);
    HeldStore store;
    EXPECT_EQ(store->newGraphAt(VRect{10, 20, 30, 40})->graphNumber, 1000);
    EXPECT_EQ(store->newGraphAt(VRect{})->graphNumber, 1001);  // the same second
    clock.set(500.0);                                           // the clock went back
    EXPECT_EQ(store->newGraphAt(VRect{})->graphNumber, 1002);
    clock.set(5000.0);
    EXPECT_EQ(store->newGraphAt(VRect{})->graphNumber, 5000);
    for (const Graph& g : store->graphs()) EXPECT_EQ(store->findGraph(g.graphNumber), &g);
}

TEST(GraphList, NamesOrdersAndDeletion) {
    PinnedClock clock(100.0);
    HeldStore store;
    for (int i = 0; i < 3; ++i) store->newGraphAt(VRect{});
    EXPECT_EQ(store->nameOfGraph(0), "Graph 0");
    EXPECT_EQ(store->nameOfGraph(2), "Graph 2");
    EXPECT_EQ(store->nameOfGraph(3), "");
    EXPECT_EQ(ordersOf(store.cells), (std::vector<int>{2, 1, 0}));

    // The backmost to the front; the others move back by one.
    store->bringGraphToFront(100);
    EXPECT_EQ(ordersOf(store.cells), (std::vector<int>{0, 2, 1}));
    store->sendGraphToBack(100);
    EXPECT_EQ(ordersOf(store.cells), (std::vector<int>{2, 1, 0}));

    // Deleting the front graph moves the others forward; its name is free again.
    store->clearGraph(102);
    EXPECT_EQ(ordersOf(store.cells), (std::vector<int>{1, 0}));
    store->clearGraph(100);
    EXPECT_EQ(store->newGraphAt(VRect{})->name, "Graph 0");
    EXPECT_EQ(store->getGraphWithName("Graph 1")->graphNumber, 101);
    EXPECT_EQ(store->getGraphWithName("Graph 9"), nullptr);
}

TEST(GraphList, StackingPositionsOutOfStepAreRenumberedAndAPositionNoGraphHoldsGivesMinusOne) {
    PinnedClock clock(100.0);
    HeldStore store;
    for (int i = 0; i < 3; ++i) store->newGraphAt(VRect{});
    for (Graph& g : store->graphs()) g.order = 7;
    EXPECT_EQ(store->getNumberOfGraph(1), 101);  // renumbered by array order
    EXPECT_EQ(ordersOf(store.cells), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(store->getNumberOfGraph(3), -1);
    EXPECT_EQ(store->getNumberOfGraph(-1), -1);
}

TEST(GraphList, APointFindsTheFrontMostGraphWhoseShapeHoldsIt) {
    PinnedClock clock(100.0);
    HeldStore store;
    // A new graph may move the others: each is set up before the next is made.
    Graph* back = store->newGraphAt(VRect{0, 0, 100, 100});
    back->setType(kGraphRectangle);
    back->hasClearBkg = 1;  // filled: hit anywhere inside
    const int backNumber = back->graphNumber;
    Graph* front = store->newGraphAt(VRect{0, 0, 100, 100});
    front->setType(kGraphOval);
    front->hasClearBkg = 1;
    const int frontNumber = front->graphNumber;
    EXPECT_EQ(store->findGraphAt(VPoint{50, 50}, -1)->graphNumber, frontNumber);
    // Outside the oval, the rectangle behind it is tried.
    EXPECT_EQ(store->findGraphAt(VPoint{2, 2}, -1)->graphNumber, backNumber);
    // The right and bottom edges lie outside the frame.
    EXPECT_EQ(store->findGraphAt(VPoint{100, 50}, -1), nullptr);
    store->findGraph(frontNumber)->hidden = true;
    EXPECT_EQ(store->findGraphAt(VPoint{50, 50}, -1)->graphNumber, backNumber);
}

TEST(GraphList, ShapesOfUnfilledOutlinesAreHitNearTheirOutlineOnly) {
    Graph rect;
    rect.init(nullptr, VRect{0, 0, 100, 50});
    rect.setType(kGraphRectangle);
    EXPECT_TRUE(rect.hitPoint(VPoint{1, 25}, -1));
    EXPECT_FALSE(rect.hitPoint(VPoint{50, 25}, -1));
    // The selected graph is also hit at its knobs: the lower-left one is knob 1.
    rect.graphNumber = 5;
    VPoint knob{2, 48};
    EXPECT_TRUE(rect.hitPoint(knob, 5));
    rect.convertPointToLocal(knob);
    EXPECT_EQ(rect.corner(knob), 1);
    rect.free();
}

TEST(Graph, PointsConvertBetweenSheetAndObjectCoordinates) {
    Graph g;
    g.init(nullptr, VRect{10, 20, 100, 50});
    VPoint upperLeft{10, 20}, lowerLeft{10, 70};
    g.convertPointToLocal(upperLeft);
    g.convertPointToLocal(lowerLeft);
    EXPECT_EQ(upperLeft, (VPoint{0, 50}));
    EXPECT_EQ(lowerLeft, (VPoint{0, 0}));
    g.convertPointToGlobal(upperLeft);
    EXPECT_EQ(upperLeft, (VPoint{10, 20}));
    g.free();
}

TEST(Graph, ShapesResetTheirColoursAndTakeDroppedColours) {
    Graph g;
    g.init(nullptr, VRect{0, 0, 100, 50});
    g.borderColor = 0x123456;
    g.setBorderSize(2.9);
    EXPECT_EQ(g.borderWidth, 2);
    g.setType(kGraphOval);
    EXPECT_EQ(g.borderColor, 0u);
    EXPECT_EQ(g.borderWidth, 1);
    // Unfilled: the outline takes the colour; filled: the fill.
    g.setColor(0xff0000, VPoint{});
    EXPECT_EQ(g.borderColor, 0xff0000u);
    g.hasClearBkg = 1;
    g.setColor(0x00ff00, VPoint{});
    EXPECT_EQ(g.baseColor(), 0x00ff00u);
    // A pattern on a rich-text box makes it filled.
    g.setType(kGraphText);
    g.setPattern(3, VPoint{});
    EXPECT_EQ(g.hasClearBkg, 1);
    EXPECT_EQ(getPatternOnly(g.baseColor()), 3u);
    g.free();
}

TEST(Graph, RangesFollowMovesAndGrowthOfTheirSheet) {
    HeldStore store(7);
    Graph graph;
    graph.init(&store.cells, VRect{});
    graph.setTypeAndRange(kGraphColumn, at(5, 2), at(1, 1));
    EXPECT_EQ(graph.dataStart, at(1, 1));
    EXPECT_EQ(graph.dataSheet, 7);
    graph.extraStart[0] = at(1, 1);
    graph.extraEnd[0] = at(5, 2);
    graph.extraSheet[0] = 8;

    // Only the corner inside the moved block moves, and only on that sheet.
    graph.offsetInRangeBy(at(4, 0), at(9, 9), 7, 3, 0);
    EXPECT_EQ(graph.dataStart, at(1, 1));
    EXPECT_EQ(graph.dataEnd, at(8, 2));
    EXPECT_EQ(graph.extraEnd[0], at(5, 2));

    graph.growRange(at(1, 0), at(8, 4), 7);
    EXPECT_EQ(graph.dataEnd, at(9, 2));
    graph.growRange(at(1, 0), at(8, 4), 7);  // rows no longer match
    EXPECT_EQ(graph.dataEnd, at(9, 2));
    graph.free();
}

TEST(SheetGraphs, AChartNeedsARangeOfMoreThanOneCell) {
    Sheet sheet;
    sheet.init();
    const VRect visible{0, 0, 400, 300};
    EXPECT_EQ(sheet.createGraphWithRect(VRect{0, 0, 50, 50}, kGraphColumn, at(0, 0), at(0, 0), 0), nullptr);
    EXPECT_EQ(sheet.createGraph(kGraphColumn, at(0, 0), at(0, 0), visible, 0), nullptr);
    EXPECT_EQ(sheet.createGraph(kGraphColumn, CellAddress::none(), at(2, 2), visible, 0), nullptr);
    EXPECT_EQ(sheet.cells.graphCount(), 0);
    EXPECT_EQ(sheet.changed, 1);

    Graph* chart = sheet.createGraph(kGraphColumn, at(0, 0), at(3, 3), visible, 0);
    ASSERT_NE(chart, nullptr);
    EXPECT_EQ(chart->frame, (VRect{40, 40, 320, 220}));
    // Too small to inset: the visible area itself.
    EXPECT_EQ(sheet.createGraph(kGraphColumn, at(0, 0), at(3, 3), VRect{0, 0, 100, 100}, 0)->frame,
              (VRect{0, 0, 100, 100}));
    sheet.free();
}

}  // namespace vorn
