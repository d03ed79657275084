// Graph objects on the sheet: selecting one, the press, move and release
// that move or resize it by its knobs with a rubber band (undoable), the
// click that runs a command button, and its stacking order. The rubber band is drawn into the window's instance
// overlay, so the cells are not painted again while the pointer moves.

#include "view/SheetView.h"

#include "engine/Cells.h"
#include "engine/Graph.h"
#include "engine/Sheet.h"
#include "view/GraphFrameDrag.h"
#include "view/InstanceOverlay.h"
#include "workbook/FileUndoGroup.h"
#include "workbook/GraphInspectorHook.h"

#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace vorn {

namespace {

// Turns a press, drag and release on a graph into one change of its frame or line ends. The press
// records the graph, the knob and the starting point; each drag only works out a proposal in gRect
// or in lineFirst_ and lineSecond_ and draws it as a band. The graph itself keeps its place until
// the release, which files the undo step and then commits the proposal. While pressedButton_ is
// not -1 the same gesture is a button click instead.
constexpr const char* kUndoDragGraph = "Undo Drag Graph";
constexpr const char* kRedoDragGraph = "Redo Drag Graph";
const QColor kBandColor(0xaa, 0xaa, 0xaa);

VPoint pointOf(const QMouseEvent* event) {
    const QPointF at = event->position();
    return VPoint{at.x(), at.y()};
}

// The body knob of a line moves the whole line, so it is treated like a frame drag; the other
// knobs move a single end.
bool isLineEndKnob(const Graph* graph, int knob) { return graph && graph->type == kGraphLine && knob != kKnobBody; }

// One routine serves all sheet views; while it is null a click on a button runs nothing.
SheetButtonRoutine buttonRoutine = nullptr;
// A press on a command button that moves no further than this is a click.
constexpr double kClickSlop = 3.0;

}  // namespace

// Returns the routine it replaces, so that a caller can put it back later.
SheetButtonRoutine setSheetButtonRoutine(SheetButtonRoutine routine) {
    const SheetButtonRoutine old = buttonRoutine;
    buttonRoutine = routine;
    return old;
}

SheetView* SheetView::selectGraphNumber(int number) {
    selectedGraph = number;
    update();
    showGraphInInspector(theSheet, number);
    return this;
}

SheetView* SheetView::graphInspector(QObject*) {
    openGraphInspector();
    if (selectedGraph != -1) showGraphInInspector(theSheet, selectedGraph);
    return this;
}

// The button is looked up by number, and the number is cleared even if the graph is no longer
// found. Does nothing when no button is down, so a new press can call it unconditionally.
void SheetView::releaseButton() {
    if (pressedButton_ == -1) return;
    if (Graph* button = theSheet ? theSheet->cells.findGraph(pressedButton_) : nullptr) button->pressed = false;
    redrawGraphFrame(pressedButton_);
    pressedButton_ = -1;
}

// Repaints 4 units beyond the frame on each side, for what is drawn just outside it: a frame at
// 10, 10 of 100 by 50 repaints 108 by 58 from 6, 6.
void SheetView::redrawGraphFrame(int number) {
    VRect frame;
    if (theSheet && theSheet->cells.getRectForGraph(frame, number))
        setNeedsDisplayInRect(VRect{frame.x - 4.0, frame.y - 4.0, frame.width + 8.0, frame.height + 8.0});
}

SheetView* SheetView::sendToBack(QObject*) {
    if (!theSheet || selectedGraph == -1) return this;
    theSheet->cells.sendGraphToBack(selectedGraph);
    redrawGraphFrame(selectedGraph);
    return this;
}

SheetView* SheetView::bringToFront(QObject*) {
    if (!theSheet || selectedGraph == -1) return this;
    theSheet->cells.bringGraphToFront(selectedGraph);
    redrawGraphFrame(selectedGraph);
    return this;
}

Graph* SheetView::findGraphAt(const VPoint& point) {
    return theSheet ? theSheet->cells.findGraphAt(point, selectedGraph) : nullptr;
}

// The chart measures y upwards from the bottom of the frame, the view downwards from its top: with
// the frame at y 100, height 50, a chart y of 10 becomes 140. It reads dGraph, which must be set
// first; 0 asks for the first end, another value for the second.
VPoint SheetView::lineEnd(int which) const {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    if (dGraph && dGraph->chart) dGraph->chart->getLineCoord(x1, y1, x2, y2);
    const VRect& f = dGraph ? dGraph->frame : VRect{};
    return which == 0 ? VPoint{f.x + x1, f.y + f.height - y1} : VPoint{f.x + x2, f.y + f.height - y2};
}

bool SheetView::graphMouseDown(QMouseEvent* event) {
    const VPoint at = pointOf(event);
    Graph* graph = findGraphAt(at);
    if (!graph) return false;
    dGraph = graph;
    const int number = graph->graphNumber;
    // Taken before the selection changes, because the button test below needs to know how things
    // stood before this press.
    const bool wasSelected = selectedGraph == number;
    if (!wasSelected) selectGraphNumber(number);
    else showGraphInInspector(theSheet, number);
    VPoint local = at;
    graph->convertPointToLocal(local);
    isCorner = graph->corner(local);
    releaseButton();
    // A command button goes down under the press; its knobs resize it only
    // once it is selected, and a double click opens the inspector instead.
    if (graph->type == kGraphButton && event->type() != QEvent::MouseButtonDblClick &&
        (isCorner == kKnobBody || !wasSelected)) {
        // A press on a knob of an unselected button counts as a press on its body, so pulling it
        // away moves the button and does not resize it.
        isCorner = kKnobBody;
        graph->pressed = true;
        pressedButton_ = number;
        redrawGraphFrame(number);
    }
    fnp = at;
    lnp = at;
    gRect = graph->frame;
    if (graph->type == kGraphLine) {
        lineFirst_ = lineEnd(0);
        lineSecond_ = lineEnd(1);
    }
    moveGraph = 1;
    drawRubberBand();
    if (event->type() == QEvent::MouseButtonDblClick) {
        openGraphInspector();
        showGraphInInspector(theSheet, number);
    }
    return true;
}

bool SheetView::graphMouseDragged(QMouseEvent* event) {
    if (!moveGraph) return false;
    const VPoint at = pointOf(event);
    if (at == lnp || !theSheet || !theSheet->cells.findGraph(dGraph ? dGraph->graphNumber : -1)) return true;
    lnp = at;
    if (pressedButton_ != -1) {
        // The limit holds for each axis by itself: from (100, 100), a move to (103, 97) is still a
        // click, one to (104, 100) is not. Once released here, the button stays up even if the
        // pointer returns.
        if (std::fabs(at.x - fnp.x) <= kClickSlop && std::fabs(at.y - fnp.y) <= kClickSlop) return true;
        // Pulled away, the press moves the button and runs nothing.
        releaseButton();
    }
    // Each move starts again from the graph's unchanged frame and the press point, so errors do
    // not add up along the drag.
    gRect = dGraph->frame;
    if (isLineEndKnob(dGraph, isCorner)) {
        // The pressed end follows the pointer; the other stays.
        lineFirst_ = lineEnd(0);
        lineSecond_ = lineEnd(1);
        (isCorner == kKnobTopLeft ? lineFirst_ : lineSecond_) = at;
    } else {
        gRect = changeRect(gRect, isCorner, fnp, at, VRect{0, 0, double(width()), double(height())});
        if (dGraph->type == kGraphLine) {
            // Both ends take the shift that the frame got, which keeps the line's length and
            // slope: a frame going from x 40 to 70 moves each end by 30.
            const double dx = gRect.x - dGraph->frame.x, dy = gRect.y - dGraph->frame.y;
            lineFirst_ = lineEnd(0);
            lineSecond_ = lineEnd(1);
            lineFirst_.x += dx, lineFirst_.y += dy, lineSecond_.x += dx, lineSecond_.y += dy;
        }
    }
    // Scrolling comes before drawing, since the band is placed and clipped by the view's current
    // offset and visible part.
    scrollRectToVisible(VRect{at.x - 5.0, at.y - 5.0, 10.0, 10.0});
    drawRubberBand();
    return true;
}

bool SheetView::graphMouseUp(QMouseEvent*) {
    if (!moveGraph) return false;
    moveGraph = 0;
    eraseRubberBand();
    if (InstanceOverlay* overlay = dragOverlay()) overlay->clear();
    if (pressedButton_ != -1) {
        // Copied because releaseButton resets pressedButton_ to -1.
        const int number = pressedButton_;
        releaseButton();
        const Graph* button = theSheet ? theSheet->cells.findGraph(number) : nullptr;
        // The command may close this window: nothing of the view is used
        // after it.
        if (button && buttonRoutine) buttonRoutine(*this, *button);
        return true;
    }
    if (!theSheet || !dGraph) return true;
    Graph* graph = theSheet->cells.findGraph(dGraph->graphNumber);
    if (graph != dGraph) return true;
    const int number = graph->graphNumber;
    if (isLineEndKnob(graph, isCorner)) {
        const VPoint first = lineEnd(0), second = lineEnd(1);
        // A release with nothing moved files no undo step and leaves the sheet unmarked.
        if (first == lineFirst_ && second == lineSecond_) return true;
        if (undoManager)
            fileUndoGroup(*undoManager, kUndoDragGraph, kRedoDragGraph,
                          [this, number, first, second] { setLineGraphEnds(number, first, second); });
        theSheet->cells.setLineGraphLocation(number, lineFirst_.x, lineFirst_.y, lineSecond_.x, lineSecond_.y, 1);
        theSheet->setChanged(1);
        return true;
    }
    const VRect old = graph->frame;
    if (gRect == old) return true;
    if (undoManager)
        fileUndoGroup(*undoManager, kUndoDragGraph, kRedoDragGraph, [this, number, old] { setGraphToRect(number, old); });
    theSheet->setGraphToFrame(number, gRect, 1);
    return true;
}

// Undo and redo both run through here: each call first files the present frame as its own reverse.
// After a drag from A to B, undo sets A and files B, and redo sets B and files A. A graph that is
// gone is skipped.
void SheetView::setGraphToRect(int number, const VRect& rect) {
    if (!theSheet) return;
    Graph* graph = theSheet->cells.findGraph(number);
    if (!graph) return;
    const VRect present = graph->frame;
    if (undoManager)
        fileUndoGroup(*undoManager, kUndoDragGraph, kRedoDragGraph,
                      [this, number, present] { setGraphToRect(number, present); });
    theSheet->setGraphToFrame(number, rect, 1);
}

void SheetView::setLineGraphEnds(int number, const VPoint& first, const VPoint& second) {
    if (!theSheet) return;
    Graph* graph = theSheet->cells.findGraph(number);
    if (!graph || graph->type != kGraphLine) return;
    // lineEnd reads dGraph, so the graph is lent to it for two calls and the pressed one is then
    // put back.
    Graph* pressed = dGraph;
    dGraph = graph;
    const VPoint presentFirst = lineEnd(0), presentSecond = lineEnd(1);
    dGraph = pressed;
    if (undoManager)
        fileUndoGroup(*undoManager, kUndoDragGraph, kRedoDragGraph, [this, number, presentFirst, presentSecond] {
            setLineGraphEnds(number, presentFirst, presentSecond);
        });
    theSheet->cells.setLineGraphLocation(number, first.x, first.y, second.x, second.y, 1);
    theSheet->setChanged(1);
}

void SheetView::drawRubberBand() {
    InstanceOverlay* overlay = dragOverlay();
    if (!overlay || !dGraph) return;
    overlay->begin();
    const QPoint offset = mapTo(overlay->parentWidget(), QPoint(0, 0));
    const QRect before = bandShown_;
    QPainter painter(&overlay->layer());
    // Only what the last band covered is taken away.
    if (!bandShown_.isNull()) {
        // Clear mode wipes the pixels; painting a transparent colour over them in the normal mode
        // would leave the old band. It is done before the translate because bandShown_ is already
        // in layer coordinates.
        painter.setCompositionMode(QPainter::CompositionMode_Clear);
        painter.fillRect(bandShown_, Qt::transparent);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    }
    painter.translate(offset);
    const VRect visible = visibleRect();
    painter.setClipRect(QRectF(visible.x, visible.y, visible.width, visible.height));
    painter.setPen(QPen(kBandColor, 1.0));
    painter.setBrush(Qt::NoBrush);
    QRectF covered;
    if (dGraph->type == kGraphLine) {
        const QPointF a(lineFirst_.x, lineFirst_.y), b(lineSecond_.x, lineSecond_.y);
        painter.drawLine(a, b);
        // The second end may lie left of or above the first, which would give a negative size
        // without normalizing.
        covered = QRectF(a, b).normalized();
    } else {
        covered = QRectF(gRect.x, gRect.y, gRect.width, gRect.height);
        painter.drawRect(covered);
    }
    painter.end();
    // The 2 extra units take in the pen's width, so the next erase leaves no trace: a band from 10
    // to 50 is remembered as 8 to 52, before the offset.
    bandShown_ = covered.adjusted(-2, -2, 2, 2).toAlignedRect().translated(offset);
    overlay->showDrawn(before.united(bandShown_));
}

// Forgetting bandShown_ makes the next drawRubberBand start with nothing to wipe.
void SheetView::eraseRubberBand() {
    InstanceOverlay* overlay = dragOverlay();
    bandShown_ = QRect();
    if (overlay && overlay->isActive()) overlay->layer().fill(Qt::transparent);
}

}  // namespace vorn
