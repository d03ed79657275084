/*
 * Shows one fill pattern as a swatch and lets the user drag it away. The tag is the state behind
 * it all: setTag changes it and asks for a repaint, paintEvent draws it, and dragData packs it for
 * the drag that a left press starts at once.
 */
#include "panels/PatternWell.h"

#include "panels/ColorDragData.h"
#include "panels/PanelDrag.h"
#include "panels/TbColorWell.h"
#include "platform/kit/ClipboardPasteboard.h"
#include "view/drawing/DPSChat.h"
#include "view/drawing/DrawingGlobals.h"
#include "view/drawing/ScreenPainting.h"

#include <QMimeData>
#include <QMouseEvent>

namespace vorn {

PatternWell::PatternWell(int pattern, QWidget* parent) : QWidget(parent), tag_(pattern) { setMinimumSize(16, 16); }

void PatternWell::setTag(int pattern) {
    tag_ = pattern;
    update();
}

std::unique_ptr<QMimeData> PatternWell::dragData() const {
    auto data = std::make_unique<QMimeData>();
    const ByteBuffer bytes = patternDragData(tag_);
    data->setData(QString::fromStdString(mimeOfPasteboardType(kTbPatternPboardType)),
                  QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size())));
    return data;
}

void PatternWell::paintEvent(QPaintEvent* event) {
    if (!dpsc) return;
    paintDirtyRectThroughDps(*this, *event, [this](const VRect& r) {
        dpsc->gsave();
        dpsc->rectclip(float(r.x), float(r.y), float(r.width), float(r.height));
        dpsc->setcolor(kWhiteColorWord);
        dpsc->rectfill(float(r.x), float(r.y), float(r.width), float(r.height));
        // Black pattern over the white laid down just before. A tag beyond the pattern table loses
        // its pattern in drawableColorWord, so the well then shows solid black.
        dpsc->setcolor(drawableColorWord(combinePattern(kBlackColorWord, tag_)));
        dpsc->rectfill(float(r.x), float(r.y), float(r.width), float(r.height));
        dpsc->setcolor(kBlackColorWord);
        // Framed on the whole widget, not on r; the clip limits it to the part being repainted.
        dpsc->framerect(0, 0, float(width()), float(height()));
        dpsc->grestore();
        dpsc->flush();
    });
}

void PatternWell::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    startPanelDrag(this, dragData(), grab(QRect(0, 0, 16, 16)).toImage(), QPoint(8, 8));
}

}  // namespace vorn
