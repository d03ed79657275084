#include "view/InstanceOverlay.h"

#include "view/drawing/DPSChat.h"
#include "view/drawing/DrawingGlobals.h"

#include <QEvent>
#include <QPaintEvent>

namespace vorn {

InstanceOverlay::InstanceOverlay(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
    parent->installEventFilter(this);
    setGeometry(QRect());
    fitParent();
    hide();
}

void InstanceOverlay::begin() {
    if (active_) return;
    fitParent();
    snapshot_ = parentWidget()->grab();
    active_ = true;
    // Nothing is covered until something is shown.
    setGeometry(QRect());
    raise();
    show();
}

void InstanceOverlay::cover(const QRect& rect) {
    const QRect wanted = rect.intersected(parentWidget()->rect());
    if (wanted.isEmpty()) return;
    const QRect now = geometry();
    // Growing only: a widget that shrinks or moves away paints again what
    // it leaves.
    if (now.contains(wanted)) return;
    setGeometry(now.isEmpty() ? wanted : now.united(wanted));
}

void InstanceOverlay::showDrawn(const QRect& rect) {
    if (!active_) return;
    cover(rect);
    update(rect.translated(-pos()));
}

void InstanceOverlay::showAll() { showDrawn(parentWidget()->rect()); }

void InstanceOverlay::fitParent() {
    const QSize size = parentWidget()->size();
    if (active_) setGeometry(geometry().intersected(QRect(QPoint(0, 0), size)));
    const qreal ratio = devicePixelRatioF();
    const QSize pixels = (QSizeF(size) * ratio).toSize().expandedTo(QSize(1, 1));
    if (layer_.size() != pixels) {
        layer_ = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
        layer_.setDevicePixelRatio(ratio);
        layer_.fill(Qt::transparent);
    }
}

void InstanceOverlay::clear() {
    layer_.fill(Qt::transparent);
    active_ = false;
    snapshot_ = QPixmap();
    hide();
    setGeometry(QRect());
}

bool InstanceOverlay::hasDrawing() const {
    for (int y = 0; y < layer_.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(layer_.constScanLine(y));
        for (int x = 0; x < layer_.width(); ++x)
            if (qAlpha(line[x]) != 0) return true;
    }
    return false;
}

bool InstanceOverlay::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget()) {
        if (event->type() == QEvent::Resize) fitParent();
        // Views added later must not cover the layer.
        if (active_ && (event->type() == QEvent::ChildAdded || event->type() == QEvent::ChildPolished)) raise();
    }
    return QWidget::eventFilter(watched, event);
}

void InstanceOverlay::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.setClipRegion(event->region());
    // The pictures span the parent; the widget shows the part it covers.
    painter.translate(-pos());
    painter.drawPixmap(QPointF(0, 0), snapshot_);
    painter.drawImage(QPointF(0, 0), layer_);
}

namespace {

// The view's origin in the layer's coordinates (the parent's).
QPoint originIn(QWidget* view, InstanceOverlay* overlay) {
    QWidget* host = overlay->parentWidget();
    if (view == host) return QPoint(0, 0);
    if (host->isAncestorOf(view)) return view->mapTo(host, QPoint(0, 0));
    return host->mapFromGlobal(view->mapToGlobal(QPoint(0, 0)));
}

// The part of the view inside all its ancestors up to the host, in the
// view's coordinates. (Qt's visible region would leave out what the layer
// itself covers.)
QRect visiblePart(QWidget* view, QWidget* host) {
    QRect part = view->rect();
    QPoint offset(0, 0);  // the view's origin in the current ancestor
    for (QWidget* w = view; w && w != host; w = w->parentWidget()) {
        offset += w->pos();
        QWidget* parent = w->parentWidget();
        if (!parent) break;
        part &= QRect(-offset, parent->size());
    }
    return part;
}

// The painter set up in the view's coordinates; the drawing context takes
// its transform and clip as the base of everything drawn.
QPainter* placed(QPainter& painter, QWidget* view, InstanceOverlay* overlay) {
    painter.translate(originIn(view, overlay));
    painter.setClipRect(visiblePart(view, overlay->parentWidget()));
    return &painter;
}

}  // namespace

InstanceFocus::InstanceFocus(QWidget* view, InstanceOverlay* overlay)
    : overlay_(overlay),
      scratch_(1, 1, QImage::Format_ARGB32_Premultiplied),
      painter_(&scratch_),
      context_(placed(painter_, view, overlay), true),
      scope_(&context_) {
    overlay->begin();
    context_.attachInstanceLayer(&overlay->layer());
}

InstanceFocus::~InstanceFocus() {
    if (dpsc) dpsc->flush();
    context_.setInstance(false);
    // What was drawn is not known here: the layer covers everything.
    overlay_->showAll();
}

}  // namespace vorn
