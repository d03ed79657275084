#include "CellTestSupport.h"

#include "platform/foundation/Environment.h"

namespace vorn {

TEST(Graph, NewGraphsAreNumberedByTheClockAndStandInFront) {
    Environment::shared().pinNow(1000.75);
    HeldStore store;
    Graph graph;
    graph.init(&store.cells, VRect{10, 20, 30, 40});
    Environment::shared().unpinNow();
    EXPECT_EQ(graph.number, 1000);
    EXPECT_EQ(graph.order, 0);
    EXPECT_EQ(graph.frame, (VRect{10, 20, 30, 40}));
    graph.free();
}

TEST(Graph, RangesFollowMovesAndGrowthOfTheirSheet) {
    HeldStore store(7);
    Graph graph;
    graph.init(&store.cells, VRect{});
    graph.setTypeAndRange(kGraphFirstChart, at(5, 2), at(1, 1));
    ASSERT_EQ(graph.ranges.size(), 1u);
    EXPECT_EQ(graph.ranges[0].first, at(1, 1));
    EXPECT_EQ(graph.ranges[0].key, 7);
    graph.ranges.push_back(GraphRange{at(1, 1), at(5, 2), 8});

    // Only the corner inside the moved block moves, and only on that sheet.
    graph.offsetInRangeBy(at(4, 0), at(9, 9), 7, 3, 0);
    EXPECT_EQ(graph.ranges[0].first, at(1, 1));
    EXPECT_EQ(graph.ranges[0].last, at(8, 2));
    EXPECT_EQ(graph.ranges[1].last, at(5, 2));

    graph.growRange(at(1, 0), at(8, 4), 7);
    EXPECT_EQ(graph.ranges[0].last, at(9, 2));
    graph.growRange(at(1, 0), at(8, 4), 7);  // rows no longer match
    EXPECT_EQ(graph.ranges[0].last, at(9, 2));
    graph.free();
}

TEST(Graph, HitsFollowTheShapeNotOnlyTheFrame) {
    Graph line;
    line.init(nullptr, VRect{});
    line.setType(kGraphLine);
    line.setLineGraphLocation(0, 0, 100, 100);
    EXPECT_EQ(line.frame, (VRect{0, 0, 100, 100}));
    EXPECT_TRUE(line.hitPoint(VPoint{50, 51}, 0));
    EXPECT_FALSE(line.hitPoint(VPoint{90, 10}, 0));

    Graph oval;
    oval.init(nullptr, VRect{0, 0, 100, 50});
    oval.setType(kGraphOval);
    EXPECT_TRUE(oval.hitPoint(VPoint{50, 25}, 0));
    EXPECT_FALSE(oval.hitPoint(VPoint{2, 2}, 0));
    oval.setType(kGraphRectangle);
    EXPECT_TRUE(oval.hitPoint(VPoint{2, 2}, 0));
    line.free();
    oval.free();
}

}  // namespace vorn
