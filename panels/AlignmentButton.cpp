/*
 * Paints a picker of text positions and turns a left press into the tag of the chosen one. Press,
 * paint and crossHair() all use the rectangles from grid(), so the place hit is the place drawn.
 */
#include "panels/AlignmentButton.h"

#include <QMouseEvent>
#include <QPainter>

namespace vorn {

namespace {

// Drawn here when the resource is missing, so the choice always shows.
QImage crossHairImage() {
    QImage image(11, 11, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so it is cleared before the two lines are drawn through
    // its middle pixel at 5, 5.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setPen(Qt::black);
    painter.drawLine(5, 0, 5, 10);
    painter.drawLine(0, 5, 10, 5);
    return image;
}

}  // namespace

AlignmentButton::AlignmentButton(QWidget* parent) : QAbstractButton(parent), alignImage_(crossHairImage()) {
    setMinimumSize(30, 30);
}

const AlignmentGrid& AlignmentButton::grid() const {
    // gridSize_ starts as an invalid size, so the first call builds the grid too; later calls
    // reuse it until a resize.
    if (gridSize_ != size()) {
        grid_ = alignmentGrid(width(), height());
        gridSize_ = size();
    }
    return grid_;
}

// Changes the choice without sending the action, so a caller can load a value without setting off
// an edit.
void AlignmentButton::setTag(int tag) {
    tag_ = tag;
    update();
}

std::optional<VPoint> AlignmentButton::crossHair() const {
    return crossHairOrigin(grid(), tag_, alignImage_.width(), alignImage_.height());
}

void AlignmentButton::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    const QPointF at = event->position();
    tag_ = alignmentTagAt(grid(), at.x(), at.y(), tag_);
    update();
    if (action_) action_(*this);
}

void AlignmentButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().button());
    painter.setPen(palette().mid().color());
    // A one-pixel outline reaches one past the width given, so a rectangle 10 wide is drawn as 9
    // to stay inside.
    for (const VRect& q : grid().quadrants) painter.drawRect(QRectF(q.x, q.y, q.width - 1, q.height - 1));
    if (const std::optional<VPoint> at = crossHair()) {
        // The table places the image by its bottom-left corner.
        painter.setCompositionMode(QPainter::CompositionMode_SourceAtop);
        // drawImage wants the top-left corner: a bottom edge at 20 with the 11 high image starts
        // at 9.
        painter.drawImage(QPointF(at->x, at->y - alignImage_.height()), alignImage_);
    }
}

}  // namespace vorn
