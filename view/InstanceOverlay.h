#pragma once
// Instance drawing on screen: a transparent layer over a window's views
// that temporary feedback (ruler edge lines, split bars) is drawn into and
// taken away from without repainting anything under it. The layer covers
// its parent widget and lets every mouse event through.
//
// A view draws into it through an InstanceFocus: while one exists, the
// current drawing context is one whose instance drawing goes to the layer,
// in the view's own coordinates and clipped to what of the view is visible.
//
// A widget drawn over others makes them paint again wherever it changes,
// unless it is opaque. So while feedback is shown the layer is opaque: it
// shows a picture of the views taken when the feedback began, with the
// feedback over it, and the views under it are left alone until clear()
// takes the layer away. Taking an opaque widget away paints again all it
// covered, so the widget covers only what feedback has been shown in since
// begin() (it grows, never shrinks, until clear()): a rubber band moved a
// little repaints the views under the band's old and new places alone.
//
// The layer image spans the whole parent, in the parent's coordinates,
// wherever the widget is.

#include "platform/dps/PainterContext.h"

#include <QImage>
#include <QPixmap>
#include <QPainter>
#include <QWidget>

namespace vorn {

class InstanceOverlay : public QWidget {
public:
    explicit InstanceOverlay(QWidget* parent);

    QImage& layer() { return layer_; }
    // Shows the layer over a picture of the views as they are now; nothing
    // when it is shown already.
    void begin();
    bool isActive() const { return active_; }
    // Feedback drawn into the layer within rect (parent coordinates) shown;
    // the widget grows to cover it.
    void showDrawn(const QRect& rect);
    // As showDrawn for everything.
    void showAll();
    // Everything drawn taken away, and the layer hidden; what it covered is
    // painted again.
    void clear();
    // True when any pixel of the layer is drawn.
    bool hasDrawing() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void fitParent();
    void cover(const QRect& rect);

    QImage layer_;
    QPixmap snapshot_;
    bool active_ = false;
};

class InstanceFocus {
public:
    // view lies inside the overlay's parent.
    InstanceFocus(QWidget* view, InstanceOverlay* overlay);
    ~InstanceFocus();
    InstanceFocus(const InstanceFocus&) = delete;
    InstanceFocus& operator=(const InstanceFocus&) = delete;

private:
    InstanceOverlay* overlay_;
    QImage scratch_;
    QPainter painter_;
    PainterContext context_;
    CurrentContextScope scope_;
};

}  // namespace vorn
