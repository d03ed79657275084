#include "view/CellText.h"

#include "engine/ACell.h"
#include "engine/Cells.h"
#include "engine/Rounding.h"
#include "view/drawing/DPSChat.h"
#include "view/drawing/DrawingGlobals.h"
#include "view/drawing/TbMetrics.h"

#include <QRectF>

#include <cstring>

namespace vorn {

namespace {

// What every cell's text starts from: the text, its value type, the inner
// rectangle, the text's width and its baseline.
struct PlacedText {
    const char* text = nullptr;
    int type = 0;
    VRect inner;
    double width = 0.0;
    double baseline = 0.0;
    int alignment = 0;
    int underline = 0;
    int baselineKind = 0;
    bool wrap = false;
};

float f(double value) { return static_cast<float>(value); }

void clipTo(const VRect& r) { dpsc->rectclip(f(r.x), f(r.y), f(r.width), f(r.height)); }

bool placeText(ACell* cell, const VRect& textRect, Cells* cells, CellTextBuffers& buffers, bool spill,
               PlacedText& placed) {
    placed.text = cell->valueToString(buffers.text, placed.type, cells);
    dpsc->setcolor(cell->getTheColor(cells));
    if (!placed.text || !*placed.text) return false;
    if (spill && textRect.width == 0.0) return false;

    const VRect& t = placed.inner = VRect{textRect.x + 1.0, textRect.y + 1.0, textRect.width - 1.0,
                                          textRect.height - 1.0};
    const Format& format = cell->getFormat();
    const pFont* font = format.getFont(cells->fonts());
    if (!font || !font->font) return false;
    dpsc->setfont(font->font, 1);
    dpm->setFont(font->font);
    placed.width = dpm->getWidthOf(placed.text);

    placed.alignment = cell->getAlignment();
    placed.underline = static_cast<int>(format.otherInfo2.underline());
    placed.baselineKind = static_cast<int>(format.otherInfo2.nbaseLine());
    placed.wrap = format.otherInfo2.wrap() != 0;
    const double capHeight = dpm->capHeight;
    const double descent = dpm->descent;
    switch (placed.baselineKind) {
    case 0: placed.baseline = t.y + t.height - (descent + 1.0); break;
    case 2: placed.baseline = t.y + 1.1 * capHeight + 3.0; break;
    default: placed.baseline = t.y + t.height / 2.0 + descent + 1.0; break;
    }
    return true;
}

void drawUnderline(int kind, double x, double y, double w) {
    const double u = dpm->fontHeight() / 14.0;
    switch (kind) {
    case 1:
        dpsc->moveto(f(x), f(y + u));
        dpsc->rlineto(f(w), 0);
        dpsc->setlinewidth(f(u));
        dpsc->stroke();
        break;
    case 2:
        dpsc->setlinewidth(f(u));
        dpsc->moveto(f(x), f(y));
        dpsc->rlineto(f(w), 0);
        dpsc->moveto(f(x), f(y + 3.0 * u));
        dpsc->rlineto(f(w), 0);
        dpsc->stroke();
        break;
    case 3:
        dpsc->moveto(f(x), f(y + 2.0 * u));
        dpsc->rlineto(f(w), 0);
        dpsc->setlinewidth(f(2.0 * u));
        dpsc->stroke();
        break;
    default: break;
    }
}

// How many more copies of a text fill the inner width: the nearest whole
// number of copies that fit, less the one already there. Held to what the
// fill buffer could ever take, so that no width makes it overflow an int.
int extraCopies(double innerWidth, double textWidth) {
    const double rounded = vornrint(innerWidth / textWidth);
    if (!(rounded >= 1.0)) return 0;
    if (rounded > CellTextBuffers::kSize) return CellTextBuffers::kSize - 1;
    return static_cast<int>(rounded) - 1;
}

// The text repeated into the fill buffer, whole copies only, while the
// buffer holds at most kSize - 1 bytes (and so as many characters at most)
// before its terminating zero; returns the buffer, or null when not even one
// copy went in.
const char* repeatInto(CellTextBuffers& buffers, const char* text, int copies) {
    const std::size_t length = std::strlen(text);
    std::size_t used = 0;
    for (int i = 0; i < copies; ++i) {
        if (length + used > static_cast<std::size_t>(CellTextBuffers::kSize - 1)) break;
        std::memcpy(buffers.fill + used, text, length);
        used += length;
    }
    buffers.fill[used] = '\0';
    return used ? buffers.fill : nullptr;
}

} // namespace

void drawSpillCellText(ACell* cell, const VRect& textRect, Cells* cells, CellTextBuffers& buffers) {
    if (!cell || !cells || !dpsc || !dpm) return;
    PlacedText p;
    if (!placeText(cell, textRect, cells, buffers, true, p)) return;
    const VRect& t = p.inner;

    dpsc->gsave();
    clipTo(t);
    double x = t.x + 2.0;
    if (p.alignment == 2) {
        x = t.x + t.width - 2.0 - p.width;
    } else if (p.alignment == 1) {
        std::int64_t start = 0;
        int size = 0;
        cells->columnSizes().startAndSize(static_cast<int>(colOfAddress(cell->address)), start, size);
        x = static_cast<double>(start) + (size - p.width) / 2.0;
    }
    dpsc->showAt(p.text, f(x), f(p.baseline));
    drawUnderline(p.underline, x, p.baseline, p.width);
    dpsc->grestore();
}

void drawCellText(ACell* cell, const VRect& textRect, double columnLeft, double columnWidth, Cells* cells,
                  CellTextBuffers& buffers) {
    if (!cell || !cells || !dpsc || !dpm) return;
    PlacedText p;
    if (!placeText(cell, textRect, cells, buffers, false, p)) return;
    const VRect& t = p.inner;
    const char* text = p.text;
    double width = p.width;

    // Numbers never spill: one that needs its whole column shows "#" in it.
    // So does a date or time, whose cut text would read as another date.
    if ((p.type == kValueNumber || p.type == kValueDate) && columnWidth <= width + 2.0) {
        const int n = dpm->hashFillCount(columnWidth);
        std::memset(buffers.text, '#', static_cast<std::size_t>(n));
        buffers.text[n] = '\0';
        text = buffers.text;
        width = dpm->getWidthOf(text);
    }

    if (p.wrap) {
        dpsc->gsave();
        clipTo(t);
        const QRectF lines(t.x, t.y, t.width, t.height);
        dpm->spillTextInto(text, &lines, p.alignment, nullptr, p.underline);
        dpsc->grestore();
        return;
    }

    double x = 0.0;
    bool overflow = false;
    switch (p.alignment) {
    case 1:
        x = columnLeft + (columnWidth - width) / 2.0;
        overflow = x <= t.x || x + width >= t.x + t.width;
        break;
    case 2:
        x = t.x + t.width - 2.0 - width;
        width += 2.0;
        overflow = width > t.width;
        break;
    case 4:
        x = t.x + 3.0;
        if (width != 0.0) {
            if (const char* repeated = repeatInto(buffers, text, extraCopies(t.width, width))) {
                text = repeated;
                width = dpm->getWidthOf(text);
            }
        }
        width += 3.0;
        overflow = width >= t.width;
        break;
    default: // left, and the codes no command stores
        x = t.x + 2.0;
        width += 2.0;
        overflow = width > t.width;
        break;
    }

    const double y = p.baseline;
    if (!overflow) {
        const double grid = cells->sheetDefaults().hasGrid ? 1.0 : 0.0;
        const double capHeight = dpm->capHeight;
        const double descent = dpm->descent;
        switch (p.baselineKind) {
        case 0: overflow = dpm->fontHeight() + grid >= t.height; break;
        case 2: overflow = descent + 1.0 >= t.height - (1.1 * capHeight + 3.0); break;
        default: overflow = y - capHeight - grid < t.y || t.y + t.height <= y + descent + 1.0; break;
        }
    }

    if (overflow) {
        dpsc->gsave();
        clipTo(t);
    }
    dpsc->showAt(text, f(x), f(y));
    drawUnderline(p.underline, x, y, width);
    if (overflow) dpsc->grestore();
}

}  // namespace vorn
