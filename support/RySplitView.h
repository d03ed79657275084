#pragma once
// The container of a workbook window: the sheet's scroll view at the bottom
// and the cell entry field above it, with a divider band between them that
// carries a small knob. Dragging the knob moves the boundary; when the band
// comes too close to the top for the editor's font, the editor is laid out
// of the way. Every drag is reported to the delegate, which shows or hides
// the editor by what needsEditor answers.
//
// Frames are given as the old view did, in the view's own coordinates with
// y growing upwards from its bottom edge; frameOf and setFrameOf turn them
// into Qt's geometry.

#include <QImage>
#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QWidget>

namespace vorn {

class RySplitView;

class RySplitViewDelegate {
public:
    virtual ~RySplitViewDelegate();
    // After the user has moved the divider.
    virtual void splitViewDidResize(RySplitView* sender);
};

class RySplitView : public QWidget {
public:
    // The knob image comes from the resource "knob.png" beside the program
    // when there is one, else it is drawn here. needsEditor starts true,
    // hasEditor false.
    explicit RySplitView(const QRect& frame, QWidget* parent = nullptr);
    ~RySplitView() override;

    // The first view becomes the bottom view, the second the top view (the
    // editor); a later one only takes the top view's place, unframed.
    void addSubview(QWidget* view);
    // Moves and resizes the view, lays the subviews out again and repaints.
    void setFrame(const QRect& frame);
    void tile(QObject* sender = nullptr);

    void setDelegate(RySplitViewDelegate* delegate) { delegate_ = delegate; }
    RySplitViewDelegate* delegate() const { return delegate_; }
    bool needsEditor() const { return needsEditor_; }
    bool hasEditor() const { return hasEditor_; }
    QWidget* topView() const { return topView_; }
    QWidget* bottomView() const { return bottomView_; }
    const QImage& dividerIcon() const { return dividerIcon_; }

    // A child's frame in this view's coordinates (y up), and the reverse.
    QRectF frameOf(const QWidget* view) const;
    void setFrameOf(QWidget* view, const QRectF& frame);
    // Whether the point (y up) lies on the knob, where a drag may start.
    bool isOnKnob(const QPointF& point) const;
    // During a drag, the band's y (y up); -1 otherwise.
    double bandY() const { return dragging_ ? bandY_ : -1.0; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QPointF toViewPoint(const QPointF& qtPoint) const;
    void showBand();
    void finishDrag();

    QImage dividerIcon_;
    // Guarded: a view its owner deletes leaves an empty place, not a
    // dangling one.
    QPointer<QWidget> topView_;
    QPointer<QWidget> bottomView_;
    RySplitViewDelegate* delegate_ = nullptr;
    bool hasEditor_ = false;
    bool needsEditor_ = true;

    bool dragging_ = false;
    double bandY_ = 0.0;
    QWidget* band_ = nullptr;  // the highlighted band, drawn over the subviews
    QSize tiledSize_;
};

}  // namespace vorn
