// The format commands of the sheet view: outline borders, fonts, colours
// and patterns dropped on cells, and moving by pages.
#include "view/SheetView.h"

#include "engine/Cells.h"
#include "engine/FontProvider.h"
#include "engine/Graph.h"
#include "engine/Sheet.h"
#include "engine/SystemInfo.h"
#include "engine/pFont.h"
#include "view/drawing/QtFontNames.h"
#include "workbook/GraphInspectorHook.h"
#include "workbook/WorkbookMgr.h"

#include <QApplication>
#include <QColor>

#include <algorithm>

namespace vorn {

// Puts formats on whatever lies under a window point and scrolls the sheet by pages. The border
// commands only pass an outline code to the workbook manager. A dropped font, colour or pattern
// goes first to a graph found at the point; failing that, dropTarget turns the point into a range
// of cells and the manager formats it. Colours and patterns handed over by a widget have their
// point converted to window coordinates first.
SheetView* SheetView::noBorder(QObject*) {
    if (wrkbookMgr) wrkbookMgr->outlineBorder(0);
    return this;
}

SheetView* SheetView::thinBorder(QObject*) {
    if (wrkbookMgr) wrkbookMgr->outlineBorder(1);
    return this;
}

SheetView* SheetView::thickBorder(QObject*) {
    if (wrkbookMgr) wrkbookMgr->outlineBorder(2);
    return this;
}

// A drop inside the selection formats the whole selection, a drop elsewhere only the cell under
// it. The far edges do not count: a selection from x 100 to 180 takes a drop at 100 but not at
// 180. True also tells the caller that the sheet and the manager exist, so the accept methods use
// wrkbookMgr without a test of their own.
bool SheetView::dropTarget(const QPoint& windowPoint, CellAddress& start, CellAddress& end) {
    if (!theSheet || !wrkbookMgr) return false;
    const QPoint local = window() ? mapFrom(window(), windowPoint) : windowPoint;
    const VPoint point{double(local.x()), double(local.y())};
    VRect selection{};
    // With no range selected the rectangle keeps its zero size and fails the test below.
    if (!upperLeft.isNone() && !lowerRight.isNone()) theSheet->getRectForRange(&selection, upperLeft, lowerRight);
    const bool inside = selection.width > 0 && selection.height > 0 && point.x >= selection.minX() &&
                        point.x < selection.maxX() && point.y >= selection.minY() && point.y < selection.maxY();
    if (inside) {
        start = upperLeft;
        end = lowerRight;
    } else {
        start = end = theSheet->pointToAddress(point);
    }
    return !start.isNone();
}

// On a hit, local ends up in the graph's own coordinates, as the setGraphTo calls receive it; on a
// miss it stays in view coordinates. The search passes -1, the value for no selection, so the
// selected graph has no say in it.
Graph* SheetView::graphAtDrop(const QPoint& windowPoint, VPoint& local) {
    if (!theSheet) return nullptr;
    const QPoint at = window() ? mapFrom(window(), windowPoint) : windowPoint;
    local = VPoint{double(at.x()), double(at.y())};
    Graph* graph = theSheet->cells.findGraphAt(local, -1);
    if (graph) graph->convertPointToLocal(local);
    return graph;
}

// The inspector is reloaded only for the selected graph, so a drop on another graph leaves it as
// it is.
void SheetView::graphDropDone(int number) {
    redrawGraphFrame(number);
    if (number == selectedGraph) showGraphInInspector(theSheet, number);
}

bool SheetView::dropOnBackground() { return QApplication::keyboardModifiers() & Qt::AltModifier; }

SheetView* SheetView::acceptFont(const QFont& font, const QPoint& windowPoint) {
    const std::string name = postScriptNameOf(font);
    const float size = pointSizeOf(font);
    // A font without a name or a usable size is refused as a whole drop.
    if (name.empty() || !isUsableFontSize(size)) {
        doBeep();
        return this;
    }
    pFont handle;
    handle.init();
    if (const FontHandle* named = FontProvider::current().fontNamed(name, size)) handle.setSystemFont(named);
    VPoint local;
    if (Graph* graph = graphAtDrop(windowPoint, local)) {
        const int number = graph->graphNumber;
        theSheet->setGraphToFont(number, &handle, local);
        graphDropDone(number);
        return this;
    }
    CellAddress start, end;
    if (!dropTarget(windowPoint, start, end)) return this;
    wrkbookMgr->dropFont(start, end, handle);
    return this;
}

SheetView* SheetView::acceptColor(const QColor& color, const QPoint& windowPoint) {
    const QColor rgb = color.toRgb();
    RGBAColor converted{float(rgb.redF()), float(rgb.greenF()), float(rgb.blueF()), float(rgb.alphaF()),
                        color.isValid()};
    return acceptTbColor(TbColorConvertFrom(converted), windowPoint);
}

SheetView* SheetView::acceptTbColor(ColorWord color, const QPoint& windowPoint) {
    VPoint local;
    if (Graph* graph = graphAtDrop(windowPoint, local)) {
        const int number = graph->graphNumber;
        theSheet->setGraphToColor(number, color, local);
        graphDropDone(number);
        return this;
    }
    CellAddress start, end;
    if (!dropTarget(windowPoint, start, end)) return this;
    wrkbookMgr->dropColor(start, end, color, dropOnBackground());
    return this;
}

SheetView* SheetView::acceptPattern(int pattern, const QPoint& windowPoint) {
    VPoint local;
    if (Graph* graph = graphAtDrop(windowPoint, local)) {
        const int number = graph->graphNumber;
        theSheet->setGraphToPattern(number, pattern, local);
        graphDropDone(number);
        return this;
    }
    CellAddress start, end;
    if (!dropTarget(windowPoint, start, end)) return this;
    wrkbookMgr->dropPattern(start, end, pattern, dropOnBackground());
    return this;
}

// A null from, or this view itself, means the point is already in view coordinates. Otherwise from
// must be in the same window, as mapTo needs an ancestor: point (3, 4) in a widget at (50, 20) of
// the window comes out as (53, 24).
QPoint SheetView::windowPointFrom(const QPoint& point, const QWidget* from) const {
    const QPoint local = from && from != this ? mapFrom(window(), from->mapTo(window(), point)) : point;
    return window() ? mapTo(window(), local) : local;
}

SheetView* SheetView::gotColor(ColorWord color, const QPoint& point, const QWidget* from) {
    // Only while the entry field sits on the sheet: it then covers the cell
    // that the colour is meant for.
    if (editorOnSheet) acceptTbColor(color, windowPointFrom(point, from));
    return this;
}

SheetView* SheetView::gotPattern(int pattern, const QPoint& point, const QWidget* from) {
    if (editorOnSheet) acceptPattern(pattern, windowPointFrom(point, from));
    return this;
}

// Tags 0 to 3 scroll one visible width or height left, right, up or down; 4 moves the cell
// instead. Another tag shifts nothing but still aligns the view to a cell corner.
SheetView* SheetView::movePage(int tag) {
    if (!theSheet) return this;
    if (tag == 4) return moveCellBy(kHomeDelta, kHomeDelta);
    VRect visible = visibleRect();
    switch (tag) {
    case 0: visible.x -= visible.width; break;
    case 1: visible.x += visible.width; break;
    case 2: visible.y -= visible.height; break;
    case 3: visible.y += visible.height; break;
    default: break;
    }
    // A page past the start stops at zero: from y 300 with a height of 500, tag 2 gives -200 and
    // so 0.
    const VPoint origin{std::max(visible.x, 0.0), std::max(visible.y, 0.0)};
    VRect cell{};
    theSheet->getRectForCell(&cell, theSheet->pointToAddress(origin));
    // The cell's corner goes to the corner of the view, as a page move
    // shows a page beginning at that cell.
    scrollRectToVisible(VRect{cell.x, cell.y, visible.width, visible.height});
    return this;
}

}  // namespace vorn
