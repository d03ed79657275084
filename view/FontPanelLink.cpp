/*
 * Keeps one program-wide selector in a function-local static, empty until first set; the setter
 * moves a new one in.
 */
#include "view/FontPanelLink.h"

#include <utility>

namespace vorn {

namespace {
FontPanelSelector& installedSelector() {
    static FontPanelSelector selector;
    return selector;
}
}  // namespace

void setFontPanelSelector(FontPanelSelector selector) { installedSelector() = std::move(selector); }
const FontPanelSelector& fontPanelSelector() { return installedSelector(); }

}  // namespace vorn
