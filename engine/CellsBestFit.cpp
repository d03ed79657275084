#include "engine/Cells.h"

#include "engine/Rounding.h"
#include "engine/pFont.h"
#include "platform/foundation/Utf8.h"

#include <algorithm>
#include <string_view>

namespace vorn {

namespace {

// Room a cell keeps beside its text, and the narrowest room that still
// takes text when it wraps; the painter lays wrapped text out the same way.
constexpr double kTextMargin = 6.0;
constexpr double kNarrowestWrap = 5.0;

// Lines that a text takes when wrapped at blanks into a width: a word wider
// than the width has a line of its own; a line break starts a new line.
int wrappedLineCount(const pFont& font, std::string_view text, double width) {
    const double available = width - kTextMargin;
    if (available < kNarrowestWrap || text.empty()) return 0;
    int lines = 1;
    double lineWidth = 0.0;  // the words on the line so far
    double word = 0.0;       // the word being read
    double blanks = 0.0;     // blanks between the line's words and that word
    for (std::size_t at = 0; at <= text.size();) {
        const char32_t c = at < text.size() ? utf8Next(text, at) : (++at, U' ');
        if (c == U'\n') {
            lineWidth = word = blanks = 0.0;
            ++lines;
            continue;
        }
        const double w = font.font ? font.font->widthOf(c) : 0.0;
        if (c != U' ') {
            word += w;
            continue;
        }
        if (word > 0.0) {
            if (lineWidth > 0.0 && lineWidth + blanks + word > available) {
                ++lines;
                lineWidth = word;
            } else {
                lineWidth += blanks + word;
            }
            word = 0.0;
            blanks = 0.0;
        }
        if (lineWidth > 0.0) blanks += w;
    }
    return lines;
}

}  // namespace

int Cells::getMaxColSize(int column) {
    if (column < 0) return -1;
    CellWalk walk;
    walkRange(makeAddress(0, static_cast<std::uint32_t>(column)),
              makeAddress(maxCoord, static_cast<std::uint32_t>(column)), 0, walk);
    bool measured = false;
    double widest = 0.0;
    char buffer[8];
    for (ACell* cell = walk.current(); cell; cell = walk.next()) {
        const Format& format = cell->getFormat();
        if (format.otherInfo2.wrap()) continue;
        int type = 0;
        const char* text = cell->valueToString(buffer, type, this);
        if (!text || !*text) continue;
        measured = true;
        const pFont* font = format.getFont(fonts_);
        const double width = (font ? font->getWidthOf(text) : 0.0) + kTextMargin;
        widest = std::max(widest, width);
    }
    if (!measured) return -1;
    return static_cast<int>(vornrint(std::min(widest, static_cast<double>(kMaxFitWidth))));
}

int Cells::getMaxRowSize(int row) {
    _rowHeader* header = row < 0 ? nullptr : findRow(row);
    if (!header) return -1;
    bool measured = false;
    double tallest = 0.0;
    char buffer[8];
    for (ACell& cell : header->cells) {
        const Format& format = cell.getFormat();
        const pFont* font = format.getFont(fonts_);
        const double up = font ? font->getUp() : 0.0;
        const double total = font ? font->getTotal() : 0.0;
        double height = 0.0;
        if (!format.otherInfo2.wrap()) {
            measured = true;
            switch (format.otherInfo2.nbaseLine()) {
            case 0:
            case 1: height = total * 1.3; break;
            case 2: height = up * 1.1 + 5.0 + (font ? font->getDown() : 0.0); break;
            default: break;
            }
        } else {
            int type = 0;
            const char* text = cell.valueToString(buffer, type, this);
            if (!text || !*text) continue;
            measured = true;
            const int column = static_cast<int>(colOfAddress(cell.address));
            const int lines = font ? wrappedLineCount(*font, text, columnSizes_.sizeOf(column) - 1) : 0;
            height = lines * total * 1.25 + (up * 1.1 - up);
        }
        tallest = std::max(tallest, height);
    }
    if (!measured) return -1;
    return static_cast<int>(vornrint(tallest));
}

}  // namespace vorn
