/*
 * Keeps the metrics of one font and answers text measurements from them. Changing the font refills
 * the width table and heights, and the measuring methods then read these, turning to the font
 * itself only for characters from 256 up. The same widths decide where wrapped text breaks, how
 * lines are aligned and how long underlines are. Drawing goes to the global dpsc; measuring and
 * counting do not touch it.
 */
#include "view/drawing/TbMetrics.h"

#include "platform/foundation/Utf8.h"
#include "view/drawing/DPSChat.h"
#include "view/drawing/DrawingGlobals.h"

#include <cmath>
#include <cstring>

namespace vorn {

void TbMetrics::init() {
    // Cleared first so that setFont sees a change and loads the metrics even when the record
    // already held this font.
    font = nullptr;
    setFont(FontProvider::current().userFont(12.0f));
}

void TbMetrics::free() {}

void TbMetrics::_setFont(const FontHandle* newFont) {
    if (newFont == font) return;
    font = newFont;
    if (!font) {
        for (float& w : widths) w = 0;
        capHeight = 0;
        descent = 0;
        return;
    }
    capHeight = font->capHeight();
    // The sign is flipped so that fontHeight can add the descent to the cap height.
    descent = font->descender() * -1.0f;
    for (int c = 0; c < 256; ++c) widths[c] = font->widthOf(static_cast<char32_t>(c));
}

float TbMetrics::widthOfChar(char32_t c) const {
    if (c < 256) return widths[c];
    return font ? font->widthOf(c) : 0.0f;
}

float TbMetrics::getWidthOf(const char* text) const {
    if (!text) return 0;
    return getWidthOf(text, static_cast<int>(std::strlen(text)));
}

float TbMetrics::getWidthOf(const char* text, int count) const {
    if (!text || count <= 0) return 0;
    // The count is in bytes, while the loop below steps by whole characters, so one step may take
    // several bytes.
    const std::size_t length = ::strnlen(text, static_cast<std::size_t>(count));
    double sum = 0;
    const char* p = text;
    const char* end = text + length;
    while (p < end) sum += widthOfChar(utf8Next(p, end));
    return static_cast<float>(sum);
}

void TbMetrics::getMaxSizeOf(const char* text, double angle, double& width, double& height) const {
    if (!text) {
        width = 0;
        height = 0;
        return;
    }
    const double w = getWidthOf(text);
    const double h = fontHeight();
    // The sign of the angle is dropped, so -30 and 30 give the same box. A text 100 wide and 10
    // high turned by 90 degrees needs 11 by 110.
    const double a = std::fabs(angle) * 3.141592653589793 / 180.0;
    width = 1.1 * (w * std::cos(a) + h * std::sin(a));
    height = 1.1 * (w * std::sin(a) + h * std::cos(a));
}

void TbMetrics::getMaxSizeOf(const char* const* texts, int count, double angle, double& width,
                             double& height) const {
    width = 0;
    height = 0;
    if (!texts) return;
    // The two maxima are taken separately and may come from different texts. A null entry counts
    // as 0 by 0, and an empty list leaves both at 0.
    for (int i = 0; i < count; ++i) {
        double w = 0;
        double h = 0;
        getMaxSizeOf(texts[i], angle, w, h);
        if (w > width) width = w;
        if (h > height) height = h;
    }
}

int TbMetrics::hashFillCount(double columnWidth) const {
    const double hash = widthOfChar(U'#');
    // Written as a negated test so that a NaN width is also caught.
    if (!(hash > 0) || !std::isfinite(columnWidth)) return 1;
    // With "#" 7 wide, a column of 50 gives 49 / 7 = 7 characters, and one of 49 gives 48 / 7, cut
    // down to 6.
    const double n = std::trunc((columnWidth - 1.0) / hash);
    if (!(n >= 1)) return 1;
    return n > 64 ? 64 : static_cast<int>(n);
}

namespace {

// Steps through UTF-8 text. utf8Next moves the pointer it is given; both methods take theirs by
// value, so the caller's position stays put.
struct Cursor {
    const char* text;
    const char* end;
    const char* next(const char* p) const {
        utf8Next(p, end);
        return p;
    }
    char32_t at(const char* p) const {
        return utf8Next(p, end);
    }
};

} // namespace

void TbMetrics::spillTextInto(const char* text, const QRectF* rect, int alignment, int* lineCount, int underline) {
    if (!rect) return;
    // Lines are fitted to the width less 6, so a rectangle narrower than 11 gets none.
    const double available = rect->width() - 6.0;
    if (available < 5.0) {
        // Too narrow for any text: no lines.
        if (lineCount) *lineCount = 0;
        return;
    }
    const double lineHeight = 1.1 * (capHeight + descent);
    if (lineCount) *lineCount = 0;
    if (!text || !*text) return;

    const Cursor c{text, text + std::strlen(text)};
    int line = 0;
    // Counting returns before anything is measured or drawn, yet follows the same line breaks as
    // drawing, so both modes agree on the number of lines.
    auto putLine = [&](const char* from, const char* to, bool last) {
        if (lineCount) {
            ++*lineCount;
            return;
        }
        const double lw = getWidthOf(from, static_cast<int>(to - from));
        double x = rect->x() + 2.0;
        if (alignment == 1) {
            x = rect->x() + (rect->width() - lw) / 2.0;
        } else if (alignment == 2) {
            x = rect->x() + rect->width() - 2.0 - lw;
        }
        // y grows downwards. With a cap height of 10 and a descent of 4, the first baseline is 3 +
        // 11 = 14 below the top and each further one 15.4 lower.
        const double y = 3.0 + rect->y() + 1.1 * capHeight + line * lineHeight;
        const auto fx = static_cast<float>(x);
        const auto fy = static_cast<float>(y);
        // The last line runs to the terminating zero, so it needs no byte count; an earlier line
        // must be cut at its end.
        if (last) {
            dpsc->showAt(from, fx, fy);
        } else {
            dpsc->showAt(from, static_cast<int>(to - from), fx, fy);
        }
        // Underline thickness and offsets scale with the font: heights of 10 and 4 give a t of 1.
        const auto t = static_cast<float>((capHeight + descent) / 14.0);
        const auto flw = static_cast<float>(lw);
        switch (underline) {
        case 1:
            dpsc->moveto(fx, fy + t);
            dpsc->rlineto(flw, 0);
            dpsc->setlinewidth(t);
            dpsc->stroke();
            break;
        case 2:
            dpsc->setlinewidth(t);
            dpsc->moveto(fx, fy);
            dpsc->rlineto(flw, 0);
            dpsc->moveto(fx, fy + 3 * t);
            dpsc->rlineto(flw, 0);
            dpsc->stroke();
            break;
        case 3:
            dpsc->moveto(fx, fy + 2 * t);
            dpsc->rlineto(flw, 0);
            dpsc->setlinewidth(2 * t);
            dpsc->stroke();
            break;
        default:
            break;
        }
    };

    const char* start = text;
    while (start < c.end) {
        // Scan from the start character while the characters before the one
        // looked at stay narrower than the line, noting spaces.
        double width = widthOfChar(c.at(start));
        // look stays one character past previous, and width includes everything up to and
        // including previous.
        const char* look = c.next(start);
        const char* previous = start;
        const char* lastSpace = nullptr;
        while (width < available && look < c.end) {
            const char32_t ch = c.at(look);
            if (ch == U' ') lastSpace = look;
            width += widthOfChar(ch);
            previous = look;
            look = c.next(look);
        }
        if (look >= c.end) {
            putLine(start, c.end, true);
            return;
        }
        // previous is the character that made the line too wide.
        const char* nextStart = nullptr;
        const char* lineEnd = nullptr;
        // Even the first character fills the line. It gets a line to itself, since otherwise start
        // would not advance and the loop would not end.
        if (previous == start) {
            lineEnd = c.next(start);
            nextStart = lineEnd;
        } else if (c.at(previous) == U' ') {
            // The line breaks at a space, which is neither drawn nor carried over to the next
            // line.
            lineEnd = previous;
            nextStart = c.next(previous);
        } else if (lastSpace) {
            // The break goes back to the last space that fitted. With characters 10 wide and 35
            // available, "ab cdef" crosses the limit at "c", so the line is "ab" and the next
            // starts at "c".
            lineEnd = lastSpace;
            nextStart = c.next(lastSpace);
        } else {
            // A word longer than the line is split before the character that crossed the limit,
            // and nothing is dropped.
            lineEnd = previous;
            nextStart = previous;
        }
        putLine(start, lineEnd, false);
        ++line;
        start = nextStart;
    }
}

}  // namespace vorn
