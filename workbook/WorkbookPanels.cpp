/*
 * Holds the one installed panels pointer for the whole program, without owning it.
 */
#include "workbook/WorkbookPanels.h"

namespace vorn {

namespace {
WorkbookPanels* installedPanels = nullptr;
}

WorkbookPanels::~WorkbookPanels() = default;

void setWorkbookPanels(WorkbookPanels* panels) { installedPanels = panels; }
WorkbookPanels* workbookPanels() { return installedPanels; }

}  // namespace vorn
