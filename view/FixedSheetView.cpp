/*
 * Paints a frozen pane and turns presses on its split bars into drags of the enclosing
 * SyncScrollView. Painting and hit testing both go by the part of the pane its parent leaves
 * visible, so a bar is found exactly where it is drawn. A press on a bar starts the drag, moves
 * feed it and the left button's release ends it, with points mapped to the scroll view's
 * coordinates first.
 */
#include "view/FixedSheetView.h"

#include "engine/Sheet.h"
#include "engine/SystemInfo.h"
#include "platform/dps/PainterContext.h"
#include "view/drawing/DPSChat.h"
#include "view/drawing/DrawingGlobals.h"
#include "view/drawing/ScreenPainting.h"
#include "view/SheetPainter.h"
#include "view/SyncScrollView.h"
#include "view/ViewCursors.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

namespace vorn {

namespace {

SyncScrollView* scrollViewOf(const QWidget* view) {
    for (QWidget* w = view->parentWidget(); w; w = w->parentWidget())
        if (auto* scroll = dynamic_cast<SyncScrollView*>(w)) return scroll;
    return nullptr;
}

// The right and bottom edges are outside, so a bar from x 96 to 100 takes 96 but not 100.
bool contains(const VRect& r, const QPointF& p) {
    return p.x() >= r.x && p.x() < r.maxX() && p.y() >= r.y && p.y() < r.maxY();
}

}  // namespace

FixedSheetView::FixedSheetView(const QRect& frame, Sheet* sheet, int type, QWidget* parent)
    : QWidget(parent), theSheet_(sheet), type_(type) {
    setGeometry(frame);
    setFocusPolicy(Qt::NoFocus);
    setAcceptDrops(false);
    // Without tracking, Qt sends moves only while a button is down, and the cursor could not
    // change over a bar.
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void FixedSheetView::setSheet(Sheet* sheet) {
    theSheet_ = sheet;
    update();
}

// Mapping the parent's origin into the pane gives the visible corner: a tall pane at y -30 in a
// parent 100 high shows y 30 to 130. When nothing is visible the result is a zero rectangle, which
// the bar methods test for.
VRect FixedSheetView::visibleRect() const {
    QRect visible = rect();
    if (parentWidget()) visible &= QRect(mapFromParent(QPoint(0, 0)), parentWidget()->size());
    if (visible.isEmpty()) return VRect{};
    return VRect{double(visible.x()), double(visible.y()), double(visible.width()), double(visible.height())};
}

VRect FixedSheetView::rightBarRect() const {
    const VRect v = visibleRect();
    if (v.isEmpty()) return VRect{};
    return VRect{v.maxX() - kBarWidth, v.y, kBarWidth, v.height};
}

VRect FixedSheetView::bottomBarRect() const {
    const VRect v = visibleRect();
    if (v.isEmpty()) return VRect{};
    return VRect{v.x, v.maxY() - kBarWidth, v.width, kBarWidth};
}

VRect FixedSheetView::syncBarRect() const { return type_ == 1 ? rightBarRect() : bottomBarRect(); }

// The bottom bar is tested first, so in the corner pane the square where both bars cross counts as
// the horizontal one.
int FixedSheetView::barAt(const QPointF& point) const {
    if (type_ != 1 && contains(bottomBarRect(), point)) return 1;
    if (type_ != 0 && contains(rightBarRect(), point)) return 0;
    return -1;
}

void FixedSheetView::drawRect(const VRect& r) {
    if (!dpsc) return;
    if (theSheet_) {
        const DrawingContext* context = DrawingContext::current();
        const int onScreen = !context || context->isDrawingToScreen() ? 1 : 0;
        drawSheet(r, CellAddress::none(), CellAddress::none(), -1, -1, onScreen, &theSheet_->cells);
    }
    dpsc->setcolor(0);
    // The bars come after the cells so that they cover them; a bar this type lacks is passed as an
    // empty rectangle and skipped.
    for (const VRect& bar : {type_ != 0 ? rightBarRect() : VRect{}, type_ != 1 ? bottomBarRect() : VRect{}}) {
        if (!bar.isEmpty()) dpsc->rectfill(float(bar.x), float(bar.y), float(bar.width), float(bar.height));
    }
    dpsc->flush();
}

void FixedSheetView::changedSizes() { repaint(); }

// The bar stays at the edge of the visible part while the pane scrolls
// under it.
void FixedSheetView::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    update();
}

void FixedSheetView::paintEvent(QPaintEvent* event) {
    paintDirtyRectThroughDps(*this, *event, [this](const VRect& dirty) { drawRect(dirty); });
}

void FixedSheetView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    SyncScrollView* scroll = scrollViewOf(this);
    const int direction = barAt(event->position());
    if (!scroll || direction < 0) {
        doBeep();
        return;
    }
    dragging_ = true;
    scroll->dragSyncWindow(mapTo(scroll, event->position().toPoint()), direction);
}

void FixedSheetView::mouseMoveEvent(QMouseEvent* event) {
    // Once a drag has begun, moves go to the scroll view even off the bar, and the cursor is left
    // as it was.
    if (dragging_) {
        if (SyncScrollView* scroll = scrollViewOf(this)) scroll->moveSyncDrag(mapTo(scroll, event->position().toPoint()));
        return;
    }
    switch (barAt(event->position())) {
    case 1: setCursor(viewCursor(3)); break;
    case 0: setCursor(viewCursor(0)); break;
    default: unsetCursor(); break;
    }
}

void FixedSheetView::mouseReleaseEvent(QMouseEvent* event) {
    if (!dragging_ || event->button() != Qt::LeftButton) return;
    dragging_ = false;
    if (SyncScrollView* scroll = scrollViewOf(this)) scroll->endSyncDrag(mapTo(scroll, event->position().toPoint()));
}

}  // namespace vorn
