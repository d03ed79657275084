#include "support/TransBox.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace vorn {

namespace {

// Space between the frame's left edge and the title, and around the title's text.
constexpr double kTitleInset = 8.0;
constexpr double kTitlePadding = 2.0;
constexpr int kContentMargin = 4;

}  // namespace

TransBox::TransBox(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_NoSystemBackground);
    setAutoFillBackground(false);
}

void TransBox::setTitle(const QString& title) {
    title_ = title;
    placeContent();
    update();
}

void TransBox::setTitlePosition(TitlePosition position) {
    titlePosition_ = position;
    placeContent();
    update();
}

void TransBox::setContentView(QWidget* view) {
    if (view == contentView_) return;
    delete contentView_;
    contentView_ = view;
    if (contentView_) {
        contentView_->setParent(this);
        placeContent();
        contentView_->show();
    }
}

QRectF TransBox::titleRect() const {
    if (titlePosition_ == TitlePosition::NoTitle || title_.isEmpty()) return {};
    const QFontMetricsF metrics(font());
    const double h = std::ceil(metrics.height());
    const double w = std::ceil(metrics.horizontalAdvance(title_)) + 2 * kTitlePadding;
    // The title stands centred on the top line of the frame.
    return {kTitleInset, height() - h, w, h};
}

QRectF TransBox::borderRect() const {
    const QRectF t = titleRect();
    const double above = t.isEmpty() ? 0.0 : std::floor(t.height() / 2);
    return {0.0, 0.0, std::max(0.0, width() - 1.0), std::max(0.0, height() - 1.0 - above)};
}

// Pixel centres, so 1-point lines at whole coordinates cover whole pixels.
QPointF TransBox::toDevice(double x, double y) const { return {x + 0.5, height() - 1 - y + 0.5}; }

void TransBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, false);
    const QRectF b = borderRect();
    const QRectF t = titleRect();
    const bool titled = !t.isEmpty();
    // Without a title the top lines run unbroken: the gap has no width.
    const double gapLeft = titled ? t.x() : b.x() + b.width();
    const double gapRight = titled ? t.x() + t.width() : b.x() + b.width();
    const double top = b.y() + b.height();
    const double left = b.x(), bottom = b.y(), right = b.x() + b.width();

    auto line = [&](QPainterPath& path, double x0, double y0, double x1, double y1) {
        path.moveTo(toDevice(x0, y0));
        path.lineTo(toDevice(x1, y1));
    };
    QPen pen(Qt::white, 1.0, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
    pen.setCosmetic(true);
    painter.setBrush(Qt::NoBrush);

    // The light lines: bottom and right outside, top and left inside.
    QPainterPath light;
    light.moveTo(toDevice(left + 1, bottom));
    light.lineTo(toDevice(right, bottom));
    light.lineTo(toDevice(right, top - 1));
    light.lineTo(toDevice(std::min(gapRight, right), top - 1));
    light.moveTo(toDevice(std::min(gapLeft, right), top - 1));
    light.lineTo(toDevice(left + 1, top - 1));
    light.lineTo(toDevice(left + 1, bottom));
    painter.setPen(pen);
    painter.drawPath(light);

    // The dark lines: top and left outside, bottom and right inside.
    QPainterPath dark;
    line(dark, left, bottom, left, top);
    line(dark, left + 2, bottom + 1, right - 1, bottom + 1);
    line(dark, left, top, std::min(gapLeft, right), top);
    line(dark, std::min(gapRight, right), top, right, top);
    line(dark, right - 1, bottom + 1, right - 1, top - 2);
    pen.setColor(QColor(85, 85, 85));
    painter.setPen(pen);
    painter.drawPath(dark);

    if (titled) {
        // Title rectangle from the bottom-left corner to widget coordinates.
        const QRectF onScreen(t.x(), height() - t.y() - t.height(), t.width(), t.height());
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(onScreen, Qt::AlignCenter, title_);
    }
}

void TransBox::resizeEvent(QResizeEvent*) { placeContent(); }

void TransBox::placeContent() {
    if (!contentView_) return;
    const QRectF t = titleRect();
    const int topInset = t.isEmpty() ? kContentMargin : static_cast<int>(t.height()) + kContentMargin / 2;
    contentView_->setGeometry(
        QRect(kContentMargin, topInset, std::max(0, width() - 2 * kContentMargin),
              std::max(0, height() - topInset - kContentMargin)));
}

}  // namespace vorn
