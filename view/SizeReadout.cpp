/*
 * Shows a measurement in a small frameless window and keeps it current. The constructor places the
 * window, formats the value and shows it at once; updateValue formats again and repaints only when
 * the text differs. Painting goes through the shared dpsc, pointed at this widget for the duration
 * of paintEvent.
 */
#include "view/SizeReadout.h"

#include "engine/FontProvider.h"
#include "platform/dps/PainterContext.h"
#include "view/drawing/DPSChat.h"
#include "view/drawing/DrawingGlobals.h"
#include "view/SizeUnits.h"

#include <QPainter>

namespace vorn {

SizeReadout::SizeReadout(const QPoint& screenPoint, int type, double value)
    : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus) {
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_DeleteOnClose, false);
    setFocusPolicy(Qt::NoFocus);
    const QPoint at = type == 1 ? screenPoint + QPoint(kOffset, 0) : screenPoint + QPoint(0, kOffset);
    setGeometry(at.x(), at.y(), kWidth, kHeight);
    text_ = sizeReadoutText(value);
    show();
}

void SizeReadout::updateValue(double value) {
    const std::string text = sizeReadoutText(value);
    if (text == text_) return;
    text_ = text;
    // repaint draws immediately instead of waiting for the event loop.
    repaint();
}

void SizeReadout::paintEvent(QPaintEvent*) {
    if (!dpsc) return;
    // The painter is declared first so that it outlives the context and scope built on it.
    QPainter painter(this);
    PainterContext context(&painter, true);
    CurrentContextScope scope(&context);
    const FontHandle* font = FontProvider::current().userFont(12.0f);
    const auto w = static_cast<float>(width());
    const auto h = static_cast<float>(height());
    dpsc->setcolor(0xffffff);
    dpsc->rectfill(0, 0, w, h);
    dpsc->setcolor(0);
    dpsc->framerect(0, 0, w, h);
    // The baseline sits 2 points above the bottom edge and the text starts
    // 2 points from the left.
    dpsc->setfont(font, 1);
    dpsc->showAt(text_.c_str(), 2.0f, h - 2.0f);
    dpsc->flush();
}

}  // namespace vorn
