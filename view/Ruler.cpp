/*
 * Turns mouse events on a heading strip into selections, resizes, fits and splits. mouseDown sorts
 * a press by place: first the split bar, then an edge, then the heading itself. A double click on
 * an edge fits at once; otherwise gesture_ holds the kind of drag, and moves and the release are
 * handled by it. Positions become row or column numbers through the sheet's size tables, in
 * numberAt and edgeAt. The enclosing scroll view carries out selections and splits, while a resize
 * shows only a line and a read-out until endResize writes the size to the sheet.
 */
#include "view/Ruler.h"

#include "engine/FontProvider.h"
#include "engine/Rounding.h"
#include "engine/Sheet.h"
#include "platform/dps/PainterContext.h"
#include "view/drawing/DPSChat.h"
#include "view/drawing/DrawingGlobals.h"
#include "view/drawing/ScreenPainting.h"
#include "view/InstanceOverlay.h"
#include "view/SizeReadout.h"
#include "view/SyncScrollView.h"
#include "view/ViewCursors.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace vorn {

namespace {

const FontHandle* labelFont() { return FontProvider::current().fontNamed("Helvetica-Bold", 12.0f); }

}  // namespace

Ruler::Ruler(const QRect& frame, int orientation, QWidget* parent) : QWidget(parent), orientation_(orientation) {
    setGeometry(frame);
    setFont(labelFont());
    borderWid_ = 1.0f;
    // Moves must arrive with no button down too, or the cursor would not change as the pointer
    // passes over an edge.
    setMouseTracking(true);
    // Qt erases nothing before such a widget paints, so drawRect has to fill the whole dirty part.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

Ruler::~Ruler() = default;

void Ruler::setFont(const FontHandle* font) {
    font_ = font;
    // Kept as a positive distance whichever sign the font reports; 0 without a font.
    descender_ = font ? std::fabs(font->descender()) : 0.0f;
}

void Ruler::setFlipped(bool) { setFont(labelFont()); }

int Ruler::count() const {
    if (!sheet_) return 0;
    const GlobalFormat& g = sheet_->cells.sheetDefaults();
    return orientation_ == 1 ? g.numRows : g.numCols;
}

// Searched for at each call rather than stored; null when no ancestor is one, which callers have
// to check.
SyncScrollView* Ruler::scrollView() const {
    for (QWidget* w = parentWidget(); w; w = w->parentWidget())
        if (auto* scroll = dynamic_cast<SyncScrollView*>(w)) return scroll;
    return nullptr;
}

void Ruler::paintEvent(QPaintEvent* event) {
    paintDirtyRectThroughDps(*this, *event, [this](const VRect& dirty) { drawRect(dirty); });
}

void Ruler::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    resetCursorRects();
}

// A move within the parent changes which part is visible even though the size stays the same.
void Ruler::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    resetCursorRects();
}

void Ruler::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    resetCursorRects();
}

void Ruler::resetCursorRects() {
    // Emptied first, so the early returns leave a zone that contains() matches at no point.
    syncBarRect_ = VRect{};
    if (!hasCursorRects()) return;
    // The part of the ruler its clip view shows.
    QRect visible = rect();
    // The parent's origin is mapped into ruler coordinates: a ruler at x = -200 in a parent 300
    // wide is visible from 200 to 500.
    if (parentWidget()) visible &= QRect(mapFromParent(QPoint(0, 0)), parentWidget()->size());
    if (visible.isEmpty()) return;
    const VRect v{double(visible.x()), double(visible.y()), double(visible.width()), double(visible.height())};
    if (orientation_ == 1) {
        // Ruler::width() is a static that hides the widget's own, hence the explicit
        // QWidget::width().
        syncBarRect_ = VRect{QWidget::width() - double(borderWid_), v.y, double(borderWid_), v.height};
    } else {
        syncBarRect_ = VRect{v.x, height() - double(borderWid_), v.width, double(borderWid_)};
    }
}

namespace {

// Left and top borders count as inside, right and bottom do not, so an empty rectangle holds no
// point.
bool contains(const VRect& r, const QPointF& p) {
    return p.x() >= r.x && p.x() < r.maxX() && p.y() >= r.y && p.y() < r.maxY();
}

// Casting a double beyond the 64-bit range is undefined, so large values are held at 9.0e18. The
// negated test also catches NaN, which gives 0 like a hugely negative value.
std::int64_t roundedPosition(double coordinate) {
    const double r = vornrint(coordinate);
    if (!(r > -9.0e18)) return 0;
    if (r > 9.0e18) return static_cast<std::int64_t>(9.0e18);
    return static_cast<std::int64_t>(r);
}

}  // namespace

// Needs a sheet; callers check sheet_ first. With columns 50 wide, position 50 may come back from
// the table as column 0, but 50 >= 0 + 50 moves it on to column 1. The walk stops at the last
// heading, so a position past the end still gives that one.
int Ruler::numberAt(std::int64_t position) {
    Size& table = orientation_ == 1 ? sheet_->cells.rowSizes() : sheet_->cells.columnSizes();
    // The table gives a position on a boundary to the row or column that
    // ends there; a heading starts at its first point, so it belongs to the
    // next visible one.
    int n = table.numOf(position);
    const int last = std::max(count() - 1, 0);
    std::int64_t start = 0;
    int size = 0;
    table.startAndSize(n, start, size);
    while (position >= start + size && n < last) {
        ++n;
        table.startAndSize(n, start, size);
    }
    return n;
}

int Ruler::edgeAt(double position) {
    if (!sheet_) return -2;
    Size& table = orientation_ == 1 ? sheet_->cells.rowSizes() : sheet_->cells.columnSizes();
    const std::int64_t p = roundedPosition(position);
    const int c = numberAt(p);
    if (c < 0 || c > count()) return -2;
    std::int64_t start = 0;
    int size = 0;
    table.startAndSize(c, start, size);
    // Three positions catch an edge. With columns 0 and 1 both 50 wide, 50 and 51 are caught here
    // and 49 by the test further down, and all give column 0. Position 0 gives -1, as nothing lies
    // before it. This test comes first, so in a column 1 or 2 wide the edge before it wins.
    if (p == start || (p == start + 1 && c != 0)) {
        // The edge at the start of a row or column is the far edge of the
        // visible one before it.
        int e = c - 1;
        while (e >= 0 && table.isHidden(e)) --e;
        return e;
    }
    if (p == start + size - 1) return c;
    return -1;
}

// ---- mouse

void Ruler::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    mouseDown(event);
}

void Ruler::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    mouseDown(event);
}

void Ruler::mouseDown(QMouseEvent* event) {
    // The parent may have been resized since, which changes the visible part without any event
    // reaching the ruler.
    resetCursorRects();
    const QPointF p = event->position();
    SyncScrollView* scroll = scrollView();
    if (contains(syncBarRect_, p)) {
        if (!scroll) return;
        gesture_ = Gesture::SplitBar;
        // The scroll view works in its own coordinates. mapTo needs an ancestor, which
        // scrollView() guarantees by walking up the parents.
        scroll->dragSyncWindow(mapTo(scroll, p.toPoint()), orientation_ == 1 ? 0 : 1);
        return;
    }
    const int edge = edgeAt(along(p));
    // This also stops a ruler with no sheet, before startResize and numberAt use sheet_ unchecked.
    if (edge == -2) return;
    // Qt sends a double click in place of the second press, so away from an edge it has to start a
    // selection as a press does.
    const bool doubleClick = event->type() == QEvent::MouseButtonDblClick;
    if (edge >= 0) {
        if (doubleClick) {
            bestFit(edge, event->modifiers());
        } else {
            startResize(edge, p);
        }
        return;
    }
    startSelect(numberAt(roundedPosition(along(p))));
}

void Ruler::mouseMoveEvent(QMouseEvent* event) {
    const QPointF p = event->position();
    switch (gesture_) {
    case Gesture::SplitBar:
        if (SyncScrollView* scroll = scrollView()) scroll->moveSyncDrag(mapTo(scroll, p.toPoint()));
        return;
    case Gesture::Resize: followResize(p); return;
    case Gesture::Select: followSelect(p); return;
    case Gesture::None: break;
    }
    if (!hasCursorRects()) {
        unsetCursor();
        return;
    }
    // The zones of the cursors: the split bar, and 3 points around each
    // edge, which are where a press grabs it.
    resetCursorRects();
    if (contains(syncBarRect_, p)) {
        setCursor(viewCursor(orientation_ == 1 ? 0 : 3));
        return;
    }
    const double across = orientation_ == 1 ? p.x() : p.y();
    // The edge cursor ends 4 points short of the border next to the cells: on a column ruler 18
    // high, y must be below 14.
    const double limit = (orientation_ == 1 ? QWidget::width() : height()) - 4.0;
    if (across < limit && edgeAt(along(p)) >= 0) {
        setCursor(viewCursor(orientation_ == 1 ? 2 : 1));
    } else {
        unsetCursor();
    }
}

void Ruler::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    const Gesture gesture = gesture_;
    // Cleared before the work below, so events arriving in the meantime find no drag running.
    gesture_ = Gesture::None;
    switch (gesture) {
    case Gesture::SplitBar:
        if (SyncScrollView* scroll = scrollView()) scroll->endSyncDrag(mapTo(scroll, event->position().toPoint()));
        return;
    case Gesture::Resize:
        // The release may lie beyond the last move, and endResize reads only linePosition_, so the
        // line is brought up to date first.
        followResize(event->position());
        endResize(event->modifiers());
        break;
    case Gesture::Select:
        followSelect(event->position());
        endSelect(event);
        break;
    case Gesture::None: return;
    }
    if (SyncScrollView* scroll = scrollView()) scroll->redisplay();
}

// ---- resize drag

void Ruler::setupWindow(const QPoint& point, int type, double value) {
    readout_ = std::make_unique<SizeReadout>(mapToGlobal(point), type, value);
}

void Ruler::updateWindow(double value) {
    if (readout_) readout_->updateValue(value);
}

void Ruler::cleanupWindow() { readout_.reset(); }

void Ruler::startResize(int edge, const QPointF& p) {
    Size& table = orientation_ == 1 ? sheet_->cells.rowSizes() : sheet_->cells.columnSizes();
    std::int64_t start = 0;
    int size = 0;
    table.startAndSize(edge, start, size);
    gesture_ = Gesture::Resize;
    edge_ = edge;
    edgeStart_ = static_cast<double>(start);
    edgeSize_ = size;
    edgeRight_ = vornrint(edgeStart_ + edgeSize_);
    // The line starts under the pointer, which may be a point off the edge itself.
    linePosition_ = along(p);
    setupWindow(p.toPoint(), orientation_, linePosition_ + edgeSize_ - edgeRight_);
    drawEdgeLine(linePosition_);
}

void Ruler::followResize(const QPointF& p) {
    double position = along(p);
    const double maxSize = orientation_ == 1 ? kMaxRowHeight : kMaxColumnWidth;
    // Since edgeRight_ - edgeSize_ is the start, this is the distance from start to pointer. A
    // column starting at 100 and 50 wide has its right edge at 150; dragged to 180 it gets 180 +
    // 50 - 150 = 80.
    double n = position + edgeSize_ - edgeRight_;
    // The position is held, not just the size, so the line stops at the limit too: with a start of
    // 100 it goes no lower than 101.
    if (n < kMinSize) position = edgeRight_ - edgeSize_ + kMinSize;
    if (n > maxSize) position = edgeRight_ - edgeSize_ + maxSize;
    n = position + edgeSize_ - edgeRight_;
    if (position != linePosition_) {
        // The old line has to go before linePosition_ is overwritten, as that is the only record
        // of where it was drawn.
        hideEdgeLine(linePosition_);
        drawEdgeLine(position);
        linePosition_ = position;
    }
    updateWindow(n);
}

void Ruler::endResize(Qt::KeyboardModifiers modifiers) {
    // The line and read-out are taken away before the early return, so they vanish even when no
    // size changes.
    if (SyncScrollView* scroll = scrollView()) scroll->clearInstanceDrawing();
    cleanupWindow();
    if (linePosition_ == edgeRight_ || !sheet_) return;
    const double n = linePosition_ + edgeSize_ - edgeRight_;
    CellAddress first;
    CellAddress last;
    rangeFor(edge_, modifiers, first, last);
    const int size = static_cast<int>(vornrint(n));
    if (orientation_ == 1) {
        sheet_->setRowSizeOfRange(size, first, last, 1);
    } else {
        sheet_->setColSizeOfRange(size, first, last, 1);
    }
}

// The line goes across the sheet view (light grey, at most 20000 points
// long) and across the ruler (white on the column ruler, black on the row
// ruler), both as instance drawing.
void Ruler::drawEdgeLine(double position) {
    SyncScrollView* scroll = scrollView();
    if (!scroll || !dpsc) return;
    const auto at = static_cast<float>(position);
    // The inner block ends this focus, flushing its drawing and showing the layer, before the
    // ruler's own focus opens.
    if (QWidget* document = scroll->documentView()) {
        InstanceFocus focus(document, scroll->overlay());
        dpsc->setinstance(1);
        dpsc->setcolor(0xaaaaaa);
        if (orientation_ == 1) {
            dpsc->rectfill(0, at, std::min(float(document->width()), 20000.0f), 1);
        } else {
            dpsc->rectfill(at, 0, 1, std::min(float(document->height()), 20000.0f));
        }
        dpsc->setinstance(0);
    }
    InstanceFocus focus(this, scroll->overlay());
    dpsc->setinstance(1);
    if (orientation_ == 1) {
        dpsc->setcolor(0);
        dpsc->rectfill(0, at, float(QWidget::width()), 1);
    } else {
        dpsc->setcolor(0xffffff);
        dpsc->rectfill(at, 0, 1, float(height()));
    }
    dpsc->setinstance(0);
}

void Ruler::hideEdgeLine(double position) {
    SyncScrollView* scroll = scrollView();
    if (!scroll || !dpsc) return;
    const auto at = static_cast<float>(position);
    // Each view gets its own focus, because the strip is given in that view's coordinates. The
    // document view may be null.
    for (QWidget* view : {scroll->documentView(), static_cast<QWidget*>(this)}) {
        if (!view) continue;
        InstanceFocus focus(view, scroll->overlay());
        if (orientation_ == 1) {
            dpsc->hideinstance(0, at, float(view->width()), 1);
        } else {
            dpsc->hideinstance(at, 0, 1, float(view->height()));
        }
    }
}

void Ruler::rangeFor(int edge, Qt::KeyboardModifiers modifiers, CellAddress& first, CellAddress& last) {
    const auto e = static_cast<std::uint32_t>(edge);
    // Starts as the single row or column, which stands whenever a test below returns early.
    first = last = orientation_ == 1 ? makeAddress(e, 0) : makeAddress(0, e);
    SyncScrollView* scroll = scrollView();
    if (!(modifiers & Qt::ControlModifier) || !scroll) return;
    CellAddress ul;
    CellAddress lr;
    scroll->currentRange(ul, lr);
    if (ul.isNone() || lr.isNone()) return;
    const std::uint32_t low = orientation_ == 1 ? rowOfAddress(ul) : colOfAddress(ul);
    const std::uint32_t high = orientation_ == 1 ? rowOfAddress(lr) : colOfAddress(lr);
    // The corners may come in either order, hence min and max. With columns 2 to 5 selected, edge
    // 4 takes the whole range and edge 6 only column 6.
    if (e < std::min(low, high) || e > std::max(low, high)) return;
    first = ul;
    last = lr;
}

void Ruler::bestFit(int edge, Qt::KeyboardModifiers modifiers) {
    if (!sheet_) return;
    CellAddress first;
    CellAddress last;
    rangeFor(edge, modifiers, first, last);
    if (orientation_ == 1) {
        sheet_->setMaxRowSizeOfRange(first, last, 1);
    } else {
        sheet_->setMaxColSizeOfRange(first, last, 1);
    }
    // A fit sets no gesture, so the release that follows returns early and would not redisplay.
    if (SyncScrollView* scroll = scrollView()) scroll->redisplay();
}

// ---- selection drag

CellAddress Ruler::farCorner(int number) const {
    const GlobalFormat& g = sheet_->cells.sheetDefaults();
    const auto n = static_cast<std::uint32_t>(number);
    if (orientation_ == 1) return makeAddress(n, static_cast<std::uint32_t>(std::max(g.numCols - 1, 0)));
    return makeAddress(static_cast<std::uint32_t>(std::max(g.numRows - 1, 0)), n);
}

void Ruler::startSelect(int number) {
    SyncScrollView* scroll = scrollView();
    // Leaves gesture_ at None, so the moves and release that follow select nothing.
    if (!scroll || !sheet_) return;
    gesture_ = Gesture::Select;
    selectFirst_ = selectLast_ = number;
    const auto n = static_cast<std::uint32_t>(number);
    const CellAddress ul = orientation_ == 1 ? makeAddress(n, 0) : makeAddress(0, n);
    scroll->setupSelect(ul, farCorner(number), ul);
}

void Ruler::followSelect(const QPointF& p) {
    SyncScrollView* scroll = scrollView();
    if (!scroll || !sheet_) return;
    const int number = numberAt(roundedPosition(along(p)));
    // Moves within one heading end here, without selecting or scrolling again.
    if (number == selectLast_) return;
    selectLast_ = number;
    // The sheet view scrolls the moving corner into view; that corner lies
    // on the sheet's last row (column), and a sweep across headings must
    // not take the cells there: only the position along the ruler follows.
    const QPoint before = scroll->contentOrigin();
    scroll->nextSelection(farCorner(number));
    const QPoint after = scroll->contentOrigin();
    // On the column ruler, an origin going from (0, 120) to (300, 900) is put back to (300, 120).
    const QPoint kept = orientation_ == 1 ? QPoint(before.x(), after.y()) : QPoint(after.x(), before.y());
    if (kept != after) scroll->scrollClipView(kept);
}

void Ruler::endSelect(QMouseEvent* event) {
    SyncScrollView* scroll = scrollView();
    if (!scroll || !sheet_) return;
    const auto n = static_cast<std::uint32_t>(selectFirst_);
    const CellAddress ul = orientation_ == 1 ? makeAddress(n, 0) : makeAddress(0, n);
    // The corners go over in the order of the sweep, so dragging from column 5 back to 2 passes 5
    // first.
    scroll->endSelection(ul, farCorner(selectLast_), event->modifiers(), false);
}

}  // namespace vorn
