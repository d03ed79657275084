#include "view/SheetPainter.h"

#include "engine/AddressMoves.h"
#include "engine/Cells.h"
#include "engine/RectUtils.h"
#include "platform/dps/DrawingContext.h"
#include "platform/dps/PaintEngine.h"
#include "platform/dps/PainterContext.h"
#include "view/CellText.h"
#include "view/drawing/DPSChat.h"
#include "view/drawing/DrawingGlobals.h"
#include "view/SheetPainterLayout.h"

#include <QPaintDevice>
#include <QPainter>
#include <QTransform>

#include <cmath>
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
    void paintGraphs(int layer, bool withKnobs, std::size_t from = 0);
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

void SheetPass::paintGraphs(int layer, bool withKnobs, std::size_t from) {
    if (!graphRoutines.draw && !graphRoutines.drawSelectedDots) return;
    for (std::size_t i = from; i < graphs.size(); ++i) {
        Graph* graph = graphs[i];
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

namespace {

// Whether whole sheet coordinates fall on device pixel edges: then a
// rectangle with whole edges clips exactly the pixels it covers, and a sheet
// painted in pieces shows what it shows painted at once.
bool wholePixelGrid() {
    auto* context = dynamic_cast<PainterContext*>(DrawingContext::current());
    if (!context || !context->engine().painter()) return false;
    dpsc->flush();
    QPainter* painter = context->engine().painter();
    const QTransform m = context->engine().currentMatrix() * painter->worldTransform();
    const double ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    return m.type() <= QTransform::TxScale && isWholeNumber(m.m11()) && isWholeNumber(m.m22()) && m.m11() != 0.0 &&
           m.m22() != 0.0 && isWholeNumber(m.dx()) && isWholeNumber(m.dy()) && isWholeNumber(ratio) && ratio >= 1.0;
}

// The part of rect that the front-most graph able to cover its frame hides
// from everything painted before it, kept off the frame's edges where a
// picture may blend with what lies under it; empty when none hides enough
// of rect to be worth painting the rest in pieces. at is that graph's place
// in the pass's list.
VRect hiddenPart(const SheetPass& pass, std::size_t& at) {
    VRect best{0.0, 0.0, 0.0, 0.0};
    if (!graphRoutines.coversFrame) return best;
    const VRect& rect = pass.rect;
    for (std::size_t i = 0; i < pass.graphs.size(); ++i) {
        const Graph* graph = pass.graphs[i];
        if (graph->layer != 0 || !graphRoutines.coversFrame(graph)) continue;
        const VRect& frame = graph->frame;
        const double x0 = std::max(std::ceil(frame.x) + 2.0, rect.x);
        const double y0 = std::max(std::ceil(frame.y) + 2.0, rect.y);
        const double x1 = std::min(std::floor(frame.maxX()) - 2.0, rect.maxX());
        const double y1 = std::min(std::floor(frame.maxY()) - 2.0, rect.maxY());
        if (!(x1 > x0 && y1 > y0)) continue;
        const VRect inner{x0, y0, x1 - x0, y1 - y0};
        if (inner.width * inner.height > best.width * best.height) {
            best = inner;
            at = i;
        }
    }
    // Each piece lays out and paints its own cells and pictures: only a
    // graph hiding most of the rectangle pays for that.
    if (best.width * best.height * 2.0 < rect.width * rect.height) best = VRect{0.0, 0.0, 0.0, 0.0};
    return best;
}

int paintSheet(const VRect& rect, CellAddress ul, CellAddress lr, int selectedGraph, int onlyGraph, int onScreen,
               Cells* cells, bool mayPieceTogether) {
    SheetPass pass;
    pass.rect = rect;
    pass.selectedGraph = selectedGraph;
    pass.onlyGraph = onlyGraph;
    pass.onScreen = onScreen != 0;
    pass.cells = cells;
    const GlobalFormat& sheet = cells->sheetDefaults();
    pass.gridWidth = sheet.hasGrid ? 1.0 : 0.0;

    const bool fullRedraw = onlyGraph == -1;
    try {
        pass.graphs.reserve(static_cast<std::size_t>(cells->graphCount()) + 5);
    } catch (const std::bad_alloc&) {
        return 0;
    }
    pass.collectGraphs();

    // A chart over most of the rectangle hides the cells and the graphs
    // behind it: only the rest is painted under it.
    if (mayPieceTogether && fullRedraw && pass.onScreen && isWholeNumber(rect.x) && isWholeNumber(rect.y) && isWholeNumber(rect.width) &&
        isWholeNumber(rect.height)) {
        std::size_t front = 0;
        const VRect hidden = hiddenPart(pass, front);
        if (hidden.width > 0.0 && wholePixelGrid()) {
            const VRect pieces[4] = {
                {rect.x, rect.y, rect.width, hidden.y - rect.y},
                {rect.x, hidden.maxY(), rect.width, rect.maxY() - hidden.maxY()},
                {rect.x, hidden.y, hidden.x - rect.x, hidden.height},
                {hidden.maxX(), hidden.y, rect.maxX() - hidden.maxX(), hidden.height},
            };
            for (const VRect& piece : pieces)
                if (piece.width > 0.0 && piece.height > 0.0)
                    if (paintSheet(piece, ul, lr, selectedGraph, onlyGraph, onScreen, cells, false) == 0) return 0;
            dpsc->gsave();
            dpsc->rectclip(f(hidden.x), f(hidden.y), f(hidden.width), f(hidden.height));
            pass.paintGraphs(0, true, front);
            dpsc->grestore();
            dpsc->flush();
            return -1;
        }
    }

    PainterBlankCell blank(cells);
    // The working data first, so that a rectangle too large for memory
    // draws nothing rather than half a sheet.
    std::unique_ptr<CellTextBuffers> buffers;
    try {
        if (fullRedraw) {
            buffers = std::make_unique<CellTextBuffers>();
            CellAddress first = ul;
            CellAddress second = lr;
            sortRange(first, second);
            pass.layout.build(rect, cells, &blank.cell, first, second);
        }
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

}  // namespace

int drawSheet(const VRect& rect, CellAddress ul, CellAddress lr, int selectedGraph, int onlyGraph, int onScreen,
              Cells* cells) {
    if (!cells || !dpsc || !cells->shouldDraw()) return 0;
    return paintSheet(rect, ul, lr, selectedGraph, onlyGraph, onScreen, cells, true);
}

}  // namespace vorn
