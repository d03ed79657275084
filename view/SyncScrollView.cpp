/*
 * Keeps the rulers and frozen panes around a scrolled sheet lined up with it. A scroll bar move
 * enters at scrollContentsBy, which hands the bars' values to scrollClipView; that shifts the
 * visible rulers, the panes and the content to one shared origin, origin_. Changes of size go
 * through tile, which reserves viewport margins, lays the rulers and panes out in them and ends by
 * recomputing the scroll ranges. The ruler class and sizes must be set before a ruler is first
 * shown, because showRuler makes the rulers on demand.
 */
#include "view/SyncScrollView.h"

#include "engine/Sheet.h"
#include "view/ClipView.h"
#include "view/FixedRuler.h"
#include "view/FixedSheetView.h"
#include "view/InstanceOverlay.h"
#include "view/Ruler.h"

#include <QEvent>
#include <QResizeEvent>
#include <QScrollBar>

#include <algorithm>

namespace vorn {

// The content keeps its own size rather than being stretched to the viewport, so the scroll ranges
// can be derived from it. With both bars permanently on, the space left for cells does not change
// when the sheet grows or shrinks.
SyncScrollView::SyncScrollView(QWidget* parent) : QScrollArea(parent) {
    setWidgetResizable(false);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    horizontalScrollBar()->setSingleStep(kLineScroll);
    verticalScrollBar()->setSingleStep(kLineScroll);
    overlay_ = new InstanceOverlay(this);
}

SyncScrollView::~SyncScrollView() = default;

// ---- content and hooks

void SyncScrollView::setDocumentView(QWidget* view) {
    // Assigned before setWidget, which deletes the former widget and sets both bars to 0. That can
    // call scrollContentsBy at once, and scrollClipView moves document_, so it must not still
    // point to the deleted view.
    document_ = view;
    origin_ = QPoint(0, 0);
    setWidget(view);
    updateScrollRanges();
    tile();
}

// A hook that is set decides alone: if it answers null, sheet_ is not tried.
Sheet* SyncScrollView::sheet() const {
    if (hooks_.sheet) return hooks_.sheet();
    return sheet_;
}

CellAddress SyncScrollView::corner() const {
    if (hooks_.corner) return hooks_.corner();
    Sheet* s = sheet();
    if (!s) return CellAddress::none();
    return s->pointToAddress(VPoint{double(origin_.x()), double(origin_.y())});
}

void SyncScrollView::currentRange(CellAddress& start, CellAddress& end) const {
    if (hooks_.currentRange) return hooks_.currentRange(start, end);
    if (Sheet* s = sheet()) return s->getCurrentRange(&start, &end);
    start = end = CellAddress::none();
}

void SyncScrollView::setupSelect(CellAddress anchor, CellAddress moving, CellAddress onTopOf) {
    if (hooks_.setupSelect) hooks_.setupSelect(anchor, moving, onTopOf);
}

void SyncScrollView::nextSelection(CellAddress cell) {
    if (hooks_.nextSelection) hooks_.nextSelection(cell);
}

void SyncScrollView::endSelection(CellAddress anchor, CellAddress moving, Qt::KeyboardModifiers modifiers,
                                  bool shift) {
    if (hooks_.endSelection) hooks_.endSelection(anchor, moving, modifiers, shift);
}

QSize SyncScrollView::documentSize() const { return document_ ? document_->size() : QSize(0, 0); }

VRect SyncScrollView::documentVisibleRect() const {
    const QSize size = viewport()->size();
    return VRect{double(origin_.x()), double(origin_.y()), double(size.width()), double(size.height())};
}

void SyncScrollView::displaySheet(const VRect& rect) {
    if (!document_) return;
    // Rounds outward so that partly covered pixels are painted too: x 10.4 with width 5.2 becomes
    // 10 to 16. The painting happens before the call returns.
    document_->repaint(QRectF(rect.x, rect.y, rect.width, rect.height).toAlignedRect());
}

// ---- rulers

void SyncScrollView::setRulerWidths(float horizontal, float vertical) {
    horizontalRulerWidth_ = horizontal;
    verticalRulerWidth_ = vertical;
}

// The mode is a pair of bits, 1 for the column ruler and 2 for the row ruler. It is stored even
// while no ruler exists; makeRulers applies it again once they do.
void SyncScrollView::setRulerOrigin(int mode) {
    if (mode < 0 || mode > 3) return;
    rulerOrigin_ = mode;
    if ((mode & 1) && horRuler_) horRuler_->setFlipped(true);
    if ((mode & 2) && vertRuler_) vertRuler_->setFlipped(true);
}

// Each ruler is as long as the whole document, so it can be scrolled by the content's own
// coordinates. The clips start hidden to match the visibility flags, and showRuler reveals them. A
// ruler whose size is 0 is not made and its clip stays null.
SyncScrollView* SyncScrollView::makeRulers() {
    if (!rulerClass_ || (horizontalRulerWidth_ <= 0.0f && verticalRulerWidth_ <= 0.0f)) return nullptr;
    const QSize d = documentSize();
    if (horizontalRulerWidth_ > 0.0f) {
        hClipRuler_ = new ClipView(this);
        horRuler_ = rulerClass_(QRect(0, 0, d.width(), int(horizontalRulerWidth_)), 0);
        horRuler_->setSheet(sheet());
        hClipRuler_->setDocumentView(horRuler_);
        hClipRuler_->hide();
    }
    if (verticalRulerWidth_ > 0.0f) {
        vClipRuler_ = new ClipView(this);
        vertRuler_ = rulerClass_(QRect(0, 0, int(verticalRulerWidth_), d.height()), 1);
        vertRuler_->setSheet(sheet());
        vClipRuler_->setDocumentView(vertRuler_);
        vClipRuler_->hide();
    }
    setRulerOrigin(rulerOrigin_);
    rulersMade_ = true;
    return this;
}

// Only switches the clip and its flag; the caller must tile afterwards to give the ruler its space
// or take it back.
bool SyncScrollView::showRuler(bool show, bool horizontal) {
    const bool visible = horizontal ? horizontalRulerIsVisible_ : verticalRulerIsVisible_;
    if (show == visible) return false;
    if (show && !rulersMade_ && !makeRulers()) return false;
    ClipView* clip = horizontal ? hClipRuler_ : vClipRuler_;
    bool& flag = horizontal ? horizontalRulerIsVisible_ : verticalRulerIsVisible_;
    if (!show) {
        if (clip) clip->hide();
        flag = false;
        return true;
    }
    // scrollClipView skips hidden rulers, so this one may lag behind origin_ and has to catch up
    // before it appears.
    if (clip) {
        // Shown again where the content is scrolled to now.
        if (horizontal) {
            clip->scrollToPoint(QPoint(origin_.x(), clip->boundsOrigin().y()));
        } else {
            clip->scrollToPoint(QPoint(clip->boundsOrigin().x(), origin_.y()));
        }
        clip->show();
    }
    flag = true;
    return true;
}

// Calls showRuler directly rather than showHorizontalRuler and showVerticalRuler, so the window is
// not asked for a new size during set-up and one tile at the end serves both rulers.
void SyncScrollView::setupWorkbookRulers() {
    setRulerClass([](const QRect& frame, int orientation) { return new Ruler(frame, orientation); });
    setRulerWidths(float(Ruler::width()), float(Ruler::vertWidth()));
    showRuler(true, true);
    showRuler(true, false);
    setRulerOrigin(2);
    tile();
}

void SyncScrollView::showHorizontalRuler(bool show) {
    if (showRuler(show, true)) adjustSizes();
}

void SyncScrollView::showVerticalRuler(bool show) {
    if (showRuler(show, false)) adjustSizes();
}

void SyncScrollView::showHideRulers(QObject*) {
    bool changed = false;
    if (bothRulersAreVisible()) {
        changed = showRuler(false, true);
        // showRuler stands before the "or" so that it runs even when changed is already true; the
        // other way round, the second ruler would stay visible.
        changed = showRuler(false, false) || changed;
    } else {
        if (!horizontalRulerIsVisible_) changed = showRuler(true, true) || changed;
        if (!verticalRulerIsVisible_) changed = showRuler(true, false) || changed;
    }
    if (changed) adjustSizes();
}

// Offers the current window size to the hook and takes its answer. The tile is needed even so,
// since the answer may equal the present size and then no resize event follows.
void SyncScrollView::adjustSizes() {
    if (hooks_.windowWillResize) {
        QWidget* top = window();
        const QSize size = hooks_.windowWillResize(top->size());
        if (size != top->size()) top->resize(size);
    }
    tile();
}

void SyncScrollView::tile() {
    const int rowRuler = verticalRulerIsVisible_ ? int(verticalRulerWidth_) : 0;
    const int columnRuler = horizontalRulerIsVisible_ ? int(horizontalRulerWidth_) : 0;
    const int left = rowRuler + (hasVSyncWin_ ? vSize_ : 0);
    const int top = columnRuler + (hasHSyncWin_ ? hSize_ : 0);
    // The viewport is laid out again at once, so its geometry read next already has the new
    // margins. With a row ruler of 45, a column ruler of 18, a vertical split of 100 and a
    // horizontal one of 60, the margins are 145 and 78.
    setViewportMargins(left, top, 0, 0);
    const QRect content = viewport()->geometry();
    // K: the cell area with the rulers and panes, before any is cut off.
    const QRect k(content.x() - left, content.y() - top, content.width() + left, content.height() + top);
    const QSize d = documentSize();
    const int splitTop = hasHSyncWin_ ? hSize_ : 0;
    const int splitLeft = hasVSyncWin_ ? vSize_ : 0;

    if (hClipRuler_) {
        // The column ruler starts right of the row ruler, so that its x axis
        // is the content's whatever the row ruler shows.
        const QRect strip(k.x() + rowRuler, k.y(), k.width() - rowRuler, columnRuler);
        // The frozen columns' part takes the first splitLeft points of the strip and the scrolling
        // part the rest. With a row ruler of 45 and a split of 100 the scrolling part starts at
        // 145, exactly the left edge of the content.
        if (vSyncClipRuler_) {
            vSyncClipRuler_->setGeometry(strip.x(), strip.y(), splitLeft, strip.height());
            vSyncClipRuler_->setVisible(horizontalRulerIsVisible_);
        }
        hClipRuler_->setGeometry(strip.x() + splitLeft, strip.y(), strip.width() - splitLeft, strip.height());
        horRuler_->resize(d.width(), int(horizontalRulerWidth_));
    }
    if (vClipRuler_) {
        const QRect strip(k.x(), k.y() + columnRuler, rowRuler, k.height() - columnRuler);
        if (hSyncClipRuler_) {
            hSyncClipRuler_->setGeometry(strip.x(), strip.y(), strip.width(), splitTop);
            hSyncClipRuler_->setVisible(verticalRulerIsVisible_);
        }
        vClipRuler_->setGeometry(strip.x(), strip.y() + splitTop, strip.width(), strip.height() - splitTop);
        vertRuler_->resize(int(verticalRulerWidth_), d.height());
    }
    if (vSyncClipWin_) {
        vSyncClipWin_->setGeometry(k.x() + rowRuler, k.y() + columnRuler + splitTop, splitLeft,
                                   k.height() - columnRuler - splitTop);
        if (QWidget* pane = vSyncClipWin_->documentView()) pane->resize(d);
        if (QWidget* ruler = vSyncClipRuler_ ? vSyncClipRuler_->documentView() : nullptr)
            ruler->resize(d.width(), int(horizontalRulerWidth_));
    }
    // The corner block fills the gap that the two panes leave: the vertical pane starts below
    // splitTop and the horizontal one right of splitLeft.
    if (cornerClip_) {
        cornerClip_->setGeometry(k.x() + rowRuler, k.y() + columnRuler, splitLeft, splitTop);
        if (QWidget* pane = cornerClip_->documentView()) pane->resize(d);
    }
    if (hSyncClipWin_) {
        hSyncClipWin_->setGeometry(k.x() + rowRuler + splitLeft, k.y() + columnRuler,
                                   k.width() - rowRuler - splitLeft, splitTop);
        if (QWidget* pane = hSyncClipWin_->documentView()) pane->resize(d);
        if (QWidget* ruler = hSyncClipRuler_ ? hSyncClipRuler_->documentView() : nullptr)
            ruler->resize(int(verticalRulerWidth_), d.height());
    }
    updateScrollRanges();
}

void SyncScrollView::updateRuler() {
    const QSize d = documentSize();
    if (horizontalRulerIsVisible_ && horRuler_) {
        horRuler_->setSheet(sheet());
        horRuler_->resize(d.width(), int(horizontalRulerWidth_));
        horRuler_->update();
    }
    if (verticalRulerIsVisible_ && vertRuler_) {
        vertRuler_->setSheet(sheet());
        vertRuler_->resize(int(verticalRulerWidth_), d.height());
        vertRuler_->update();
    }
    // Base and size are passed back unchanged. The split exists, so the base is kept, but its cell
    // is looked up again and the pane scrolled to where that cell lies now.
    if (hasVSyncWin_) setVSplit(vBase_, vSize_);
    if (hasHSyncWin_) setHSplit(hBase_, hSize_);
    tile();
}

// ---- scrolling

void SyncScrollView::updateScrollRanges() {
    const QSize d = documentSize();
    const QSize v = viewport()->size();
    horizontalScrollBar()->setPageStep(std::max(v.width(), 1));
    verticalScrollBar()->setPageStep(std::max(v.height(), 1));
    // A document 2000 wide in a viewport of 800 scrolls from 0 to 1200; one that fits gets the
    // range 0 to 0. If the range shrinks below the current value, the bar clamps it and the change
    // comes back through scrollContentsBy.
    horizontalScrollBar()->setRange(0, std::max(0, d.width() - v.width()));
    verticalScrollBar()->setRange(0, std::max(0, d.height() - v.height()));
}

// Ignores the deltas and reads the absolute values, so rounding or missed steps cannot add up. The
// base class is not called, because scrollClipView moves the content itself.
void SyncScrollView::scrollContentsBy(int, int) {
    scrollClipView(QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value()));
}

void SyncScrollView::scrollClipView(const QPoint& origin) {
    if (hClipRuler_ && horizontalRulerIsVisible_)
        hClipRuler_->scrollToPoint(QPoint(origin.x(), hClipRuler_->boundsOrigin().y()));
    if (vClipRuler_ && verticalRulerIsVisible_)
        vClipRuler_->scrollToPoint(QPoint(vClipRuler_->boundsOrigin().x(), origin.y()));
    if (hasHSyncWin_) hSyncClipWin_->scrollToPoint(QPoint(origin.x(), hSyncClipWin_->boundsOrigin().y()));
    if (hasVSyncWin_) vSyncClipWin_->scrollToPoint(QPoint(vSyncClipWin_->boundsOrigin().x(), origin.y()));
    origin_ = origin;
    if (document_) document_->move(-origin_);
    // Scroll bars moved by a caller other than themselves follow.
    const QSignalBlocker h(horizontalScrollBar());
    // Without the blockers, setting the first bar would re-enter scrollClipView with the other
    // bar's old value: on the way from (0, 0) to (100, 50) it would first go to (100, 0).
    const QSignalBlocker v(verticalScrollBar());
    horizontalScrollBar()->setValue(origin.x());
    verticalScrollBar()->setValue(origin.y());
}

// The margins set by tile can resize the viewport and lead back here. That pass computes the same
// margins, so nothing changes further and it ends.
void SyncScrollView::resizeEvent(QResizeEvent* event) {
    QScrollArea::resizeEvent(event);
    tile();
}

bool SyncScrollView::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::Resize) updateScrollRanges();
    return QScrollArea::viewportEvent(event);
}

bool SyncScrollView::eventFilter(QObject* watched, QEvent* event) {
    // The sheet view changes its own size when the sheet's sizes change;
    // the rulers, the panes and the scroll ranges follow.
    const bool handled = QScrollArea::eventFilter(watched, event);
    // setWidget installed this object as the content's event filter. Since tile resizes the rulers
    // and panes but not document_, it does not trigger this branch again.
    if (watched == document_ && event->type() == QEvent::Resize) tile();
    return handled;
}

// ---- drawing

void SyncScrollView::clearInstanceDrawing() {
    if (overlay_) overlay_->clear();
}

// update only schedules painting, so several calls in a row, as when updateRuler applies both
// splits, are merged into one repaint.
void SyncScrollView::redisplay() {
    update();
    viewport()->update();
    for (QWidget* w : findChildren<QWidget*>()) w->update();
}

}  // namespace vorn
