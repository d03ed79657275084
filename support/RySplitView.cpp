/*
 * Stacks two views with a draggable divider between them. The layout arithmetic measures y upwards
 * from the bottom edge; frameOf, setFrameOf and toViewPoint convert between that and Qt's downward
 * y. A left press on the knob starts a drag, moves shift only an overlay band, and finishDrag then
 * resizes the views and tells the delegate. hasEditor_ records whether the top view takes part in
 * the layout.
 */
#include "support/RySplitView.h"

#include <QCoreApplication>
#include <QDir>
#include <QFontInfo>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace vorn {

namespace {

constexpr int kKnobSize = 6;
constexpr double kBandHeight = 10.0;

// The knob beside the program (its Resources folder, in the build tree or
// installed), else a small dimple drawn here: a missing image must never
// leave the divider without its handle.
QImage loadKnob() {
    // applicationDirPath needs an application object; without one the current folder is the base.
    const QString base = QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QDir::currentPath();
    for (const char* folder : {"/Resources/", "/../Resources/", "/../share/vorn/Resources/"}) {
        QImage image(base + QLatin1String(folder) + QStringLiteral("knob.png"));
        if (!image.isNull()) return image;
    }
    QImage knob(kKnobSize, kKnobSize, QImage::Format_ARGB32_Premultiplied);
    knob.fill(Qt::transparent);
    QPainter painter(&knob);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(85, 85, 85), 1.0));
    painter.setBrush(QColor(235, 235, 235));
    // The half-pixel inset keeps the outline inside the image: the ellipse runs from 0.5 to 5.5,
    // and its 1-wide pen reaches 0 and 6.
    painter.drawEllipse(QRectF(0.5, 0.5, kKnobSize - 1.0, kKnobSize - 1.0));
    return knob;
}

// The band while it is dragged: dark grey over whatever lies under it,
// taken away without repainting the views it crosses.
class DividerBand : public QWidget {
public:
    explicit DividerBand(QWidget* parent) : QWidget(parent) {
        // Leaves the mouse to the split view, which runs the drag.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        hide();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), QColor(85, 85, 85, 128));
    }
};

} // namespace

RySplitViewDelegate::~RySplitViewDelegate() = default;
void RySplitViewDelegate::splitViewDidResize(RySplitView*) {}

RySplitView::RySplitView(const QRect& frame, QWidget* parent) : QWidget(parent), dividerIcon_(loadKnob()) {
    setGeometry(frame);
    // Counts the first size as laid out, so that a resize event for it does not call tile.
    tiledSize_ = frame.size();
    band_ = new DividerBand(this);
}

RySplitView::~RySplitView() = default;

QRectF RySplitView::frameOf(const QWidget* view) const {
    const QRect g = view->geometry();
    // In a view 200 high, a child at Qt y 30 with height 50 has its lower edge at 200 - 30 - 50 =
    // 120.
    return QRectF(g.x(), height() - g.y() - g.height(), g.width(), g.height());
}

void RySplitView::setFrameOf(QWidget* view, const QRectF& frame) {
    // The same flip in reverse. A negative height, which the layout sums give when the view is too
    // low, becomes 0.
    const QRectF flipped(frame.x(), height() - frame.y() - frame.height(), frame.width(), std::max(0.0, frame.height()));
    view->setGeometry(flipped.toRect());
}

QPointF RySplitView::toViewPoint(const QPointF& qtPoint) const { return QPointF(qtPoint.x(), height() - qtPoint.y()); }

void RySplitView::addSubview(QWidget* view) {
    if (!view) return;
    const double w = width();
    const double h = height();
    view->setParent(this);
    // setParent hides a widget, so it has to be shown again.
    view->show();
    band_->raise();
    if (!bottomView_) {
        bottomView_ = view;
        setFrameOf(view, QRectF(1, 5, w - 2, h - 14));
    } else if (!topView_) {
        topView_ = view;
        // The second view keeps its height and goes to the top. With h = 300 and t = 80 it spans
        // 219 to 299 and the bottom view 2 to 209, which leaves 10 for the divider.
        const double t = view->height();
        setFrameOf(view, QRectF(2, h - 1 - t, w - 4, t));
        setFrameOf(bottomView_, QRectF(1, 2, w - 2, h - 13 - t));
        hasEditor_ = true;
    } else {
        topView_ = view;
        hasEditor_ = true;
        needsEditor_ = false;
    }
}

void RySplitView::setFrame(const QRect& frame) {
    setGeometry(frame);
    // A hidden widget gets its resize event only when shown, and an unchanged size sends none, so
    // the layout is run here directly.
    tile(this);
    update();
}

void RySplitView::tile(QObject*) {
    tiledSize_ = size();
    const double w = width();
    const double h = height();
    if (bottomView_) {
        if (hasEditor_ && topView_) {
            // The top view's height is fixed here, so the bottom view takes up the change: with t
            // = 80, growth from 300 to 340 takes it from 207 to 247.
            const double t = topView_->height();
            setFrameOf(topView_, QRectF(2, h - 1 - t, w - 4, t));
            setFrameOf(bottomView_, QRectF(1, 2, w - 2, h - 13 - t));
        } else {
            setFrameOf(bottomView_, QRectF(1, 2, w - 2, h - 13));
        }
    }
    needsEditor_ = false;
}

void RySplitView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // A frame change made by the window (not through setFrame, which has
    // laid the views out already) lays them out too.
    if (size() != tiledSize_) tile(this);
}

bool RySplitView::isOnKnob(const QPointF& p) const {
    if (!bottomView_) return false;
    const QRectF b = frameOf(bottomView_);
    const double top = b.y() + b.height();
    // The hit area is the strip of 10 above the bottom view, 5 to each side of half its width,
    // with the bounds left out: for width 200, x must lie between 95 and 105.
    return top < p.y() && p.y() < top + 10 && b.width() / 2 - 5 < p.x() && p.x() < b.width() / 2 + 5;
}

void RySplitView::paintEvent(QPaintEvent*) {
    if (!bottomView_ || dividerIcon_.isNull()) return;
    const QRectF b = frameOf(bottomView_);
    // For a knob 6 wide, 3 to the left of the middle centres it; 2 above the bottom view centres
    // its height in the gap of 10.
    const double x = b.x() + b.width() / 2 - 3;
    const double y = b.y() + b.height() + 2;  // the knob's lower-left corner, y up
    QPainter painter(this);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.drawImage(QPointF(x, height() - y - dividerIcon_.height()), dividerIcon_);
}

void RySplitView::showBand() {
    // bandY_ is the band's lower edge, measured upwards: with height 300 and bandY_ 120, the Qt
    // top is 170.
    const QRectF band(0, height() - bandY_ - kBandHeight, width(), kBandHeight);
    band_->setGeometry(band.toRect());
    band_->raise();
    band_->show();
}

void RySplitView::mousePressEvent(QMouseEvent* event) {
    event->accept();  // a press off the knob goes nowhere else either
    // A press of any button during a drag ends it where the band stands.
    if (dragging_) return finishDrag();
    if (event->button() != Qt::LeftButton) return;
    const QPointF p = toViewPoint(event->position());
    if (!isOnKnob(p)) return;
    // From here on only bandY_ changes; both views keep their frames until finishDrag.
    dragging_ = true;
    bandY_ = p.y() - 3;
    showBand();
}

void RySplitView::mouseMoveEvent(QMouseEvent* event) {
    event->accept();
    if (!dragging_) return;
    const double h = height();
    double y = toViewPoint(event->position()).y() - 5;
    y = std::min(y, h - 10);
    // Near the bottom the band jumps to 1, so the bottom view can be shut completely: a pointer at
    // 12 gives 7, which becomes 1.
    if (y < 10) y = 1;
    bandY_ = y;
    showBand();
}

void RySplitView::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    if (dragging_) finishDrag();
}

void RySplitView::finishDrag() {
    dragging_ = false;
    band_->hide();
    const double w = width();
    const double h = height();
    double y = bandY_;

    if (topView_) {
        const QRectF old = frameOf(topView_);
        // With h = 300 and y = 150 the top view starts at 161 and is 137 high, ending 2 below the
        // upper edge.
        const double newY = y + 11;
        const double newHeight = h - newY - 2;
        // QFontInfo gives a point size even for a font set in pixels, where QFont itself answers
        // -1. A 12-point font needs a height of at least 16.
        const double fontHeight = QFontInfo(topView_->font()).pointSizeF() + 4;
        if (fontHeight > newHeight) {
            // No room for the editor: it stays where it was, out of the layout.
            y = h - 10;
            // With y at h - 10, a bottom view at 2 gets the height h - 13 below, just as tile
            // gives it without an editor.
            hasEditor_ = false;
            needsEditor_ = false;
        } else if (hasEditor_) {
            setFrameOf(topView_, QRectF(old.x(), newY, old.width(), newHeight));
            needsEditor_ = true;
        } else {
            needsEditor_ = true;
            // The top view comes back into the layout. Its x and width are set afresh, because
            // tile passed it over while it was out.
            setFrameOf(topView_, QRectF(2, newY, w - 4, newHeight));
            topView_->update();
            hasEditor_ = true;
        }
    }
    if (bottomView_) {
        const QRectF b = frameOf(bottomView_);
        // The lower edge stays and the upper edge lands 1 below the band: y = 150 and a lower edge
        // at 2 give height 147.
        setFrameOf(bottomView_, QRectF(b.x(), b.y(), b.width(), std::max(0.0, y - 1 - b.y())));
    }
    // Told after both frames are set, so the delegate sees the finished layout.
    if (delegate_) delegate_->splitViewDidResize(this);
    if (QWidget* content = window()) content->update();
    update();
}

}  // namespace vorn
