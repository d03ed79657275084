/*
 * Matches a font's family against a table of three families, then lets weight and style pick one
 * of the four names in that row. The point size is read separately.
 */
#include "view/drawing/QtFontNames.h"

#include <QFontInfo>

namespace vorn {

namespace {

struct Family {
    const char* base;
    const char* bold;
    const char* slanted;
    const char* boldSlanted;
};

const Family* standardFamily(const QString& family) {
    static const Family sans{"Helvetica", "Helvetica-Bold", "Helvetica-Oblique", "Helvetica-BoldOblique"};
    static const Family serif{"Times-Roman", "Times-Bold", "Times-Italic", "Times-BoldItalic"};
    static const Family mono{"Courier", "Courier-Bold", "Courier-Oblique", "Courier-BoldOblique"};
    const QString f = family.toLower();
    if (f == "liberation sans" || f == "helvetica" || f == "arial") return &sans;
    if (f == "liberation serif" || f == "times" || f == "times new roman" || f == "times-roman") return &serif;
    if (f == "liberation mono" || f == "courier" || f == "courier new") return &mono;
    return nullptr;
}

}  // namespace

std::string postScriptNameOf(const QFont& font) {
    // Demi-bold and heavier count as bold, and both italic and oblique count as slanted, as a row
    // has only these two switches.
    const bool bold = font.weight() >= QFont::DemiBold;
    const bool slanted = font.style() != QFont::StyleNormal;
    if (const Family* family = standardFamily(font.family())) {
        if (bold && slanted) return family->boldSlanted;
        if (bold) return family->bold;
        if (slanted) return family->slanted;
        return family->base;
    }
    // Weight and slant are dropped here: a bold "Georgia" gives just "Georgia".
    return font.family().toStdString();
}

float pointSizeOf(const QFont& font) {
    // Qt reports -1 for a font sized in pixels, which comes out as 0.
    const double size = font.pointSizeF();
    return size > 0 ? static_cast<float>(size) : 0.0f;
}

}  // namespace vorn
