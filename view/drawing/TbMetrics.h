#pragma once
// Text measuring without asking the drawing context (the global dpm): the
// metrics of one current font, with the widths of the first 256 characters
// kept in a table and the rest asked of the font, and text laid out
// word-wrapped in a rectangle (a cell's text spilling over lines), drawn
// through dpsc or only counted. Text is UTF-8 and measured by character.
// A plain record, made zero-filled, then init.

#include "engine/FontProvider.h"

#include <QRectF>

namespace vorn {

struct TbMetrics {
    const FontHandle* font;
    float widths[256];
    float capHeight;
    float descent; // a positive distance below the baseline

    // The user font of size 12.
    void init();
    void free();

    void setFont(const FontHandle* newFont) {
        if (newFont != font) _setFont(newFont);
    }
    void _setFont(const FontHandle* newFont);

    float getWidthOf(const char* text) const;
    // At most count bytes, stopping early at a zero byte.
    float getWidthOf(const char* text, int count) const;
    float fontHeight() const { return capHeight + descent; }
    float widthOfChar(char32_t character) const;

    // The box of a text turned by an angle in degrees, 1.1 times its size.
    void getMaxSizeOf(const char* text, double angle, double& width, double& height) const;
    // The largest width and the largest height among the boxes of texts.
    void getMaxSizeOf(const char* const* texts, int count, double angle, double& width, double& height) const;

    // Alignment 1 centred, 2 right, other left; underline 0 none, 1 single,
    // 2 double, 3 thick. With lineCount, nothing is drawn and the number of
    // lines is stored there (0 when the rectangle is too narrow for text).
    void spillTextInto(const char* text, const QRectF* rect, int alignment, int* lineCount, int underline);

    // How many "#" characters stand for a number too wide for a column:
    // as many as fit in the column width less 1, at least 1 and at most 64;
    // one when "#" has no width.
    int hashFillCount(double columnWidth) const;
};

}  // namespace vorn
