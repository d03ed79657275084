#pragma once
// The installed faces that stand in for PostScript font names: "Helvetica"
// is Liberation Sans, "Times-Roman" Liberation Serif, "Courier" Liberation
// Mono, with their bold, oblique and italic variants; any other name is
// looked up as a family through fontconfig. Needs a QGuiApplication.

#include <QFont>
#include <QRawFont>
#include <QString>

#include <string_view>

namespace vorn {

struct PostScriptFace {
    QString family;
    bool bold = false;
    bool italic = false;
};

PostScriptFace postScriptFace(std::string_view name);

// The face at a size in pixels. Without hinting the advances are the design
// advances scaled to the size, which is what text is measured with; for the
// screen glyphs may be hinted vertically (crisper, and cheaper to draw),
// their horizontal places staying those measured.
QFont postScriptQFont(std::string_view name, double pixelSize, bool screenHinting = false);

// The same as a raw font, cached. Invalid (isValid() false) when no font at
// all could be loaded.
QRawFont postScriptRawFont(std::string_view name, double pixelSize, bool screenHinting = false);

}  // namespace vorn
