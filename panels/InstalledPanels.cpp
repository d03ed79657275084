/*
 * Passes the workbook's calls for its panels on to the shared label and sheet panels.
 */
#include "panels/InstalledPanels.h"

#include "panels/GlobalPanel.h"
#include "panels/LabelPanel.h"
#include "workbook/WorkbookPanels.h"

namespace vorn {

namespace {

class InstalledPanels : public WorkbookPanels {
public:
    void reloadLabelPanel() override { LabelPanel::reloadShared(); }
    void setSheetInspectorFormat(GlobalFormat& format, Sheet& sheet) override {
        GlobalPanel::setFormatShared(format, sheet);
    }
};

}  // namespace

void installPanels() {
    // Static, so the pointer given to setWorkbookPanels stays valid after this returns.
    static InstalledPanels panels;
    setWorkbookPanels(&panels);
}

void uninstallPanels() { setWorkbookPanels(nullptr); }

}  // namespace vorn
