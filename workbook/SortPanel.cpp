/*
 * Holds one process-wide panel pointer, not owned here and null until set.
 */
#include "workbook/SortPanel.h"

namespace vorn {

namespace {
SortPanel* installedPanel = nullptr;
}

SortPanel::~SortPanel() = default;

void setSortPanel(SortPanel* panel) { installedPanel = panel; }
SortPanel* sortPanel() { return installedPanel; }

}  // namespace vorn
