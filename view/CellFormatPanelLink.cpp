/*
 * Keeps one program-wide loader in a function-local static, empty until first set; the setter
 * replaces it and the getter returns a reference.
 */
#include "view/CellFormatPanelLink.h"

#include <utility>

namespace vorn {

namespace {
CellFormatPanelLoader& installedLoader() {
    static CellFormatPanelLoader loader;
    return loader;
}
}  // namespace

void setCellFormatPanelLoader(CellFormatPanelLoader loader) { installedLoader() = std::move(loader); }
const CellFormatPanelLoader& cellFormatPanelLoader() { return installedLoader(); }

}  // namespace vorn
