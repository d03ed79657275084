#include "CellDrawingSupport.h"

#include "engine/ViewServices.h"
#include "view/drawing/CellBorders.h"
#include "view/drawing/DPSChat.h"
#include "view/drawing/DrawingGlobals.h"

namespace vorn {

namespace {

struct Edges {
    int top, bottom, left, right;
};

} // namespace

class CellBordersTest : public CellDrawingFixture {
protected:
    // The cell at A1 with those edges, that kind and a red border.
    ACell* framed(Edges e, int kind) {
        const CellAddress a = at(0, 0);
        cells.setCellToBorderColor(a, 0x0000FF);
        cells.setCellToTopBorder(a, e.top);
        cells.setCellToBottomBorder(a, e.bottom);
        cells.setCellToLeftBorder(a, e.left);
        cells.setCellToRightBorder(a, e.right);
        cells.setCellToBorder(a, kind);
        return cells.findCell(a);
    }
};

TEST_F(CellBordersTest, DrawingSetUpInstallsTheRoutine) {
    EXPECT_EQ(setBorderRoutine(nullptr), &drawCellBorder);
    installCellBorders();
    destroyDrawingObjects();
    EXPECT_EQ(setBorderRoutine(nullptr), nullptr);
    createDrawingObjects();
}

TEST_F(CellBordersTest, StripsGoInsideTheCellInTheirOrder) {
    struct Case {
        Edges edges;
        int kind;
        const char* strips;
    };
    const Case cases[] = {
        // Thick: each edge's second strip right after its first, 1 point further in.
        {{1, 1, 0, 0}, 2, "5 20 30 0.25 5 21 30 0.25 5 29.75 30 0.25 5 28.75 30 0.25"},
        {{0, 0, 1, 1}, 2, "34.75 20 0.25 10 33.75 20 0.25 10 5 20 0.25 10 6 20 0.25 10"},
        // Thin: top, bottom, right, left.
        {{1, 1, 1, 1}, 1, "5 20 30 0.25 5 29.75 30 0.25 34.75 20 0.25 10 5 20 0.25 10"},
        // Kinds beyond 2 draw as thin.
        {{1, 0, 0, 0}, 5, "5 20 30 0.25"},
    };
    for (const Case& c : cases) {
        ACell* cell = framed(c.edges, c.kind);
        cell->doBorder(VRect{5, 20, 30, 10}, VRect{});
        EXPECT_EQ(flushed(), "1 0 0 setrgbcolor [" + std::string(c.strips) + "] rectfill") << c.strips;
    }
}

TEST_F(CellBordersTest, KindZeroDrawsNothingAndNoEdgeOnlySetsTheColour) {
    ACell* cell = framed({1, 1, 1, 1}, 0);
    cell->doBorder(VRect{0, 0, 30, 10}, VRect{});
    EXPECT_EQ(flushed(), "");
    cell = framed({0, 0, 0, 0}, 1);
    cell->doBorder(VRect{0, 0, 30, 10}, VRect{});
    EXPECT_EQ(flushed(), "1 0 0 setrgbcolor");
}

TEST_F(CellBordersTest, StripsAreClippedByComputation) {
    ACell* cell = framed({1, 1, 1, 1}, 1);
    struct Case {
        VRect clip;
        const char* sent;
    };
    const Case cases[] = {
        // Crossing the clip's edge: only the inside is filled; outside: nothing.
        {{0, 0, 100, 100}, "[90 95 10 0.25 90 95 0.25 5] rectfill"},
        // A strip that only touches the clip does not meet it.
        {{0, 0, 90, 100}, ""},
        // Width or height 0: no clipping at all.
        {{0, 0, 0, 100}, "[90 95 20 0.25 90 104.75 20 0.25 109.75 95 0.25 10 90 95 0.25 10] rectfill"},
        {{0, 0, 100, 0}, "[90 95 20 0.25 90 104.75 20 0.25 109.75 95 0.25 10 90 95 0.25 10] rectfill"},
        // A clip of negative size meets nothing.
        {{200, 200, -150, -150}, ""},
    };
    for (const Case& c : cases) {
        cell->doBorder(VRect{90, 95, 20, 10}, c.clip);
        EXPECT_EQ(flushed(), "1 0 0 setrgbcolor" + std::string(*c.sent ? " " : "") + c.sent) << c.sent;
    }
}

TEST_F(CellBordersTest, ACellWithTheDefaultFormatDrawsItsBorders) {
    Format framedDefault = cells.defaultFormat();
    framedDefault.otherInfo.setTopBorder(1);
    framedDefault.otherInfo.setBorder(1);
    cells.formatTable().removeAll();
    cells.formatTable().addUniqueFormat(framedDefault);
    ACell blank;
    blank.init(at(0, 0));
    blank.setOwners(&cells, nullptr);
    blank.doBorder(VRect{0, 0, 30, 10}, VRect{0, 0, 500, 500});
    EXPECT_EQ(flushed(), "0 0 0 setrgbcolor [0 0 30 0.25] rectfill");
    blank.free();
}

}  // namespace vorn
