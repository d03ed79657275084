// Frozen panes of the scroll view and the split bar that makes, moves and
// removes them.

#include "view/SyncScrollView.h"

#include "engine/Sheet.h"
#include "view/ClipView.h"
#include "view/drawing/DPSChat.h"
#include "view/drawing/DrawingGlobals.h"
#include "view/FixedRuler.h"
#include "view/FixedSheetView.h"
#include "view/InstanceOverlay.h"
#include "view/Ruler.h"

#include <QScrollBar>

namespace vorn {

namespace {

// A pane may go while its own mouse event is being handled (its bar dragged
// back to its edge): it leaves the screen at once and is deleted once the
// event is over.
void discard(ClipView*& clip) {
    if (!clip) return;
    clip->hide();
    clip->deleteLater();
    // The parameter is a reference to the member, so the member is null at once and the checks in
    // tile and updateCorner skip the pane while it still waits for deletion.
    clip = nullptr;
}

constexpr std::uint32_t kSyncBarGrey = 0x555555;
// Shared by drawing and hiding the bar; the two rectangles must match or a strip of the old bar
// would be left behind.
constexpr float kSyncBarWidth = 3.0f;

}  // namespace

// The cast is unchecked: it relies on setHSplit putting nothing but a FixedSheetView into this
// clip.
FixedSheetView* SyncScrollView::hSplitPane() const {
    return hSyncClipWin_ ? static_cast<FixedSheetView*>(hSyncClipWin_->documentView()) : nullptr;
}

FixedSheetView* SyncScrollView::vSplitPane() const {
    return vSyncClipWin_ ? static_cast<FixedSheetView*>(vSyncClipWin_->documentView()) : nullptr;
}

Ruler* SyncScrollView::hSplitRuler() const {
    return hSyncClipRuler_ ? static_cast<Ruler*>(hSyncClipRuler_->documentView()) : nullptr;
}

Ruler* SyncScrollView::vSplitRuler() const {
    return vSyncClipRuler_ ? static_cast<Ruler*>(vSyncClipRuler_->documentView()) : nullptr;
}

// The block takes its left edge from the vertical split's base column and its top from the
// horizontal split's base row. It only sets what is shown; tile gives the block its place, so it
// must run afterwards.
void SyncScrollView::updateCorner() {
    if (!hasHSyncWin_ || !hasVSyncWin_) {
        discard(cornerClip_);
        return;
    }
    if (!cornerClip_) {
        cornerClip_ = new ClipView(this);
        cornerClip_->setDocumentView(new FixedSheetView(QRect(QPoint(0, 0), documentSize()), sheet(), 2));
        cornerClip_->show();
    }
    VRect columns;
    VRect rows;
    if (Sheet* s = sheet()) {
        s->getRectForCell(&columns, vBase_);
        s->getRectForCell(&rows, hBase_);
    }
    cornerClip_->scrollToPoint(QPoint(int(columns.x), int(rows.y)));
}

// The flag and the two clips go together, because scrollClipView uses the pane without a null
// check whenever the flag is set. The corner block is left to updateCorner.
void SyncScrollView::removeHSplit() {
    hasHSyncWin_ = false;
    discard(hSyncClipRuler_);
    discard(hSyncClipWin_);
    hSize_ = 0;
    hBase_ = CellAddress::none();
}

void SyncScrollView::removeVSplit() {
    hasVSyncWin_ = false;
    discard(vSyncClipRuler_);
    discard(vSyncClipWin_);
    vSize_ = 0;
    vBase_ = CellAddress::none();
}

// A size of 10 or less, negative ones included, removes the split; 11 makes it. On an existing
// split only the size changes and the base passed in is ignored, so dragging the bar shows more or
// fewer rows but keeps the first one.
void SyncScrollView::setHSplit(CellAddress base, int size) {
    if (size <= kSmallestSplit) {
        if (hasHSyncWin_) removeHSplit();
    } else {
        hSize_ = size;
        if (!hasHSyncWin_) {
            hBase_ = base;
            hasHSyncWin_ = true;
            const QSize d = documentSize();
            hSyncClipRuler_ = new ClipView(this);
            auto* ruler = new FixedRuler(QRect(0, 0, int(verticalRulerWidth_), d.height()), 1);
            ruler->setFlipped(true);
            ruler->setSheet(sheet());
            hSyncClipRuler_->setDocumentView(ruler);
            hSyncClipRuler_->show();
            hSyncClipWin_ = new ClipView(this);
            // Pane and ruler are as large as the document, so both share its coordinates and
            // scrolling the clip alone selects the rows shown.
            hSyncClipWin_->setDocumentView(new FixedSheetView(QRect(QPoint(0, 0), d), sheet(), 0));
            hSyncClipWin_->show();
        }
        // The pane shows the rows from the base cell's row down, in step
        // sideways with the content.
        VRect r;
        if (Sheet* s = sheet()) s->getRectForCell(&r, hBase_);
        // If the base row starts at 480, the pane's top edge shows document position 480 however
        // far the content is scrolled down.
        hSyncClipWin_->scrollToPoint(QPoint(origin_.x(), int(r.y)));
        hSyncClipRuler_->scrollToPoint(QPoint(0, int(r.y)));
    }
    updateCorner();
    tile();
    redisplay();
}

void SyncScrollView::setVSplit(CellAddress base, int size) {
    if (size <= kSmallestSplit) {
        if (hasVSyncWin_) removeVSplit();
    } else {
        vSize_ = size;
        if (!hasVSyncWin_) {
            vBase_ = base;
            hasVSyncWin_ = true;
            const QSize d = documentSize();
            vSyncClipRuler_ = new ClipView(this);
            auto* ruler = new FixedRuler(QRect(0, 0, d.width(), int(horizontalRulerWidth_)), 0);
            ruler->setFlipped(true);
            ruler->setSheet(sheet());
            vSyncClipRuler_->setDocumentView(ruler);
            vSyncClipRuler_->show();
            vSyncClipWin_ = new ClipView(this);
            vSyncClipWin_->setDocumentView(new FixedSheetView(QRect(QPoint(0, 0), d), sheet(), 1));
            vSyncClipWin_->show();
        }
        VRect r;
        if (Sheet* s = sheet()) s->getRectForCell(&r, vBase_);
        vSyncClipWin_->scrollToPoint(QPoint(int(r.x), origin_.y()));
        vSyncClipRuler_->scrollToPoint(QPoint(int(r.x), 0));
    }
    updateCorner();
    tile();
    redisplay();
}

// Only swaps the sheet and repaints; bases, sizes and scroll positions stay as they are. Fitting
// the panes to changed row or column sizes is the work of updateRuler.
void SyncScrollView::updateSplits() {
    Sheet* s = sheet();
    const auto refresh = [s](ClipView* pane, ClipView* rulerClip) {
        auto* view = static_cast<FixedSheetView*>(pane->documentView());
        if (view->sheet() != s) {
            view->setSheet(s);
            if (auto* ruler = static_cast<Ruler*>(rulerClip->documentView())) {
                ruler->setSheet(s);
                ruler->update();
            }
        }
        view->update();
    };
    if (hasHSyncWin_) refresh(hSyncClipWin_, hSyncClipRuler_);
    if (hasVSyncWin_) refresh(vSyncClipWin_, vSyncClipRuler_);
    if (cornerClip_) static_cast<FixedSheetView*>(cornerClip_->documentView())->setSheet(s);
}

// Each pointer may be null when the caller does not need that value.
void SyncScrollView::getSplitInfo(CellAddress* hBase, int* hSize, CellAddress* vBase, int* vSize) const {
    if (hBase) *hBase = hasHSyncWin_ ? hBase_ : CellAddress::none();
    if (hSize) *hSize = hasHSyncWin_ ? hSize_ : 0;
    if (vBase) *vBase = hasVSyncWin_ ? vBase_ : CellAddress::none();
    if (vSize) *vSize = hasVSyncWin_ ? vSize_ : 0;
}

void SyncScrollView::getHVBase(int* first, int* second) const {
    if (first) *first = hasVSyncWin_ ? vSize_ : 0;
    if (second) *second = hasHSyncWin_ ? hSize_ : 0;
}

// ---- the split bar

void SyncScrollView::drawSyncBar() {
    if (!dpsc) return;
    InstanceFocus focus(this, overlay_);
    dpsc->setinstance(1);
    dpsc->setcolor(kSyncBarGrey);
    if (syncDirection_ == 0) {
        dpsc->rectfill(float(syncPosition_), 0, kSyncBarWidth, float(height()));
    } else {
        dpsc->rectfill(0, float(syncPosition_), float(width()), kSyncBarWidth);
    }
    dpsc->setinstance(0);
}

void SyncScrollView::dragSyncWindow(const QPoint& point, int direction) {
    syncDragging_ = true;
    syncDirection_ = direction;
    syncPosition_ = direction == 0 ? point.x() : point.y();
    drawSyncBar();
}

void SyncScrollView::moveSyncDrag(const QPoint& point) {
    if (!syncDragging_) return;
    const int position = syncDirection_ == 0 ? point.x() : point.y();
    // Movement along the bar itself changes nothing, so the bar is not redrawn.
    if (position == syncPosition_) return;
    if (dpsc) {
        InstanceFocus focus(this, overlay_);
        if (syncDirection_ == 0) {
            // The old bar is hidden before syncPosition_ changes, as its rectangle can only be
            // derived from the old position.
            dpsc->hideinstance(float(syncPosition_), 0, kSyncBarWidth, float(height()));
        } else {
            dpsc->hideinstance(0, float(syncPosition_), float(width()), kSyncBarWidth);
        }
    }
    syncPosition_ = position;
    drawSyncBar();
}

void SyncScrollView::endSyncDrag(const QPoint& point) {
    if (!syncDragging_) return;
    moveSyncDrag(point);
    syncDragging_ = false;
    clearInstanceDrawing();
    // The first visible cell becomes the base of a new split. It is read before the split is made,
    // since the panes then change the viewport.
    const CellAddress base = corner();
    // The size is measured from the top (left) edge of the existing pane,
    // or else of the cell area.
    QWidget* target = viewport();
    // Once a pane exists the viewport starts behind it, so its edge would give the wrong size.
    // With the cell area at 18, a release at 98 makes a split of 80 and the viewport moves to 98;
    // dragging on to 138 must give 120, measured from the pane, not 40. A release at 25 gives 7
    // and removes the split.
    if (syncDirection_ == 1 && hasHSyncWin_) target = hSyncClipWin_;
    if (syncDirection_ == 0 && hasVSyncWin_) target = vSyncClipWin_;
    const QPoint edge = target->mapTo(this, QPoint(0, 0));
    if (syncDirection_ == 0) {
        setVSplit(base, point.x() - edge.x());
    } else {
        setHSplit(base, point.y() - edge.y());
    }
}

}  // namespace vorn
