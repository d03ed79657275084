/*
 * Keeps a cell's edges as a bit pattern that a left press toggles and a paint turns into strips,
 * both worked out for the button's current size.
 */
#include "panels/BorderButton.h"

#include "panels/TbColorWell.h"

#include <QMouseEvent>
#include <QPainter>

namespace vorn {

BorderButton::BorderButton(QWidget* parent) : QAbstractButton(parent) { setMinimumSize(20, 20); }

// Clears the edges without sending the action, which only a left press does.
void BorderButton::noBorder() {
    pattern_ = 0;
    update();
}

void BorderButton::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    const QPointF at = event->position();
    pattern_ = toggleBorderEdges(pattern_, at.x(), at.y(), width(), height());
    update();
    if (action_) action_(*this);
}

void BorderButton::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.fillRect(event->rect(), Qt::white);
    QColor colour = Qt::black;
    if (colourSource_) {
        // The colour is read at each paint, so a change in the source shows here only after this
        // button is repainted.
        const RGBAColor c = TbColorConvertTo(colourSource_->getTbColor());
        colour = QColor::fromRgbF(c.red, c.green, c.blue);
    }
    for (const VRect& strip : borderEdgeStrips(pattern_, width(), height()))
        painter.fillRect(QRectF(strip.x, strip.y, strip.width, strip.height), colour);
}

}  // namespace vorn
