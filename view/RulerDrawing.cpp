/*
 * Paints the heading strips of a sheet: column labels across or row numbers down, with a border
 * along one side and separators between the entries. Both strips take the same path: find out
 * whether the output is the screen, set ground and font, draw the edges, then walk the sheet's
 * size table from the entry at the start of the dirty rectangle to one past its end. Drawing goes
 * through dpsc and measuring through dpm, so both need the same font before a label is centred.
 * Printed strips use black throughout.
 */
#include "view/Ruler.h"

#include "engine/ColumnLetters.h"
#include "engine/Rounding.h"
#include "engine/Sheet.h"
#include "platform/dps/DrawingContext.h"
#include "view/drawing/DPSChat.h"
#include "view/drawing/DrawingGlobals.h"
#include "view/drawing/TbMetrics.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

namespace vorn {

namespace {

constexpr std::uint32_t kRulerGrey = 0xaaaaaa;
constexpr std::uint32_t kWhite = 0xffffff;
constexpr std::uint32_t kBlack = 0;

// Without a current context the answer is the screen.
bool onScreen() {
    const DrawingContext* context = DrawingContext::current();
    return !context || context->isDrawingToScreen();
}

std::int64_t rounded(double coordinate) {
    const double r = vornrint(coordinate);
    // Written as a negated test so that NaN also gives 0; together with the upper bound it keeps
    // the cast inside the range of int64, outside which it is undefined.
    if (!(r > -9.0e18)) return 0;
    if (r > 9.0e18) return static_cast<std::int64_t>(9.0e18);
    return static_cast<std::int64_t>(r);
}

// Rectangles that do not meet give a negative width or height, so the result needs an isEmpty test
// before use.
VRect intersection(const VRect& a, const VRect& b) {
    const double x = std::max(a.x, b.x);
    const double y = std::max(a.y, b.y);
    const double right = std::min(a.maxX(), b.maxX());
    const double bottom = std::min(a.maxY(), b.maxY());
    return VRect{x, y, right - x, bottom - y};
}

}  // namespace

void Ruler::drawRect(const VRect& r) {
    if (!dpsc || !dpm) return;
    if (orientation_ == 1) {
        drawVertical(r);
    } else {
        drawHorizontal(r);
    }
}

// The grey ground of the headings (on screen only: a printed ruler stays
// white) and the heading font, for either strip.
void Ruler::beginHeadings(const VRect& r, bool screen) {
    if (screen) {
        dpsc->setcolor(kRulerGrey);
        dpsc->rectfill(float(r.x), float(r.y), float(r.width), float(r.height));
    }
    dpsc->setfont(font_, 1);
    dpm->setFont(font_);
}

void Ruler::drawHorizontal(const VRect& r) {
    const bool screen = onScreen();
    const auto bw = static_cast<float>(QWidget::width());
    const auto bh = static_cast<float>(height());
    beginHeadings(r, screen);

    // The border along the cells, and a light edge on top.
    dpsc->setcolor(kBlack);
    if (screen) {
        dpsc->rectfill(0, bh - borderWid_, bw, borderWid_);
        dpsc->setcolor(kRulerGrey);
        dpsc->rectfill(0, bh - borderWid_ - 1, bw, 1);
        dpsc->setcolor(kWhite);
        dpsc->rectfill(0, 0, bw, 1);
    } else {
        dpsc->rectfill(0, bh - 1, bw, 1);
        dpsc->rectfill(0, 0, bw, 1);
    }

    // Limits only the horizontal extent, so columns beyond the strip's width are not walked.
    const VRect span = intersection(r, VRect{0, r.y, double(bw), r.height});
    if (sheet_ && !span.isEmpty()) {
        Size& columns = sheet_->cells.columnSizes();
        const int first = columns.numOf(rounded(span.x));
        const int last = columns.numOf(rounded(span.maxX())) + 1;
        // The first column may begin left of the span; starting from its true edge keeps its label
        // centred on the whole column. This call also sets where the thisSizePlus walk begins.
        auto pos = static_cast<double>(columns.startOf(first));
        bool previousBreak = false;
        char label[kColumnTextSize];
        for (std::int64_t c = first; c <= last; ++c) {
            int brk = 0;
            // Takes no index: each call yields the next column's size, so it must run once per
            // turn, hidden columns included.
            const int w = columns.thisSizePlus(brk);
            if (w == 0) continue;
            colCellStr(static_cast<unsigned>(c), label, sizeof label);
            const float labelWidth = dpm->getWidthOf(label);
            // A label too wide for its column is left out, not cut. With pos 100, w 60 and a label
            // 20 wide, it starts at 120.
            if (labelWidth < static_cast<float>(w)) {
                dpsc->setcolor(screen ? kWhite : kBlack);
                dpsc->showAt(label, float(pos + (w - labelWidth) / 2.0), bh - 6.0f);
            }
            // A page break shows as a black separator after its column.
            dpsc->setcolor(screen && !previousBreak ? kWhite : kBlack);
            dpsc->rectfill(float(pos), 0, 1.0f, screen ? bh - borderWid_ : bh - 1);
            // Separators lie on a column's left edge, so a break is remembered here and coloured
            // on the next visible column's turn.
            previousBreak = brk != 0;
            pos += w;
        }
    }
    dpsc->flush();
}

void Ruler::drawVertical(const VRect& r) {
    const bool screen = onScreen();
    const auto bw = static_cast<float>(QWidget::width());
    const auto bh = static_cast<float>(height());
    beginHeadings(r, screen);

    dpsc->setcolor(kBlack);
    if (screen) {
        dpsc->rectfill(bw - borderWid_, 0, borderWid_, bh);
        dpsc->setcolor(kRulerGrey);
        dpsc->rectfill(bw - borderWid_ - 1, 0, 1, bh);
        dpsc->setcolor(kWhite);
        dpsc->rectfill(0, 0, 1, bh);
        dpsc->setcolor(kBlack);
    } else {
        dpsc->rectfill(bw - 1, 0, 1, bh);
        dpsc->rectfill(0, 0, 1, bh);
    }

    if (sheet_ && !r.isEmpty()) {
        Size& rows = sheet_->cells.rowSizes();
        const int first = rows.numOf(rounded(r.y));
        const int last = rows.numOf(rounded(r.maxY())) + 1;
        auto pos = static_cast<double>(rows.startOf(first));
        // Separators stop short of the border so that they do not paint over it.
        const float lineWidth = screen ? bw - borderWid_ : bw - 1;
        bool previousBreak = false;
        char label[16];
        for (std::int64_t row = first; row <= last; ++row) {
            int brk = 0;
            const int h = rows.thisSizePlus(brk);
            if (h == 0) continue;
            // Rows count from 0 but are shown from 1.
            std::snprintf(label, sizeof label, "%lld", static_cast<long long>(row + 1));
            if (dpm->fontHeight() <= static_cast<float>(h)) {
                const float labelWidth = dpm->getWidthOf(label);
                dpsc->setcolor(screen ? kWhite : kBlack);
                // 14 points below the top of a row of the default 18.
                const double baseline = (pos + h) - (h - 14) / 2.0 - 2.0;
                dpsc->showAt(label, (bw - labelWidth) / 2.0f - 1.0f, float(baseline));
            }
            dpsc->setcolor(screen && !previousBreak ? kWhite : kBlack);
            dpsc->rectfill(0, float(pos), lineWidth, 1.0f);
            if (screen) {
                dpsc->setcolor(kRulerGrey);
                // Starts at 1 to spare the white line along the left edge.
                dpsc->rectfill(1.0f, float(pos - 1), lineWidth - 1, 1.0f);
                dpsc->rectfill(0, float(pos + 1), lineWidth, 1.0f);
                dpsc->setcolor(kWhite);
            }
            previousBreak = brk != 0;
            pos += h;
        }
    }
    dpsc->flush();
}

}  // namespace vorn
