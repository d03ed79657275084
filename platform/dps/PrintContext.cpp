/*
 * Paints onto a paged device through one painter that lives across all pages, with the scale to
 * points set again for each page.
 */
#include "platform/dps/PrintContext.h"

namespace vorn {

namespace {

void toPoints(QPainter& painter, QPaintDevice* device) {
    // At 144 dpi the scale is 2, so one unit is one point; a device reporting no resolution gets
    // 1.
    const double sx = device->logicalDpiX() / 72.0;
    const double sy = device->logicalDpiY() / 72.0;
    painter.setWorldTransform(QTransform::fromScale(sx > 0 ? sx : 1.0, sy > 0 ? sy : 1.0));
}

} // namespace

PrintPainterHolder::PrintPainterHolder(QPagedPaintDevice* device) : printPainter(std::make_unique<QPainter>(device)) {
    toPoints(*printPainter, device);
}

PrintContext::PrintContext(QPagedPaintDevice* device)
    : PrintPainterHolder(device), PainterContext(PrintPainterHolder::printPainter.get(), false), device_(device) {}

PrintContext::~PrintContext() { finish(); }

bool PrintContext::newPage() {
    if (!printPainter || !printPainter->isActive()) return false;
    // Painting must be finished while the old page is still current.
    finishPainting();
    if (!device_->newPage()) return false;
    toPoints(*printPainter, device_);
    printPainter->setClipping(false);
    resetPainter(printPainter.get());
    return true;
}

void PrintContext::finish() {
    if (printPainter && printPainter->isActive()) {
        finishPainting();
        printPainter->end();
    }
}

}  // namespace vorn
