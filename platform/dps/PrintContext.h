#pragma once
// The print context: executes what it receives onto a paged device (a
// QPdfWriter for PDF, a QPrinter for printers), in points from the top-left
// corner of the page's paintable area, y down. It does not draw to the
// screen, so the batching layer sends it print fonts, print text and the
// pattern prolog; the prolog's text is not interpreted here since the
// patterns are built in.

#include "platform/dps/PainterContext.h"

#include <QPagedPaintDevice>

namespace vorn {

struct PrintPainterHolder {
    explicit PrintPainterHolder(QPagedPaintDevice* device);
    std::unique_ptr<QPainter> printPainter;
};

class PrintContext : private PrintPainterHolder, public PainterContext {
public:
    explicit PrintContext(QPagedPaintDevice* device);
    ~PrintContext() override;

    // Ends the page and starts the next, with a fresh graphics state.
    bool newPage();
    // Ends the document; later drawing is dropped.
    void finish();

private:
    QPagedPaintDevice* device_;
};

}  // namespace vorn
