#pragma once
// How the sheet view shows the font of its new current cell in the font
// panel: the panels install the selector at start-up; with none installed
// the view tells no one.

#include <functional>
#include <string>

namespace vorn {

// The PostScript name and point size of the font to select.
using FontPanelSelector = std::function<void(const std::string& name, double size)>;

void setFontPanelSelector(FontPanelSelector selector);
const FontPanelSelector& fontPanelSelector();

}  // namespace vorn
