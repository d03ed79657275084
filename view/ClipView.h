#pragma once
// A window onto part of a larger view: the clip view holds one document
// view as its child and shows the part of it from its bounds origin on.
// Scrolling moves the document view, so what stays in sight is not drawn
// again. The scroll view keeps a clip view for each ruler and each frozen
// pane and scrolls them all from one place.

#include <QPoint>
#include <QWidget>

namespace vorn {

class ClipView : public QWidget {
public:
    explicit ClipView(QWidget* parent = nullptr);

    // The document view becomes a child of the clip view (the former one,
    // if any, is left to its owner).
    void setDocumentView(QWidget* view);
    QWidget* documentView() const { return document_; }

    // The point of the document view shown at the clip view's top-left.
    QPoint boundsOrigin() const { return origin_; }
    void scrollToPoint(const QPoint& origin);

private:
    QWidget* document_ = nullptr;
    QPoint origin_;
};

}  // namespace vorn
