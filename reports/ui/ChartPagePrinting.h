#pragma once
// A report's chart pages are drawn by the sheet's own graph drawing: the
// chart afresh, at its frame's size, upright on the y-down page.

namespace vorn {

void installReportsUi();
void uninstallReportsUi();

}  // namespace vorn
