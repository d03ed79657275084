#pragma once
// An invisible cover that carries a tool tip over one button of a matrix or
// one slot of a shelf. It draws nothing, so what lies below shows through,
// and it hands every click on to what lies below it: a sibling widget under
// the pointer (a button), or else its parent (a matrix or shelf that hit-
// tests its own cells), as if the cover were not there.

#include <QPointer>
#include <QWidget>

namespace vorn {

class ToolTipView : public QWidget {
public:
    // frame: the covered cell's rectangle in the parent's coordinates.
    ToolTipView(const QRect& frame, QWidget* parent);

    bool isOpaque() const { return false; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    QWidget* widgetBelow(const QPointF& localPosition);
    void forward(QMouseEvent* event, QWidget* target);

    // Where the press went, so the drag and release of that click follow it.
    QPointer<QWidget> pressTarget_;
};

}  // namespace vorn
