/*
 * Draws the parts of small icons, from a tile and plain strokes up to whole charts, onto an image
 * that the caller owns. The methods share one QPainter and an accent colour; they set the pen or
 * brush they need and leave it set afterwards, so code that draws through painter() has to choose
 * its own. Later calls paint over earlier ones, which makes the order of calls the stacking order.
 * Shapes are placed by fractions of the given rectangle mixed with a few fixed distances, which
 * suit the 24 by 24 size. The image is free for other use once the IconPainter is destroyed.
 */
#include "IconPainter.h"

#include <QFont>
#include <QPainterPath>
#include <QPolygonF>

#include <cmath>

namespace vorn {

// The painter stays open on image for the object's whole life, so image has to outlive it, and
// must not be saved or copied before it is gone.
IconPainter::IconPainter(QImage& image, QColor accent) : painter_(&image), accent_(accent) {
    painter_.setRenderHint(QPainter::Antialiasing, true);
    painter_.setRenderHint(QPainter::TextAntialiasing, true);
}

void IconPainter::tile() {
    painter_.setPen(QPen(QColor(150, 150, 160), 1.0));
    painter_.setBrush(QColor(238, 238, 242));
    // With a pen 1 wide, edges at 0.5 and 23.5 fill the outermost pixels of a 24 by 24 image and
    // nothing is cut off.
    painter_.drawRoundedRect(QRectF(0.5, 0.5, 23, 23), 3, 3);
}

void IconPainter::page(const QRectF& r, bool lines) {
    // The folded corner takes 30% of the shorter side, so a page of 12 by 16 has a fold of 3.6.
    const double fold = std::min(r.width(), r.height()) * 0.3;
    QPolygonF outline;
    outline << r.topLeft() << QPointF(r.right() - fold, r.top()) << QPointF(r.right(), r.top() + fold)
            << r.bottomRight() << r.bottomLeft();
    painter_.setPen(QPen(kInk, 1.0));
    painter_.setBrush(kPaper);
    painter_.drawPolygon(outline);
    painter_.drawPolyline(QPolygonF() << QPointF(r.right() - fold, r.top())
                                      << QPointF(r.right() - fold, r.top() + fold)
                                      << QPointF(r.right(), r.top() + fold));
    if (lines) {
        painter_.setPen(QPen(QColor(120, 120, 130), 0.8));
        // The lines start 2 below the fold and stop 1.5 short of the bottom edge. A 16 high page
        // at y 3 gets four, at 8.6, 11.1, 13.6 and 16.1; the next, at 18.6, is past the limit of
        // 17.5.
        for (double y = r.top() + fold + 2; y < r.bottom() - 1.5; y += 2.5)
            painter_.drawLine(QPointF(r.left() + 2, y), QPointF(r.right() - 2, y));
    }
}

// A mark of -1 leaves that direction open: (1, -1) tints the whole middle row of three, (1, 1) one
// cell, and (-1, -1) nothing. The layers go from paper through tint and inner lines to the frame,
// so the lines stay visible over the tint.
void IconPainter::grid(const QRectF& r, int rows, int cols, int markRow, int markCol) {
    painter_.setPen(Qt::NoPen);
    painter_.setBrush(kPaper);
    painter_.drawRect(r);
    const double cw = r.width() / cols, rh = r.height() / rows;
    if (markRow >= 0 || markCol >= 0) {
        painter_.setBrush(accent_.lighter(150));
        for (int row = 0; row < rows; ++row)
            for (int col = 0; col < cols; ++col)
                if ((markRow < 0 || row == markRow) && (markCol < 0 || col == markCol))
                    painter_.drawRect(QRectF(r.left() + col * cw, r.top() + row * rh, cw, rh));
    }
    painter_.setPen(QPen(QColor(130, 130, 140), 0.8));
    for (int i = 1; i < cols; ++i) painter_.drawLine(QPointF(r.left() + i * cw, r.top()), QPointF(r.left() + i * cw, r.bottom()));
    for (int i = 1; i < rows; ++i) painter_.drawLine(QPointF(r.left(), r.top() + i * rh), QPointF(r.right(), r.top() + i * rh));
    painter_.setPen(QPen(kInk, 1.0));
    // Without this the frame's rectangle would be filled with the brush left from above and hide
    // the grid.
    painter_.setBrush(Qt::NoBrush);
    painter_.drawRect(r);
}

void IconPainter::text(const QString& s, const QRectF& r, double size, bool bold, bool italic, QColor colour,
                       const char* family) {
    QFont font(QString::fromLatin1(family));
    // Pixel sizes are whole numbers in Qt, so a fractional size is rounded to the nearest one.
    font.setPixelSize(static_cast<int>(std::lround(size)));
    font.setBold(bold);
    font.setItalic(italic);
    painter_.setFont(font);
    painter_.setPen(colour);
    painter_.drawText(r, Qt::AlignCenter, s);
}

void IconPainter::arrow(QPointF from, QPointF to, QColor colour, double width) {
    // The default argument is an invalid colour, standing for the accent, which a default argument
    // cannot name.
    if (!colour.isValid()) colour = accent_;
    painter_.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter_.drawLine(from, to);
    const double angle = std::atan2(to.y() - from.y(), to.x() - from.x());
    // The head grows with the stroke: a width of 1.6 gives sides 4.1 long. Its two back corners
    // lie 0.5 radians, about 29 degrees, to either side of the shaft, seen from the tip. Since
    // from sets only the direction and the shaft's start, a very short shaft leaves little but the
    // head.
    const double head = 2.5 + width;
    QPolygonF tip;
    tip << to << QPointF(to.x() - head * std::cos(angle - 0.5), to.y() - head * std::sin(angle - 0.5))
        << QPointF(to.x() - head * std::cos(angle + 0.5), to.y() - head * std::sin(angle + 0.5));
    painter_.setBrush(colour);
    painter_.drawPolygon(tip);
}

void IconPainter::line(QPointF a, QPointF b, QColor colour, double width) {
    painter_.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap));
    painter_.drawLine(a, b);
}

// An invalid colour switches its part off: no edge colour means no outline, and no fill colour
// leaves what is beneath visible.
void IconPainter::box(const QRectF& r, QColor fill, QColor edge, double width) {
    painter_.setPen(edge.isValid() ? QPen(edge, width) : QPen(Qt::NoPen));
    painter_.setBrush(fill.isValid() ? QBrush(fill) : QBrush(Qt::NoBrush));
    painter_.drawRect(r);
}

void IconPainter::cross(const QRectF& r, QColor colour) {
    painter_.setPen(QPen(colour, 2.0, Qt::SolidLine, Qt::RoundCap));
    painter_.drawLine(r.topLeft(), r.bottomRight());
    painter_.drawLine(r.topRight(), r.bottomLeft());
}

// The size is the full length of a stroke, not half of it; the round caps add 1 at each end.
void IconPainter::plus(QPointF c, double size, QColor colour) {
    painter_.setPen(QPen(colour, 2.0, Qt::SolidLine, Qt::RoundCap));
    painter_.drawLine(QPointF(c.x() - size / 2, c.y()), QPointF(c.x() + size / 2, c.y()));
    painter_.drawLine(QPointF(c.x(), c.y() - size / 2), QPointF(c.x(), c.y() + size / 2));
}

void IconPainter::minus(QPointF c, double size, QColor colour) {
    painter_.setPen(QPen(colour, 2.0, Qt::SolidLine, Qt::RoundCap));
    painter_.drawLine(QPointF(c.x() - size / 2, c.y()), QPointF(c.x() + size / 2, c.y()));
}

// Alignment 1 centres the lines, 2 sets them right, 3 stretches them to the full width and other
// values set them left. Except for 3, the lengths alternate between 85% and 60%: in a box from x 4
// to 20 the first line is 13.6 long, so set right it starts at 6.4.
void IconPainter::textLines(const QRectF& r, int alignment, int count) {
    painter_.setPen(QPen(kInk, 1.4, Qt::SolidLine, Qt::FlatCap));
    const double step = r.height() / count;
    for (int i = 0; i < count; ++i) {
        const double y = r.top() + step * (i + 0.5);
        const double w = (alignment == 3) ? r.width() : r.width() * ((i % 2) ? 0.6 : 0.85);
        double x = r.left();
        if (alignment == 1) x = r.left() + (r.width() - w) / 2;
        if (alignment == 2) x = r.right() - w;
        painter_.drawLine(QPointF(x, y), QPointF(x + w, y));
    }
}

void IconPainter::window(const QRectF& r) {
    box(r, kPaper);
    // The title bar is 3 high whatever the window's size, and covers the top of the paper drawn
    // before it.
    box(QRectF(r.left(), r.top(), r.width(), 3), accent_, kInk);
}

void IconPainter::disk(const QRectF& r) {
    box(r, accent_, kInk);
    box(QRectF(r.left() + r.width() * 0.25, r.top(), r.width() * 0.5, r.height() * 0.35), QColor(220, 220, 225), kInk, 0.8);
    box(QRectF(r.left() + r.width() * 0.15, r.top() + r.height() * 0.55, r.width() * 0.7, r.height() * 0.45),
        kPaper, kInk, 0.8);
}

// The tab's top lies 2 below the top of r and the body's 4 below, so the upper 2 units of r stay
// empty.
void IconPainter::folder(const QRectF& r) {
    QPolygonF shape;
    shape << QPointF(r.left(), r.top() + 2) << QPointF(r.left() + r.width() * 0.35, r.top() + 2)
          << QPointF(r.left() + r.width() * 0.45, r.top() + 4) << QPointF(r.right(), r.top() + 4) << r.bottomRight()
          << r.bottomLeft();
    painter_.setPen(QPen(kInk, 1.0));
    painter_.setBrush(QColor(235, 200, 110));
    painter_.drawPolygon(shape);
}

void IconPainter::magnifier(QPointF c, double radius) {
    painter_.setPen(QPen(kInk, 1.8, Qt::SolidLine, Qt::RoundCap));
    painter_.setBrush(QColor(200, 225, 245));
    painter_.drawEllipse(c, radius, radius);
    // 0.72 in both directions is just over one radius along the diagonal, so the handle starts on
    // the rim. It ends at 1.9 radii both ways: a lens of radius 5 at (10, 10) reaches (19.5,
    // 19.5), so leave room at the lower right.
    const double d = radius * 0.72;
    painter_.drawLine(QPointF(c.x() + d, c.y() + d), QPointF(c.x() + radius * 1.9, c.y() + radius * 1.9));
}

void IconPainter::cylinder(const QRectF& r) {
    const double e = r.height() * 0.22;
    painter_.setPen(QPen(kInk, 1.0));
    painter_.setBrush(accent_.lighter(140));
    QPainterPath body;
    body.moveTo(r.left(), r.top() + e / 2);
    body.lineTo(r.left(), r.bottom() - e / 2);
    // Qt counts angles anticlockwise, so 180 degrees from 180 runs from the left side through the
    // bottom to the right. The path stays open at the top, where the ellipse drawn last forms the
    // lid.
    body.arcTo(QRectF(r.left(), r.bottom() - e, r.width(), e), 180, 180);
    body.lineTo(r.right(), r.top() + e / 2);
    painter_.drawPath(body);
    painter_.drawEllipse(QRectF(r.left(), r.top(), r.width(), e));
}

void IconPainter::tag(const QRectF& r) {
    QPolygonF shape;
    // The point takes up half the height at the left, so r has to be wider than that. The hole
    // sits where the point meets the body.
    shape << QPointF(r.left() + r.height() / 2, r.top()) << r.topRight() << r.bottomRight()
          << QPointF(r.left() + r.height() / 2, r.bottom()) << QPointF(r.left(), r.center().y());
    painter_.setPen(QPen(kInk, 1.0));
    painter_.setBrush(accent_.lighter(150));
    painter_.drawPolygon(shape);
    painter_.setBrush(kPaper);
    painter_.drawEllipse(QPointF(r.left() + r.height() / 2, r.center().y()), 1.2, 1.2);
}

// The parts overlap and go on from back to front: the sheet going in, the body over its lower end,
// then the sheet coming out over the body.
void IconPainter::printer(const QRectF& r) {
    box(QRectF(r.left() + 3, r.top(), r.width() - 6, r.height() * 0.4), kPaper);
    box(QRectF(r.left(), r.top() + r.height() * 0.35, r.width(), r.height() * 0.4), QColor(190, 190, 200));
    box(QRectF(r.left() + 3, r.top() + r.height() * 0.65, r.width() - 6, r.height() * 0.35), kPaper);
}

void IconPainter::gear(QPointF c, double radius) {
    painter_.setPen(QPen(kInk, 1.0));
    painter_.setBrush(QColor(170, 170, 180));
    QPolygonF teeth;
    // Sixteen corners, 22.5 degrees apart, alternate between the full radius and 75% of it, which
    // makes eight teeth.
    for (int i = 0; i < 16; ++i) {
        const double a = i * M_PI / 8;
        const double rr = (i % 2) ? radius * 0.75 : radius;
        teeth << QPointF(c.x() + rr * std::cos(a), c.y() + rr * std::sin(a));
    }
    painter_.drawPolygon(teeth);
    painter_.setBrush(kPaper);
    painter_.drawEllipse(c, radius * 0.3, radius * 0.3);
}

// Four bars share the length of r, each filling 65% of its quarter: 2.6 of 4 for a side of 16. The
// values are fractions of the other side less 2, so even the longest bar stops short of the edge.
// threeD has an effect on upright bars only.
void IconPainter::barChart(const QRectF& r, bool horizontal, bool stacked, bool threeD) {
    line(r.bottomLeft(), r.topLeft());
    line(r.bottomLeft(), r.bottomRight());
    const double values[] = {0.55, 0.9, 0.4, 0.75};
    const QColor second(230, 150, 40);
    for (int i = 0; i < 4; ++i) {
        const double v = values[i];
        if (horizontal) {
            const double h = r.height() / 4 * 0.65;
            const double y = r.top() + i * r.height() / 4 + 1;
            const double w = (r.width() - 2) * v;
            box(QRectF(r.left() + 1, y, stacked ? w * 0.6 : w, h), accent_, kInk, 0.6);
            if (stacked) box(QRectF(r.left() + 1 + w * 0.6, y, w * 0.4, h), second, kInk, 0.6);
        } else {
            const double w = r.width() / 4 * 0.65;
            const double x = r.left() + i * r.width() / 4 + 1.5;
            const double h = (r.height() - 2) * v;
            if (threeD) {
                // The side face leans 1.5 right and up from the bar's right edge and is drawn
                // first, so the front's outline lies over the joint.
                QPolygonF side;
                side << QPointF(x + w, r.bottom() - h) << QPointF(x + w + 1.5, r.bottom() - h - 1.5)
                     << QPointF(x + w + 1.5, r.bottom() - 1.5) << QPointF(x + w, r.bottom());
                painter_.setBrush(accent_.darker(140));
                painter_.setPen(QPen(kInk, 0.6));
                painter_.drawPolygon(side);
            }
            // The upper 60% of a stacked column takes the second colour and the lower 40% the
            // accent. Lying bars have the accent on the 60% next to the axis.
            box(QRectF(x, r.bottom() - h, w, stacked ? h * 0.6 : h), stacked ? second : accent_, kInk, 0.6);
            if (stacked) box(QRectF(x, r.bottom() - h * 0.4, w, h * 0.4), accent_, kInk, 0.6);
        }
    }
}

void IconPainter::areaChart(const QRectF& r, bool threeD) {
    QPolygonF shape;
    shape << r.bottomLeft() << QPointF(r.left(), r.top() + r.height() * 0.5)
          << QPointF(r.left() + r.width() * 0.35, r.top() + r.height() * 0.2)
          << QPointF(r.left() + r.width() * 0.65, r.top() + r.height() * 0.45) << QPointF(r.right(), r.top())
          << r.bottomRight();
    if (threeD) {
        // The darker copy has to go first, so that only its top and right edges show behind the
        // front. It reaches 2.5 past r at the top and right, which the caller's margin must allow
        // for.
        QPolygonF back = shape.translated(2.5, -2.5);
        painter_.setPen(QPen(kInk, 0.6));
        painter_.setBrush(accent_.darker(140));
        painter_.drawPolygon(back);
    }
    painter_.setPen(QPen(kInk, 0.8));
    painter_.setBrush(accent_);
    painter_.drawPolygon(shape);
    line(r.bottomLeft(), r.bottomRight());
}

void IconPainter::lineChart(const QRectF& r) {
    line(r.bottomLeft(), r.topLeft());
    line(r.bottomLeft(), r.bottomRight());
    painter_.setPen(QPen(accent_, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter_.setBrush(Qt::NoBrush);
    painter_.drawPolyline(QPolygonF() << QPointF(r.left() + 1, r.bottom() - 3)
                                      << QPointF(r.left() + r.width() * 0.35, r.top() + r.height() * 0.4)
                                      << QPointF(r.left() + r.width() * 0.65, r.top() + r.height() * 0.65)
                                      << QPointF(r.right(), r.top() + 1));
}

void IconPainter::scatterChart(const QRectF& r) {
    line(r.bottomLeft(), r.topLeft());
    line(r.bottomLeft(), r.bottomRight());
    painter_.setPen(Qt::NoPen);
    painter_.setBrush(accent_);
    // Fractions of r from its top left corner, so a small second number is high up: {0.9, 0.1} is
    // the upper right point.
    const double points[][2] = {{0.2, 0.7}, {0.35, 0.5}, {0.5, 0.6}, {0.6, 0.3}, {0.8, 0.25}, {0.9, 0.1}};
    for (const auto& p : points)
        painter_.drawEllipse(QPointF(r.left() + r.width() * p[0], r.top() + r.height() * p[1]), 1.4, 1.4);
}

void IconPainter::pieChart(const QRectF& r) {
    const QRectF square(r.center().x() - std::min(r.width(), r.height()) / 2,
                        r.center().y() - std::min(r.width(), r.height()) / 2, std::min(r.width(), r.height()),
                        std::min(r.width(), r.height()));
    painter_.setPen(QPen(kInk, 0.8));
    painter_.setBrush(accent_);
    // Qt takes these angles in sixteenths of a degree. The slices run from 90 to 290, from 290 to
    // 390, which is 30 again, and from 30 to 90, closing the circle. A changed span has to be made
    // up in another slice.
    painter_.drawPie(square, 90 * 16, 200 * 16);
    painter_.setBrush(QColor(230, 150, 40));
    painter_.drawPie(square, 290 * 16, 100 * 16);
    painter_.setBrush(QColor(90, 170, 90));
    painter_.drawPie(square, 30 * 16, 60 * 16);
}

void IconPainter::hiLoChart(const QRectF& r, bool closed) {
    line(r.bottomLeft(), r.topLeft());
    line(r.bottomLeft(), r.bottomRight());
    // Each row holds the top, the bottom and the closing tick as fractions down from the top of r;
    // the tick is used only when closed is set.
    const double bars[][3] = {{0.2, 0.6, 0.4}, {0.1, 0.5, 0.3}, {0.3, 0.8, 0.5}, {0.15, 0.55, 0.25}};
    for (int i = 0; i < 4; ++i) {
        // The bars stand at 20, 42, 64 and 86% of the width. In a box 16 wide the last is 2.24
        // from the right edge, just enough for its tick of 2.
        const double x = r.left() + r.width() * (0.2 + i * 0.22);
        const QPointF top(x, r.top() + r.height() * bars[i][0]);
        const QPointF bottom(x, r.top() + r.height() * bars[i][1]);
        line(top, bottom, accent_, 1.4);
        if (closed) {
            const double y = r.top() + r.height() * bars[i][2];
            line(QPointF(x, y), QPointF(x + 2, y), accent_, 1.2);
        }
    }
}

void IconPainter::pyramidChart(const QRectF& r) {
    line(r.bottomLeft(), r.bottomRight());
    const double heights[] = {0.6, 0.95, 0.45};
    for (int i = 0; i < 3; ++i) {
        const double w = r.width() / 3;
        const double x = r.left() + i * w;
        QPolygonF p;
        // Half a unit is left free on each side of a third, so neighbours stand 1 apart at the
        // base.
        p << QPointF(x + 0.5, r.bottom()) << QPointF(x + w / 2, r.bottom() - r.height() * heights[i])
          << QPointF(x + w - 0.5, r.bottom());
        painter_.setPen(QPen(kInk, 0.7));
        painter_.setBrush(i % 2 ? accent_.darker(120) : accent_);
        painter_.drawPolygon(p);
    }
}

void IconPainter::ribbonChart(const QRectF& r) {
    line(r.bottomLeft(), r.bottomRight());
    // The rear band goes first, moved up by 3, so the front one overlaps it. Only its first two
    // points also move right; the last ones keep their x and so stay within the right edge.
    for (int band = 1; band >= 0; --band) {
        const double off = band * 3.0;
        QPolygonF top;
        top << QPointF(r.left() + off, r.top() + r.height() * 0.6 - off)
            << QPointF(r.left() + r.width() * 0.4 + off, r.top() + r.height() * 0.3 - off)
            << QPointF(r.left() + r.width() * 0.7, r.top() + r.height() * 0.5 - off)
            << QPointF(r.right(), r.top() + r.height() * 0.2 - off);
        QPolygonF ribbon = top;
        // The outline returns along the same points 3 lower and in reverse order. Taken in forward
        // order the edges would cross and the strip would fill wrongly.
        for (int i = top.size() - 1; i >= 0; --i) ribbon << top[i] + QPointF(0, 3);
        painter_.setPen(QPen(kInk, 0.6));
        painter_.setBrush(band ? QColor(230, 150, 40) : accent_);
        painter_.drawPolygon(ribbon);
    }
}

}  // namespace vorn
