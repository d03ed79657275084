#include "view/SheetPainter.h"

#include "engine/AddressMoves.h"
#include "engine/Cells.h"
#include "engine/RectUtils.h"
#include "view/CellText.h"
#include "view/DPSChat.h"
#include "view/DrawingGlobals.h"
#include "view/SheetPainterLayout.h"

#include <memory>
#include <new>
#include <vector>

namespace vorn {

namespace {

GraphDrawRoutines graphRoutines;

constexpr ColorWord kShadingColor = 0xaaaaaa;

float f(double value) { return static_cast<float>(value); }

void fill(const VRect& r) { dpsc->rectfill(f(r.x), f(r.y), f(r.width), f(r.height)); }

// Fills the part of r inside the painted rectangle, if any.
void fillClipped(VRect r, const VRect& rect) {
    if (intersectionRect(rect, &r)) fill(r);
}

// One painting pass: the arguments, the modes they lead to and the working
// data.
struct SheetPass {
    VRect rect;
    int selectedGraph = -1;
    int onlyGraph = -1;
    bool onScreen = true;
    Cells* cells = nullptr;
    double gridWidth = 0.0;
    ColorWord ground = kWhiteColorWord;
    bool layered = false;
    std::vector<Graph*> graphs;
    SheetPainterLayout layout;

    void collectGraphs();
    void paintGraphs(int layer, bool withKnobs);
    void paintLayeredBackgrounds();
    void paintShading();
    void paintGrid();
    void paintGridLine(const VRect& line);
    void paintCovering();
    void paintText(CellTextBuffers& buffers);
    void paintBorders();
};

void SheetPass::collectGraphs() {
    for (Graph& graph : cells->graphs()) {
        const bool wanted = onlyGraph == -1 || graph.graphNumber == onlyGraph || graph.type > 255 ||
                            graph.type == kGraphImageEPS || graph.type == kGraphImageBitmap;
        if (!wanted || !intersectsRect(graph.frame, rect)) continue;
        graphs.push_back(&graph);
        if (graph.layer == 1) layered = true;
    }
    // Back to front; an exchange sort keeps the order graphs of equal
    // position have always been painted in.
    for (std::size_t i = 0; i < graphs.size(); ++i)
        for (std::size_t j = i + 1; j < graphs.size(); ++j)
            if (graphs[i]->order < graphs[j]->order) std::swap(graphs[i], graphs[j]);
}

void SheetPass::paintGraphs(int layer, bool withKnobs) {
    if (!graphRoutines.draw && !graphRoutines.drawSelectedDots) return;
    for (Graph* graph : graphs) {
        if (graph->layer != layer) continue;
        const VRect& frame = graph->frame;
        const VRect bounds{0.0, 0.0, frame.width, frame.height};
        dpsc->gsave();
        dpsc->translate(f(frame.x), f(frame.y + frame.height));
        dpsc->scale(1.0f, -1.0f);
        dpsc->flush();
        if (graphRoutines.draw) graphRoutines.draw(graph, bounds);
        if (withKnobs && onScreen && graph->graphNumber == selectedGraph && graphRoutines.drawSelectedDots)
            graphRoutines.drawSelectedDots(graph, bounds);
        dpsc->grestore();
    }
}

void SheetPass::paintLayeredBackgrounds() {
    const int nCols = layout.columnCount();
    for (int i = 0; i < layout.rowCount(); ++i) {
        for (int j = 0; j <= nCols + 1; ++j) {
            const PaintSlot& s = layout.slot(i, j);
            if (!s.cell) continue;
            const Format& format = s.cell->getFormat();
            if (!format.otherInfo2.hasBkg()) continue;
            dpsc->setcolor(format.bkgColor);
            fillClipped(s.textRect, rect);
        }
    }
}

// Light grey over the highlighted cells, leaving their left and top grid
// lines, except where spilling text has already taken them away.
void SheetPass::paintShading() {
    const int nCols = layout.columnCount();
    bool colorSet = false;
    for (int i = 0; i < layout.rowCount(); ++i) {
        for (int j = 1; j <= nCols; ++j) {
            const PaintSlot& s = layout.slot(i, j);
            if (!s.highlighted) continue;
            VRect r = s.cellRect;
            if (gridWidth != 0.0) {
                if (s.textRect.maxX() > s.cellRect.maxX()) r.width += gridWidth;
                if (s.textRect.x == s.cellRect.x) {
                    r.x += gridWidth;
                    r.width -= gridWidth;
                }
                r.y += gridWidth;
                r.height -= gridWidth;
            }
            if (!colorSet) {
                dpsc->setcolor(kShadingColor);
                colorSet = true;
            }
            fillClipped(r, rect);
        }
    }
}

// One vertical grid line in pieces, leaving out where spilling text crosses
// it (the layered order paints nothing over the grid afterwards).
void SheetPass::paintGridLine(const VRect& line) {
    const int nCols = layout.columnCount();
    // The point at the top is left to a horizontal line only when one lies
    // there; a rectangle that starts inside a row would show a gap.
    bool rowStartsAtTop = false;
    for (int i = 0; i < layout.rowCount() && !rowStartsAtTop; ++i) rowStartsAtTop = layout.row(i).start == line.y;
    double top = rowStartsAtTop ? line.y + 1.0 : line.y;
    const double end = line.y + line.height;
    for (int i = 0; i < layout.rowCount(); ++i) {
        for (int j = 0; j <= nCols + 1; ++j) {
            const PaintSlot& s = layout.slot(i, j);
            if (!s.cell) continue;
            if (j == 0 || j == nCols + 1) {
                if (s.textRect.width == 0.0) continue;
            } else if (s.cell->theFlags.rBleed() == 0 && s.cell->theFlags.lBleed() == 0) {
                continue;
            }
            if (!intersectsRect(s.textRect, line) || s.textRect.x == line.x) continue;
            if (top < s.textRect.y) fill(VRect{line.x, top, line.width, s.textRect.y - top});
            top = s.textRect.y + s.textRect.height + 1.0;
            break;
        }
    }
    if (top < end) fill(VRect{line.x, top, line.width, end - top});
}

void SheetPass::paintGrid() {
    dpsc->setcolor(cells->sheetDefaults().theGridColor);
    for (int i = 0; i < layout.rowCount(); ++i) fillClipped(VRect{rect.x, layout.row(i).start, rect.width, 1.0}, rect);
    if (layered) dpsc->gsave();
    for (int j = 0; j < layout.columnCount(); ++j) {
        VRect line{layout.column(j).start, rect.y, 1.0, rect.height};
        if (!intersectionRect(rect, &line)) continue;
        if (layered) {
            paintGridLine(line);
        } else {
            fill(line);
        }
    }
    if (layered) dpsc->grestore();
}

// The covering order draws the grid whole and then paints over the places
// where it must not show: inside spilling text and cell backgrounds.
void SheetPass::paintCovering() {
    const int nCols = layout.columnCount();
    const auto cover = [this](const PaintSlot& s) {
        const Format& format = s.cell->getFormat();
        VRect r{s.textRect.x + gridWidth, s.textRect.y + gridWidth, s.textRect.width - gridWidth,
                s.textRect.height - gridWidth};
        if (!intersectionRect(rect, &r)) return;
        dpsc->setcolor(format.otherInfo2.hasBkg() ? format.bkgColor : ground);
        fill(r);
    };
    for (int i = 0; i < layout.rowCount(); ++i) {
        const PaintSlot& left = layout.slot(i, 0);
        if (left.cell && left.textRect.width != 0.0) cover(left);
        for (int j = 1; j <= nCols; ++j) {
            const PaintSlot& s = layout.slot(i, j);
            const bool spills = s.cell->theFlags.rBleed() != 0 || s.cell->theFlags.lBleed() != 0;
            if (spills || (s.cell->getFormat().otherInfo2.hasBkg() && !s.highlighted)) cover(s);
        }
        const PaintSlot& right = layout.slot(i, nCols + 1);
        if (right.cell && right.textRect.width != 0.0) cover(right);
    }
    paintShading();
}

void SheetPass::paintText(CellTextBuffers& buffers) {
    const int nCols = layout.columnCount();
    for (int i = 0; i < layout.rowCount(); ++i) {
        const PaintSlot& left = layout.slot(i, 0);
        if (left.cell) drawSpillCellText(left.cell, left.textRect, cells, buffers);
        for (int j = 1; j <= nCols; ++j) {
            const PaintSlot& s = layout.slot(i, j);
            // A cell without a value shows no text; its colour alone would
            // be sent for nothing.
            if (isEmptyCell(s.cell)) continue;
            drawCellText(s.cell, s.textRect, layout.column(j - 1).start, layout.column(j - 1).size, cells, buffers);
        }
        const PaintSlot& right = layout.slot(i, nCols + 1);
        if (right.cell) drawSpillCellText(right.cell, right.textRect, cells, buffers);
    }
}

void SheetPass::paintBorders() {
    const int nCols = layout.columnCount();
    for (int i = 0; i < layout.rowCount(); ++i) {
        for (int j = 1; j <= nCols; ++j) {
            PaintSlot& s = layout.slot(i, j);
            s.cell->doBorder(s.cellRect, rect);
        }
    }
}

} // namespace

GraphDrawRoutines setGraphDrawRoutines(GraphDrawRoutines routines) {
    const GraphDrawRoutines previous = graphRoutines;
    graphRoutines = routines;
    return previous;
}

int drawSheet(const VRect& rect, CellAddress ul, CellAddress lr, int selectedGraph, int onlyGraph, int onScreen,
              Cells* cells) {
    if (!cells || !dpsc || !cells->shouldDraw()) return 0;

    SheetPass pass;
    pass.rect = rect;
    pass.selectedGraph = selectedGraph;
    pass.onlyGraph = onlyGraph;
    pass.onScreen = onScreen != 0;
    pass.cells = cells;
    const GlobalFormat& sheet = cells->sheetDefaults();
    pass.gridWidth = sheet.hasGrid ? 1.0 : 0.0;
    PainterBlankCell blank(cells);

    // The working data first, so that a rectangle too large for memory
    // draws nothing rather than half a sheet.
    const bool fullRedraw = onlyGraph == -1;
    std::unique_ptr<CellTextBuffers> buffers;
    try {
        if (fullRedraw) {
            buffers = std::make_unique<CellTextBuffers>();
            CellAddress first = ul;
            CellAddress second = lr;
            sortRange(first, second);
            pass.layout.build(rect, cells, &blank.cell, first, second);
        }
        pass.graphs.reserve(static_cast<std::size_t>(cells->graphCount()) + 5);
    } catch (const std::bad_alloc&) {
        return 0;
    }

    dpsc->gsave();
    dpsc->rectclip(f(rect.x), f(rect.y), f(rect.width), f(rect.height));

    if (fullRedraw) {
        if (sheet.hasClearBkg) {
            pass.ground = kWhiteColorWord;
            if (pass.onScreen) {
                dpsc->setcolor(kWhiteColorWord);
                fill(rect);
            } else {
                pass.layered = true;
            }
        } else {
            pass.ground = sheet.theSheetColor;
            dpsc->setcolor(kWhiteColorWord);
            fill(rect);
            dpsc->setcolor(sheet.theSheetColor);
            fill(rect);
        }
    }

    pass.collectGraphs();
    pass.paintGraphs(2, false);

    if (fullRedraw && pass.layered) {
        pass.paintLayeredBackgrounds();
        pass.paintShading();
    }
    if (pass.layered) pass.paintGraphs(1, false);
    if (fullRedraw) {
        if (sheet.hasGrid) pass.paintGrid();
        if (!pass.layered) pass.paintCovering();
        pass.paintText(*buffers);
        pass.paintBorders();
    }
    pass.paintGraphs(0, true);

    dpsc->grestore();
    dpsc->flush();
    return -1;
}

}  // namespace vorn
