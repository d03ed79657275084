#include "engine/Format.h"
#include "engine/TbFont.h"

namespace vorn {

pFont* Format::getFont(TbFont& fonts) const { return fonts.fontAt(fontNum); }

void Format::setFont(const pFont* font, TbFont& fonts) { fontNum = fonts.findFontNum(font); }

// The styled font is made on a handle of its own, so the table's handle of
// the current font keeps its font.
void Format::fontStyle(int style, TbFont& fonts) {
    if (fontNum < 0 || fontNum >= fonts.numFonts()) return;
    pFont styled;
    styled.setSystemFont(fonts.fontAt(fontNum)->font);
    styled.setStyle(style);
    setFont(&styled, fonts);
    styled.free();
}

}  // namespace vorn
