#pragma once
// Installs the shared panels as the workbook commands reach them
// (workbook/WorkbookPanels.h). The application calls it at launch.

namespace vorn {

void installPanels();
void uninstallPanels();

}  // namespace vorn
