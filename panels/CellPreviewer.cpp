/*
 * Paints one sample cell in the middle of a widget, with its surrounding grid, background, text,
 * underlines and border. The owner hands over the cell and its store through setCell and the sheet
 * colours through setGrid; both pointers are only borrowed and must stay valid while the widget
 * can paint. Neither call asks for a repaint, so the owner does that. Painting goes from
 * paintEvent to drawRect, which places everything by cellRect_, and setCell and resizeEvent keep
 * that rectangle centred.
 */
#include "panels/CellPreviewer.h"

#include "engine/ACell.h"
#include "engine/Cells.h"
#include "panels/PreviewerLayout.h"
#include "panels/TbColorWell.h"
#include "view/drawing/DPSChat.h"
#include "view/drawing/DrawingGlobals.h"
#include "view/drawing/ScreenPainting.h"
#include "view/drawing/TbMetrics.h"

namespace vorn {

namespace {

float f(double v) { return static_cast<float>(v); }

}  // namespace

CellPreviewer::CellPreviewer(QWidget* parent) : QWidget(parent) {
    setMinimumSize(60, 40);
    // Until a cell is set, the rectangle takes half the width and a third of the height: a 200 by
    // 90 widget gives x 50, y 30, width 100, height 30.
    cellRect_ = {width() / 4.0, height() / 3.0, width() / 2.0, height() / 3.0};
}

void CellPreviewer::setCell(ACell* cell, Cells* store, const VRect& rectOnSheet) {
    myCell_ = cell;
    store_ = store;
    // Only the size of the sheet rectangle is used; its position there has no meaning in this
    // widget.
    cellRect_ = centredCellRect({0, 0, double(width()), double(height())}, rectOnSheet.width, rectOnSheet.height);
    placed_ = true;
}

void CellPreviewer::setGrid(bool hasGrid, ColorWord gridColor, ColorWord bkgColor) {
    hasGrid_ = hasGrid;
    gColor_ = gridColor;
    bColor_ = bkgColor;
}

void CellPreviewer::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // A placed cell keeps its size and is only centred again, while the placeholder scales with
    // the widget.
    if (placed_)
        cellRect_ = centredCellRect({0, 0, double(width()), double(height())}, cellRect_.width, cellRect_.height);
    else
        cellRect_ = {width() / 4.0, height() / 3.0, width() / 2.0, height() / 3.0};
}

void CellPreviewer::paintEvent(QPaintEvent* event) {
    // Both drawing globals are needed, one to draw and one to measure text; without them nothing
    // is painted.
    if (!dpsc || !dpm) return;
    paintDirtyRectThroughDps(*this, *event, [this](const VRect& dirty) { drawRect(dirty); });
}

void CellPreviewer::drawRect(const VRect& r) {
    const VRect& c = cellRect_;
    dpsc->setcolor(drawableColorWord(bColor_));
    dpsc->rectfill(f(r.x), f(r.y), f(r.width), f(r.height));
    if (!myCell_ || !store_) {
        dpsc->flush();
        return;
    }
    // A width or height of 0 would keep the loops below from ever advancing, so the grid is left
    // out then.
    if (hasGrid_ && c.width > 0 && c.height > 0) {
        dpsc->setcolor(drawableColorWord(gColor_));
        const double w = width(), h = height();
        // Lines repeat outwards at the cell's own spacing. In a 200 wide widget with an 80 wide
        // cell at x 60, they fall at 59 and 140, as -20 and 220 lie outside.
        dpsc->rectfill(f(c.x - 1), 0, 1, f(h));
        for (double x = c.x - c.width; x > 0; x -= c.width) dpsc->rectfill(f(x), 0, 1, f(h));
        for (double x = c.x + c.width; x < w; x += c.width) dpsc->rectfill(f(x), 0, 1, f(h));
        dpsc->rectfill(0, f(c.y), f(w), 1);
        for (double y = c.y - c.height; y > 0; y -= c.height) dpsc->rectfill(0, f(y), f(w), 1);
        for (double y = c.y + c.height; y < h; y += c.height) dpsc->rectfill(0, f(y), f(w), 1);
    }
    const Format& format = myCell_->getFormat();
    dpsc->gsave();
    if (format.otherInfo2.hasBkg()) {
        dpsc->setcolor(drawableColorWord(format.bkgColor));
        dpsc->rectfill(f(c.x), f(c.y), f(c.width), f(c.height));
    }
    char buffer[512];
    int type = 0;
    const char* text = myCell_->valueToString(buffer, type, store_);
    dpsc->setcolor(drawableColorWord(format.textColor));
    double textWidth = 0.0;
    // The font goes to both the drawing context and the metrics, so that the width measured next
    // belongs to the text as drawn.
    if (const pFont* font = format.getFont(store_->fonts()); font && font->font) {
        dpsc->setfont(font->font, 1);
        dpm->setFont(font->font);
    }
    if (text && *text) textWidth = dpm->getWidthOf(text);
    // Long text is cut at the cell's edges. The clip ends with grestore, before the border, so the
    // bands are not cut by it.
    dpsc->rectclip(f(c.x), f(c.y), f(c.width), f(c.height));
    const double y =
        previewBaseline(int(format.otherInfo2.nbaseLine()), c, dpm->capHeight, dpm->descent + 1.0);
    const double x = previewStartX(myCell_->getAlignment(), c, textWidth);
    if (text && *text) {
        dpsc->showAt(text, f(x), f(y));
        for (const PreviewLine& line : previewUnderlines(int(format.otherInfo2.underline()), x, y, textWidth,
                                                         dpm->capHeight, dpm->descent)) {
            dpsc->moveto(f(line.x), f(line.y));
            dpsc->rlineto(f(line.length), 0);
            dpsc->setlinewidth(f(line.lineWidth));
            dpsc->stroke();
        }
    }
    dpsc->grestore();
    dpsc->flush();
    // Kind 0 draws no border, whatever the edge flags say.
    const int b = int(format.otherInfo.border());
    if (b != 0) {
        dpsc->setcolor(getColorOnly(format.borderColor));
        for (const VRect& band :
             previewBorderBands(c, b, format.otherInfo.bottomBorder(), format.otherInfo.topBorder(),
                                format.otherInfo.leftBorder(), format.otherInfo.rightBorder()))
            dpsc->rectfill(f(band.x), f(band.y), f(band.width), f(band.height));
        dpsc->flush();
    }
}

}  // namespace vorn
